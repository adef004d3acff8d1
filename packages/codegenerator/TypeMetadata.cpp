/*
 * Answers a code generator's questions about a type by reading its TypeDescription through a thin
 * wrapper. The checks either read a flag of the description or compare full names, so two separate
 * descriptions of the same type give the same answer. Generic arguments come back as wrappers
 * taken from the shared cache, which lets a caller walk nested types step by step. Nearly
 * everything passes through Type(), which turns a wrapper around null into an exception.
 */
#include "packages/codegenerator/TypeMetadata.h"

#include <stdexcept>

#include "packages/core/Errors.h"
#include "packages/core/TypeExtension.h"

namespace zorv {

namespace {
// Builds a stand-alone description for one of the library's list types, with just enough filled in
// for the name comparisons below. The full name is put together before the name is moved away; in
// the other order it would be built from a moved-from string.
TypeDescription LibraryType(std::string name, bool generic) {
    TypeDescription t;
    t.fullName = "Zorv.Collections." + name;
    t.name = std::move(name);
    t.isGeneric = generic;
    t.baseType = &TypeDescription::Object();
    return t;
}
}  // namespace

// Keyed by the address of the description, not by its name: two descriptions with the same full
// name get two wrappers.
std::map<const TypeDescription*, std::unique_ptr<TypeMetadata>>& TypeMetadata::Cache() {
    static std::map<const TypeDescription*, std::unique_ptr<TypeMetadata>> cache;  // never cleared
    return cache;
}

// Creates the wrapper on first request and returns the same one afterwards. The cache keeps the
// bare pointer, so the description has to outlive it; a temporary would leave a dangling key and a
// wrapper that points nowhere.
TypeMetadata& TypeMetadata::Get(const TypeDescription& type) {
    auto& cache = Cache();
    auto it = cache.find(&type);
    if (it == cache.end()) it = cache.emplace(&type, std::make_unique<TypeMetadata>(&type)).first;
    return *it->second;
}

// The "`1" suffix marks one type parameter, and it is part of the full name that IsBufferedList
// compares. The function-local static gives one description with a fixed address for the whole
// run.
const TypeDescription& TypeMetadata::BufferedListDefinition() {
    static const TypeDescription t = LibraryType("BufferedList`1", true);
    return t;
}
const TypeDescription& TypeMetadata::VaryingVector3ListType() {
    static const TypeDescription t = LibraryType("VaryingVector3List", false);
    return t;
}
const TypeDescription& TypeMetadata::VaryingVector2ListType() {
    static const TypeDescription t = LibraryType("VaryingVector2List", false);
    return t;
}
const TypeDescription& TypeMetadata::VaryingIntListType() {
    static const TypeDescription t = LibraryType("VaryingIntList", false);
    return t;
}
const TypeDescription& TypeMetadata::VaryingUInt16ListType() {
    static const TypeDescription t = LibraryType("VaryingUInt16List", false);
    return t;
}

// The default constructor argument allows a wrapper around null; AsType hands that null back,
// while the questions that come through here throw instead.
const TypeDescription& TypeMetadata::Type() const {
    if (!type) throw NullReferenceException("The metadata wraps no type.");
    return *type;
}

bool TypeMetadata::Is(const char* fullName) const { return Type().fullName == fullName; }

// True for a constructed generic type whose definition has the given full name, such as a list of
// some element type. A description without a genericDefinition gives false, even when its own name
// equals the definition's.
bool TypeMetadata::IsGenericOf(const TypeDescription& definition) const {
    const TypeDescription& t = Type();
    return t.isGeneric && t.genericDefinition && t.genericDefinition->fullName == definition.fullName;
}

std::string TypeMetadata::Name() const { return TypeExtension::NameSafe(Type()); }

std::string TypeMetadata::Namespace() const {
    // The full name up to the outermost type: generic arguments and nested parts cut off first.
    std::string full = Type().fullName.substr(0, Type().fullName.find('['));
    // "A.B.Outer+Inner[[C.D]]" has become "A.B.Outer+Inner" by now; this cut leaves "A.B.Outer",
    // and the last dot then gives "A.B". The bracket has to go first, since the dots inside the
    // arguments would otherwise be taken for the namespace's end. A name without a dot gives an
    // empty string.
    full = full.substr(0, full.find('+'));
    const size_t dot = full.rfind('.');
    return dot == std::string::npos ? std::string() : full.substr(0, dot);
}

std::string TypeMetadata::FullName() const { return TypeExtension::FullNameSafe(Type()); }

bool TypeMetadata::IsBoolean() const { return Is("System.Boolean"); }
bool TypeMetadata::IsByte() const { return Is("System.Byte"); }
bool TypeMetadata::IsInt32() const { return Is("System.Int32"); }
bool TypeMetadata::IsUInt32() const { return Is("System.UInt32"); }
bool TypeMetadata::IsInt64() const { return Is("System.Int64"); }
bool TypeMetadata::IsUInt16() const { return Is("System.UInt16"); }
bool TypeMetadata::IsUInt64() const { return Is("System.UInt64"); }
bool TypeMetadata::IsString() const { return Is("System.String"); }
bool TypeMetadata::IsSingle() const { return Is("System.Single"); }
bool TypeMetadata::IsPublic() const { return Type().isPublic; }
bool TypeMetadata::IsSealed() const { return Type().isSealed; }
bool TypeMetadata::IsGenericType() const { return Type().isGeneric; }
bool TypeMetadata::IsClass() const { return Type().isClass; }
bool TypeMetadata::IsPrimitive() const { return Type().isPrimitive; }
bool TypeMetadata::IsValueType() const { return Type().isValueType; }
bool TypeMetadata::IsEnum() const { return Type().isEnum; }
bool TypeMetadata::IsArray() const { return Type().IsArray(); }
bool TypeMetadata::IsList() const { return IsGenericOf(TypeDescription::ListDefinition()); }
bool TypeMetadata::IsHashset() const { return IsGenericOf(TypeDescription::HashSetDefinition()); }
bool TypeMetadata::IsBufferedList() const { return IsGenericOf(BufferedListDefinition()); }
// The varying lists are not generic, so their own full name is compared rather than that of a
// generic definition.
bool TypeMetadata::IsVaryingVector3List() const { return Type().fullName == VaryingVector3ListType().fullName; }
bool TypeMetadata::IsVaryingVector2List() const { return Type().fullName == VaryingVector2ListType().fullName; }
bool TypeMetadata::IsVaryingIntList() const { return Type().fullName == VaryingIntListType().fullName; }
bool TypeMetadata::IsVaryingUInt16List() const { return Type().fullName == VaryingUInt16ListType().fullName; }
bool TypeMetadata::IsDictionary() const { return IsGenericOf(TypeDescription::DictionaryDefinition()); }

TypeMetadata& TypeMetadata::GetFirstGenericArgument() const {
    // Arrays carry their element in elementType, so they are handled before the argument list is
    // looked at. For a dictionary the first argument is the key and the second the value.
    if (IsArray()) return Get(*Type().elementType);
    const auto& args = Type().genericArguments;
    if (args.empty())
        throw std::out_of_range("Index was outside the bounds of the array: " + Type().fullName + " has no generic argument.");
    return Get(*args[0]);
}

// Arrays get no special treatment here; only the argument list counts, so a type with a single
// argument throws.
TypeMetadata& TypeMetadata::GetSecondGenericArgument() const {
    const auto& args = Type().genericArguments;
    if (args.size() < 2)
        throw std::out_of_range("Index was outside the bounds of the array: " + Type().fullName +
                                " has no second generic argument.");
    return Get(*args[1]);
}

// The coroutine keeps references rather than copies, so the wrapper and its description must stay
// alive while the sequence is being read. Each argument's wrapper is created in the cache when its
// turn comes.
Generator<TypeMetadata*> TypeMetadata::GetGenericArguments() const {
    const TypeDescription& t = Type();
    for (const TypeDescription* a : t.genericArguments) co_yield &Get(*a);
}

}  // namespace zorv
