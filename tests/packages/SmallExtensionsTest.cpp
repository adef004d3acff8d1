// Enumeration, generic, indexable-list and asset-bundle extensions: declared values on scripted draws, the flag
// tests, null texts, a search from a start position and typed loads by name.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedDraws.h"
#include "engine/core/Object.h"
#include "packages/core/AssetBundle.h"
#include "packages/core/AssetBundleExtension.h"
#include "packages/core/EnumExtension.h"
#include "packages/core/Errors.h"
#include "packages/core/GenericExtension.h"
#include "packages/core/IListExtensions.h"

namespace {

enum class Weather { Sun = 0, Rain = 1, Drizzle = 1, Storm = 2 };  // Drizzle is Rain under a second name
// A value of 5 at index 0 tells the two apart: a draw that returned its index as the enum value
// would give 0 and fail.
enum class Lonely { Only = 5 };
enum class Nothing {};
// The plain enum has int as its underlying type so that it can hold -1, which the overflow test
// needs. A, B and C are separate bits.
enum Flags : int { None = 0, A = 1, B = 2, C = 4, Negative = -1 };
// Top is bit 63, which does not fit in a signed 64-bit integer, so it checks that the flag tests
// work on the full unsigned range.
enum class Wide : uint64_t { Top = 1ull << 63, Low = 1 };

}  // namespace

template <>
struct zorv::EnumValues<Weather> {
    // The order matters, since a draw is an index into this array. Drizzle has its own slot
    // although it equals Rain, which makes value 1 twice as likely as the others.
    static constexpr std::array values{Weather::Sun, Weather::Rain, Weather::Drizzle, Weather::Storm};
};
template <>
struct zorv::EnumValues<Lonely> {
    static constexpr std::array values{Lonely::Only};
};
template <>
struct zorv::EnumValues<Nothing> {
    // An empty list leaves no index to draw, and RandomEnum reports that as out_of_range.
    static constexpr std::array<Nothing, 0> values{};
};

