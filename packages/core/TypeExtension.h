#pragma once
// Questions and readable names over type descriptions: lists, hash sets and dictionaries and their element
// types, raw-generic ancestry, "List<Int32>"-style names, and attribute look-up on members.
#include <string>

#include "packages/core/TypeDescription.h"

namespace zorv {

class TypeExtension {
public:
    static bool IsList(const TypeDescription& type);
    // The first generic argument of a list; an array's element type; none otherwise.
    static const TypeDescription* GetListElementType(const TypeDescription& type);
    static bool IsHashSet(const TypeDescription& type);
    static const TypeDescription* GetHashSetElementType(const TypeDescription& type);
    static bool IsDictionary(const TypeDescription& type);
    static const TypeDescription* GetDictionaryKeyElementType(const TypeDescription& type);
    static const TypeDescription* GetDictionaryValueElementType(const TypeDescription& type);
    // toCheck or one of its bases is `generic`, or closes the generic definition `generic`.
    static bool IsSubclassOfRawGeneric(const TypeDescription& toCheck, const TypeDescription& generic);

    // "System.Collections.Generic.List<System.Int32>"; nested types joined by '.'.
    static std::string GetFullName(const TypeDescription& t);
    static std::string FullNameSafe(const TypeDescription& type) { return GetFullName(type); }
    // "List<Int32>"; a nested type by its full name.
    static std::string GetName(const TypeDescription& t);
    static std::string NameSafe(const TypeDescription& type) { return GetName(type); }

    // An attribute of that type, or of a type derived from it; inherited ones only when `inherit`.
    static bool HasCustomAttribute(const MemberDescription& info, const TypeDescription& customAttributeType,
                                   bool inherit = true);
};

}  // namespace zorv
