#pragma once
// A hand-built description of a type, in the runtime's terms: its simple name (a generic type with its arity
// marker, "List`1"), its full name (namespace-qualified, nested types joined by '+'), its generic definition
// and arguments, its base, the interfaces it implements (by full name), its members and their attributes.
// The well-known types the library asks about are made here once; others are built by their users.
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

struct TypeDescription;

struct AttributeDescription {
    const TypeDescription* type = nullptr;
    bool inherited = false;  // declared on the member of a base type
};

struct MemberDescription {
    std::string name;
    std::vector<AttributeDescription> attributes;
};

struct TypeDescription {
    std::string name;
    std::string fullName;
    bool isGeneric = false;
    const TypeDescription* genericDefinition = nullptr;  // for a constructed generic type
    std::vector<const TypeDescription*> genericArguments;
    const TypeDescription* baseType = nullptr;
    const TypeDescription* elementType = nullptr;  // for an array
    std::vector<std::string> interfaces;
    std::vector<MemberDescription> members;
    // The runtime's own answers about the type (a plain public class unless its maker says otherwise).
    bool isPublic = true;
    bool isSealed = false;
    bool isClass = true;
    bool isPrimitive = false;
    bool isValueType = false;
    bool isEnum = false;

    bool Implements(std::string_view interfaceFullName) const;
    bool IsArray() const { return elementType != nullptr; }

    static const TypeDescription& Object();
    static const TypeDescription& Int32();
    static const TypeDescription& String();
    static const TypeDescription& ListDefinition();        // List`1
    static const TypeDescription& DictionaryDefinition();  // Dictionary`2
    static const TypeDescription& HashSetDefinition();     // HashSet`1
    // The generic definition closed over the arguments; one description per distinct closing, kept for the run.
    static const TypeDescription& MakeGeneric(const TypeDescription& definition,
                                              const std::vector<const TypeDescription*>& arguments);
    // An array of the element type ("Int32[]"), implementing the list interface.
    static const TypeDescription& MakeArray(const TypeDescription& element);
};

}  // namespace zorv
