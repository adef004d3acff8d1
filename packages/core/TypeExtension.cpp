/*
 * Answers questions about type descriptions by comparing interface names, definition addresses and
 * base chains, and turns runtime-style names into readable ones. The element getters first ask the
 * matching Is method and give null when it says no. The two name builders call themselves for each
 * generic argument, so nested generics come out readable at every depth.
 */
#include "packages/core/TypeExtension.h"

#include <algorithm>

namespace zorv {

namespace {

std::string Dotted(std::string s) {
    std::replace(s.begin(), s.end(), '+', '.');
    return s;
}

// Without a backquote, rfind gives npos and the whole string is returned.
std::string BeforeLastBackquote(const std::string& s) { return s.substr(0, s.rfind('`')); }

// Null when the argument is absent, as for an open definition or a non-generic type that
// implements IList.
const TypeDescription* Argument(const TypeDescription& t, size_t i) {
    return i < t.genericArguments.size() ? t.genericArguments[i] : nullptr;
}

bool IsOrDerives(const TypeDescription* t, const TypeDescription& ancestor) {
    for (; t; t = t->baseType)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace

bool TypeExtension::IsList(const TypeDescription& type) { return type.Implements("System.Collections.IList"); }

const TypeDescription* TypeExtension::GetListElementType(const TypeDescription& type) {
    if (!IsList(type)) return nullptr;
    // Arrays also implement IList but carry no generic arguments, so they are handled first.
    if (type.IsArray()) return type.elementType;
    return Argument(type, 0);
}

bool TypeExtension::IsHashSet(const TypeDescription& type) {
    return type.isGeneric && type.genericDefinition == &TypeDescription::HashSetDefinition();
}

const TypeDescription* TypeExtension::GetHashSetElementType(const TypeDescription& type) {
    return IsHashSet(type) ? Argument(type, 0) : nullptr;
}

bool TypeExtension::IsDictionary(const TypeDescription& type) {
    return type.Implements("System.Collections.IDictionary");
}

const TypeDescription* TypeExtension::GetDictionaryKeyElementType(const TypeDescription& type) {
    return IsDictionary(type) ? Argument(type, 0) : nullptr;
}

const TypeDescription* TypeExtension::GetDictionaryValueElementType(const TypeDescription& type) {
    return IsDictionary(type) ? Argument(type, 1) : nullptr;
}

bool TypeExtension::IsSubclassOfRawGeneric(const TypeDescription& toCheck, const TypeDescription& generic) {
    // The walk stops short of Object, so asking about Object itself gives false.
    for (const TypeDescription* t = &toCheck; t && t != &TypeDescription::Object(); t = t->baseType) {
        // A closed type is compared through its definition: List`1 over Int32 matches
        // ListDefinition().
        const TypeDescription* current = t->isGeneric && t->genericDefinition ? t->genericDefinition : t;
        if (current == &generic) return true;
    }
    return false;
}

std::string TypeExtension::GetFullName(const TypeDescription& t) {
    if (!t.isGeneric) return Dotted(t.fullName);
    // The arguments' own full names may hold backquotes: cut them off before looking for the marker.
    std::string name = BeforeLastBackquote(t.fullName.substr(0, t.fullName.find('['))) + "<";
    // "Dictionary`2[[System.String],[System.Int32]]" has been cut to "Dictionary<" by now; the
    // loop adds "System.String, System.Int32".
    for (size_t i = 0; i < t.genericArguments.size(); ++i) name += (i ? ", " : "") + GetFullName(*t.genericArguments[i]);
    return Dotted(name) + ">";
}

std::string TypeExtension::GetName(const TypeDescription& t) {
    // The simple name lacks the enclosing type, so a '+' in the full name switches to that one.
    if (!t.isGeneric) return t.fullName.find('+') != std::string::npos ? Dotted(t.fullName) : t.name;
    std::string name = BeforeLastBackquote(t.name) + "<";
    for (size_t i = 0; i < t.genericArguments.size(); ++i) name += (i ? ", " : "") + GetName(*t.genericArguments[i]);
    return name + ">";
}

bool TypeExtension::HasCustomAttribute(const MemberDescription& info, const TypeDescription& customAttributeType,
                                       bool inherit) {
    return std::any_of(info.attributes.begin(), info.attributes.end(), [&](const AttributeDescription& a) {
        // The base chain is followed from the attribute's type, so asking for a base attribute
        // also finds derived ones.
        return (inherit || !a.inherited) && IsOrDerives(a.type, customAttributeType);
    });
}

}  // namespace zorv
