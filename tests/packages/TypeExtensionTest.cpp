// Type helpers over hand-built type descriptions: collection kinds and their element types, raw-generic
// ancestry, readable names, and attribute look-up.
#include <gtest/gtest.h>

#include "packages/core/TypeDescription.h"
#include "packages/core/TypeExtension.h"

using zorv::TypeDescription;
using zorv::TypeExtension;

namespace {

// Returns a reference that can be compared by address, since the same definition closed over the
// same arguments yields the same description. The argument is kept as a pointer, so the element
// type has to outlive the result.
const TypeDescription& ListOf(const TypeDescription& t) { return TypeDescription::MakeGeneric(TypeDescription::ListDefinition(), {&t}); }

TEST(TypeExtension, CollectionKindsAndTheirElementTypes) {
    const TypeDescription& ints = ListOf(TypeDescription::Int32());
    const TypeDescription& set = TypeDescription::MakeGeneric(TypeDescription::HashSetDefinition(), {&TypeDescription::String()});
    const TypeDescription& dict = TypeDescription::MakeGeneric(TypeDescription::DictionaryDefinition(),
                                                               {&TypeDescription::String(), &TypeDescription::Int32()});
    EXPECT_TRUE(TypeExtension::IsList(ints));
    EXPECT_FALSE(TypeExtension::IsHashSet(ints));
    EXPECT_EQ(TypeExtension::GetListElementType(ints), &TypeDescription::Int32());
    EXPECT_TRUE(TypeExtension::IsHashSet(set));
    EXPECT_EQ(TypeExtension::GetHashSetElementType(set), &TypeDescription::String());
    EXPECT_TRUE(TypeExtension::IsDictionary(dict));
    EXPECT_EQ(TypeExtension::GetDictionaryKeyElementType(dict), &TypeDescription::String());
    EXPECT_EQ(TypeExtension::GetDictionaryValueElementType(dict), &TypeDescription::Int32());
    // Asking for an element type of the wrong kind of collection gives null, not an error, so
    // callers must check the result before using it.
    EXPECT_EQ(TypeExtension::GetDictionaryValueElementType(ints), nullptr);
    EXPECT_EQ(TypeExtension::GetListElementType(TypeDescription::String()), nullptr);
    // An array is a list without generic arguments: its element type.
    EXPECT_EQ(TypeExtension::GetListElementType(TypeDescription::MakeArray(TypeDescription::String())), &TypeDescription::String());
    EXPECT_EQ(&ListOf(TypeDescription::Int32()), &ints);  // one description per closing
}

// A type closed over arguments still counts as derived from its open definition: NameList has List
// of String as its base, and the search matches that against List itself.
TEST(TypeExtension, RawGenericAncestry) {
    TypeDescription names;
    names.name = "NameList";
    names.fullName = "Game.NameList";
    names.baseType = &ListOf(TypeDescription::String());
    // Nothing copies these from the base in a description built by hand, so they are set here to
    // make NameList look like a real subclass.
    names.interfaces = names.baseType->interfaces;
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(names, TypeDescription::ListDefinition()));
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(names, names));
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(names, TypeDescription::HashSetDefinition()));
    // A type counts as its own subclass, as NameList does above, but Object does not: it is never
    // accepted as a match, even against itself.
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(TypeDescription::Object(), TypeDescription::Object()));
}

TEST(TypeExtension, ReadableNames) {
    const TypeDescription& ints = ListOf(TypeDescription::Int32());
    const TypeDescription& nested = TypeDescription::MakeGeneric(TypeDescription::DictionaryDefinition(),
                                                                 {&TypeDescription::String(), &ints});
    EXPECT_EQ(TypeExtension::GetName(ints), "List<Int32>");
    EXPECT_EQ(TypeExtension::GetFullName(ints), "System.Collections.Generic.List<System.Int32>");
    // Arguments are written out recursively, so the inner list appears in full within the
    // dictionary's brackets.
    EXPECT_EQ(TypeExtension::NameSafe(nested), "Dictionary<String, List<Int32>>");
    EXPECT_EQ(TypeExtension::FullNameSafe(nested),
              "System.Collections.Generic.Dictionary<System.String, System.Collections.Generic.List<System.Int32>>");
    TypeDescription inner;
    inner.name = "Inner";
    inner.fullName = "N.Outer+Inner";
    // For a nested type even the short form gives the whole path, with the plus sign turned into a
    // dot; the bare Inner would not say which type it belongs to. Int32 below is not nested and
    // stays short.
    EXPECT_EQ(TypeExtension::GetName(inner), "N.Outer.Inner");
    EXPECT_EQ(TypeExtension::GetFullName(inner), "N.Outer.Inner");
    EXPECT_EQ(TypeExtension::GetName(TypeDescription::Int32()), "Int32");
}

// An attribute matches when its own type or one of its bases is the type asked for: define is
// found as itself and, through baseType, as strippable.
TEST(TypeExtension, AttributesByTypeOrDerivedAndInheritedOnlyWhenAsked) {
    TypeDescription strippable;
    strippable.name = "StrippableAttribute";
    strippable.fullName = "Zorv.StrippableAttribute";
    TypeDescription define = strippable;
    define.name = "DefineAttribute";
    define.fullName = "Zorv.DefineAttribute";
    define.baseType = &strippable;
    // Keeps the full name copied from strippable and changes only the short one, so the failed
    // match below shows that an equal full name is not enough.
    TypeDescription other = strippable;
    other.name = "Other";
    // The flag beside each attribute marks it as inherited. Such entries count by default and are
    // left out when the last argument is false. The entries point at the local descriptions, which
    // must therefore outlive the member.
    const zorv::MemberDescription member{"Run", {{&define, false}}};
    const zorv::MemberDescription inheritedOnly{"Stop", {{&define, true}}};
    EXPECT_TRUE(TypeExtension::HasCustomAttribute(member, define));
    EXPECT_TRUE(TypeExtension::HasCustomAttribute(member, strippable));
    EXPECT_FALSE(TypeExtension::HasCustomAttribute(member, other));
    EXPECT_TRUE(TypeExtension::HasCustomAttribute(inheritedOnly, define));
    EXPECT_FALSE(TypeExtension::HasCustomAttribute(inheritedOnly, define, false));
}

}  // namespace