namespace {

using zorv::EnumExtension;

class EnumExtensionDraws : public test::ScriptedDraws {};

TEST_F(EnumExtensionDraws, RandomEnumDrawsAnIndexIntoTheDeclaredNames) {
    // Index 2 is Drizzle, which compares equal to Rain; 3 is Storm and 0 is Sun.
    QueueInts({2, 3, 0});
    EXPECT_EQ(EnumExtension::RandomEnum<Weather>(), Weather::Rain);  // the second name of value 1
    EXPECT_EQ(EnumExtension::RandomEnum<Weather>(), Weather::Storm);
    EXPECT_EQ(EnumExtension::RandomEnum<Weather>(), Weather::Sun);
    // The vector holds three copies of the pair {0, 4}. The upper bound is the array size and is
    // exclusive, as the highest index is 3.
    EXPECT_EQ(IntBounds(), (std::vector<std::pair<int, int>>(3, {0, 4})));  // four names, so four outcomes

    EXPECT_EQ(EnumExtension::RandomEnum<Lonely>(), Lonely::Only);
    EXPECT_THROW(EnumExtension::RandomEnum<Nothing>(), std::out_of_range);
}

TEST(EnumExtension, FlagTestsCompareTheUnsignedBits) {
    // The combined state is 1 | 2 = 3. The cast is needed because the | of two plain enumerators
    // gives an int.
    const Flags ab = static_cast<Flags>(A | B);
    struct Case {
        Flags state, checked;
        bool contains, matches;
    };
    // ContainsFlag asks for any shared bit, MatchesFlag for all checked bits. With state 3 and
    // checked B | C = 6, the shared part is 2: not zero, so contains is true, but not 6, so
    // matches is false.
    const Case cases[] = {
        {ab, B, true, true},
        {ab, C, false, false},
        {ab, None, false, true},  // 0 shares no bit, and every one of its (no) flags is set
        {ab, static_cast<Flags>(B | C), true, false},
        {None, None, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnumExtension::ContainsFlag(c.state, c.checked), c.contains) << c.state << "/" << c.checked;
        EXPECT_EQ(EnumExtension::MatchesFlag(c.state, c.checked), c.matches) << c.state << "/" << c.checked;
    }
    EXPECT_TRUE(EnumExtension::ContainsFlag(static_cast<Wide>(~0ull), Wide::Top));
    EXPECT_FALSE(EnumExtension::ContainsFlag(std::optional<Flags>(), A));  // none reads as 0
    // The empty optional counts as 0 on the checked side too, and 3 & 0 equals 0, so it matches.
    EXPECT_TRUE(EnumExtension::MatchesFlag(ab, std::optional<Flags>()));
}

TEST(EnumExtension, ANegativeValueHasNoUnsignedFormAndIsTheOverflowError) {
    // The value -1 is tried as state and as checked flag, because both operands are converted and
    // either can fail. It is not wrapped to an all-ones mask, which would have shared a bit with
    // A.
    EXPECT_THROW(EnumExtension::ContainsFlag(Negative, A), std::overflow_error);
    EXPECT_THROW(EnumExtension::ContainsFlag(A, Negative), std::overflow_error);
    EXPECT_THROW(EnumExtension::MatchesFlag(Negative, A), std::overflow_error);
}

// ---------------------------------------------------------------- generic

class Prop : public engine::Object {};

TEST(GenericExtension, PrintIsNullNameOrNullAndAfter) {
    using zorv::GenericExtension;
    // Zero is a value and not a null, so an int never reads as null here. The same holds further
    // down for an optional that contains 0.
    EXPECT_EQ(GenericExtension::PrintIsNull(0), "not null");
    EXPECT_EQ(GenericExtension::PrintIsNull(std::shared_ptr<int>()), "null");
    EXPECT_EQ(GenericExtension::PrintIsNull(static_cast<const char*>(nullptr)), "null");
    EXPECT_EQ(GenericExtension::PrintIsNull(std::optional<int>()), "null");
    EXPECT_EQ(GenericExtension::PrintIsNull(std::optional<int>(0)), "not null");

    auto prop = std::make_unique<Prop>();
    // The name is set so that NameOrNull has something other than "null" to return while the
    // object lives.
    prop->setName("Barrel");
    // The Ref does not own the object; the unique_ptr does. That is why resetting the pointer
    // below empties the reference.
    engine::Ref<Prop> ref(prop.get());
    EXPECT_EQ(GenericExtension::NameOrNull(ref), "Barrel");
    EXPECT_EQ(GenericExtension::PrintIsNull(ref), "not null");
    prop.reset();  // destroyed: every reference to it reads as none
    EXPECT_EQ(GenericExtension::NameOrNull(ref), "null");
    EXPECT_EQ(GenericExtension::PrintIsNull(ref), "null");
    EXPECT_EQ(GenericExtension::NameOrNull(engine::Ref<Prop>()), "null");

    int seen = 0;
    // The action runs before After returns, so the result can be checked on the next line.
    GenericExtension::After(5, [&](const int& v) { seen = v; });
    EXPECT_EQ(seen, 5);
    // An empty std::function is reported with the library's own exception type, not with the
    // std::bad_function_call that calling it would throw.
    EXPECT_THROW(GenericExtension::After(5, std::function<void(const int&)>()), zorv::NullReferenceException);
}

// ---------------------------------------------------------------- indexable lists

TEST(IListExtensions, FindSearchesFromAPositionUpToTheCountAtTheStart) {
    using zorv::IListExtensions;
    // The value 2 sits at indices 1 and 3, so a search from position 2 still finds one.
    const std::deque<int> d{1, 2, 3, 2};
    auto two = [](const int& v) { return v == 2; };
    EXPECT_EQ(IListExtensions::Find(d, two), 2);
    EXPECT_EQ(IListExtensions::Find(d, two, 2), 2);
    EXPECT_EQ(IListExtensions::Find(std::array<int, 3>{5, 6, 7}, [](const int& v) { return v > 5; }), 6);

    int calls = 0;
    // The start position 4 equals the count. No match returns the element type's default, which is
    // 0 for int, so callers can't tell it from a found 0.
    EXPECT_EQ(IListExtensions::Find(d, [&](const int&) { return ++calls, true; }, 4), 0);
    EXPECT_EQ(calls, 0);  // an index at the count finds nothing without asking
    // A negative start is an error, unlike a start at the count.
    EXPECT_THROW(IListExtensions::Find(d, two, -1), std::out_of_range);
    EXPECT_THROW(IListExtensions::Find(d, std::function<bool(const int&)>()), zorv::NullReferenceException);

    std::vector<int> growing{1, 1};
    EXPECT_EQ(IListExtensions::Find(growing, [&](const int& v) { growing.push_back(9); return v == 9; }), 0);
    // The count stays 3 while each call removes an element: the sizes are 2 after index 0 and 1
    // after index 1, so reading index 2 is out of range and throws.
    std::vector<int> shrinking{1, 1, 1};
    EXPECT_THROW(IListExtensions::Find(shrinking, [&](const int&) { shrinking.pop_back(); return false; }), std::out_of_range);
}

// ---------------------------------------------------------------- asset bundles

class AudioClip : public engine::Object {};
// The bare class names matter, because loading without a name looks for an asset called exactly
// like the type.
class Texture : public engine::Object {};

TEST(AssetBundleExtension, LoadsByNameAndTypeOrByTheTypesSimpleName) {
    zorv::AssetBundle bundle;
    // Returning the base pointer means the bundle sees just an Object, so a typed load has to find
    // the real type at run time.
    auto named = [](std::unique_ptr<engine::Object> o, const std::string& name) {
        o->setName(name);
        return o;
    };
    // The bundle takes ownership and hands back a plain pointer, which serves as the expected
    // result below and is valid while the bundle lives.
    auto* hit = bundle.Add(named(std::make_unique<AudioClip>(), "Hit"));
    auto* sameName = bundle.Add(named(std::make_unique<Texture>(), "Hit"));
    auto* byType = bundle.Add(named(std::make_unique<Texture>(), "Texture"));
    bundle.Add(named(std::make_unique<AudioClip>(), "Clip"));

    using zorv::AssetBundleExtension;
    // Two assets share the name "Hit", so the name alone does not decide; the requested type picks
    // the clip here and the texture on the next line.
    EXPECT_EQ(AssetBundleExtension::Load<AudioClip>(bundle, "Hit"), hit);
    EXPECT_EQ(AssetBundleExtension::Load<Texture>(bundle, "Hit"), sameName);
    EXPECT_EQ(AssetBundleExtension::Load<Texture>(bundle, "Miss"), nullptr);
    // Without a name the search uses "Texture", so it skips the texture stored as "Hit" and
    // returns the one whose name equals its type.
    EXPECT_EQ(AssetBundleExtension::Load<Texture>(bundle), byType);
    EXPECT_EQ(AssetBundleExtension::Load<AudioClip>(bundle), nullptr);  // its clip is stored as "Clip"
    // The namespace is dropped from the type name, so zorv::AssetBundle becomes plain
    // "AssetBundle".
    EXPECT_EQ(AssetBundleExtension::SimpleTypeName(typeid(zorv::AssetBundle)), "AssetBundle");
}

}  // namespace
