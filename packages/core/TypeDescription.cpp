/*
 * Builds descriptions of a few well-known types, and closes generic definitions and array types
 * over other descriptions on demand. The well-known ones are function-local statics created on
 * first use, while the results of MakeGeneric and MakeArray go into one shared store that is
 * searched before anything is added. A type's identity is its address: the same request gives back
 * the same object, and descriptions point at one another without owning, so whatever is passed in
 * has to stay alive and in place.
 */
#include "packages/core/TypeDescription.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

namespace zorv {

namespace {

TypeDescription Plain(std::string name, std::string ns, std::vector<std::string> interfaces = {}) {
    TypeDescription t;
    // Must come before the name is moved from; an empty namespace adds no leading dot.
    t.fullName = ns.empty() ? name : ns + "." + name;
    t.name = std::move(name);
    t.baseType = &TypeDescription::Object();
    t.interfaces = std::move(interfaces);
    return t;
}

// Generic with genericDefinition left null: the combination that MakeGeneric accepts.
TypeDescription Definition(std::string name, std::string ns, std::vector<std::string> interfaces) {
    TypeDescription t = Plain(std::move(name), std::move(ns), std::move(interfaces));
    t.isGeneric = true;
    return t;
}

std::deque<TypeDescription>& Made() {
    static std::deque<TypeDescription> made;  // a deque keeps every description where it is
    return made;
}

}  // namespace

bool TypeDescription::Implements(std::string_view interfaceFullName) const {
    // Only this description's own list is searched, not the base type's, so inherited interfaces
    // have to be listed again.
    return std::find(interfaces.begin(), interfaces.end(), interfaceFullName) != interfaces.end();
}

const TypeDescription& TypeDescription::Object() {
    // Filled in by hand because Plain calls Object() and would re-enter this initialisation.
    static const TypeDescription object = [] {
        TypeDescription t;
        t.name = "Object";
        t.fullName = "System.Object";
        return t;
    }();
    return object;
}

const TypeDescription& TypeDescription::Int32() {
    static const TypeDescription t = [] {
        TypeDescription i = Plain("Int32", "System", {"System.IComparable"});
        i.isSealed = true;
        i.isClass = false;
        i.isPrimitive = true;
        i.isValueType = true;
        return i;
    }();
    return t;
}

const TypeDescription& TypeDescription::String() {
    static const TypeDescription t = [] {
        TypeDescription s = Plain("String", "System", {"System.IComparable", "System.Collections.IEnumerable"});
        s.isSealed = true;
        return s;
    }();
    return t;
}

const TypeDescription& TypeDescription::ListDefinition() {
    static const TypeDescription t = Definition("List`1", "System.Collections.Generic",
                                                {"System.Collections.IList", "System.Collections.ICollection",
                                                 "System.Collections.IEnumerable"});
    return t;
}

const TypeDescription& TypeDescription::DictionaryDefinition() {
    static const TypeDescription t = Definition("Dictionary`2", "System.Collections.Generic",
                                                {"System.Collections.IDictionary", "System.Collections.ICollection",
                                                 "System.Collections.IEnumerable"});
    return t;
}

const TypeDescription& TypeDescription::HashSetDefinition() {
    static const TypeDescription t =
        Definition("HashSet`1", "System.Collections.Generic", {"System.Collections.IEnumerable"});
    return t;
}

const TypeDescription& TypeDescription::MakeGeneric(const TypeDescription& definition,
                                                    const std::vector<const TypeDescription*>& arguments) {
    // A closed type is refused as well: it is still generic but already has a genericDefinition.
    if (!definition.isGeneric || definition.genericDefinition)
        throw std::invalid_argument("MakeGeneric: " + definition.fullName + " is not a generic definition.");
    for (const TypeDescription& t : Made())
        if (t.genericDefinition == &definition && t.genericArguments == arguments) return t;
    // The copy carries over the interfaces and flags, so a closed List`1 still counts as a list
    // and keeps "List`1" as its simple name.
    TypeDescription t = definition;
    t.genericDefinition = &definition;
    t.genericArguments = arguments;
    t.fullName += "[";
    // Each argument gets its own brackets: Dictionary`2 over String and Int32 ends in
    // "[[System.String],[System.Int32]]".
    for (size_t i = 0; i < arguments.size(); ++i) t.fullName += (i ? ",[" : "[") + arguments[i]->fullName + "]";
    t.fullName += "]";
    return Made().emplace_back(std::move(t));
}

const TypeDescription& TypeDescription::MakeArray(const TypeDescription& element) {
    // Matched by the element's address, not by its name.
    for (const TypeDescription& t : Made())
        if (t.elementType == &element) return t;
    TypeDescription t = Plain(element.name + "[]", "", {"System.Collections.IList", "System.Collections.ICollection",
                                                        "System.Collections.IEnumerable"});
    // With no namespace given, Plain set fullName to "Int32[]"; this makes it "System.Int32[]".
    t.fullName = element.fullName + "[]";
    t.elementType = &element;
    return Made().emplace_back(std::move(t));
}

}  // namespace zorv
