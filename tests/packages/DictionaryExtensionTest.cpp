// Dictionary extensions: the merge's collision rules, conditional insertion, combined callbacks, typed options
// with a fallback and a derived class object, the first-greatest maximum and the searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "packages/core/ClassObject.h"
#include "packages/core/DictionaryExtension.h"
#include "packages/core/Errors.h"

using zorv::DictionaryExtension;
using Collision = zorv::DictionaryExtension::OnKeyCollision;
using Options = zorv::DictionaryExtension::Options;

namespace {

// Runs the dictionary helpers over small literal dictionaries and compares whole results, thrown
// error types and callback order. This hash and the matching equality build a dictionary that
// ignores case, which shows that a merge does not carry such rules over. The small class hierarchy
// after them feeds the typed option lookups, where one stored object is asked for as its own
// class, a base and an unrelated class. Results taken from unordered dictionaries are sorted or
// compared as whole maps, because their iteration order is unspecified.
struct CaseInsensitiveHash {
    size_t operator()(const std::string& s) const {
        std::string lower(s);
        // Keys that the equality below treats as equal must hash alike, or the dictionary would
        // look in different buckets and miss them. The unsigned char parameter matters because
        // tolower is undefined for negative char values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return std::hash<std::string>()(lower);
    }
};
struct CaseInsensitiveEqual {
    bool operator()(const std::string& a, const std::string& b) const {
        // The sizes are compared first because this form of std::equal reads b for as long as a
        // lasts and would run past a shorter b.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
                   return std::tolower(x) == std::tolower(y);
               });
    }
};

struct Weapon : zorv::ClassObject {
    int damage = 0;
};
struct Sword : Weapon {
    std::string edge = "sharp";
};
// Shares only the root class with Weapon, so asking for it where a Sword is stored has to fail.
struct Shield : zorv::ClassObject {};

TEST(DictionaryExtension, AppendJudgesEachCollisionOnTheResultSoFar) {
    struct Case {
        std::unordered_map<std::string, int> source;
        Collision rule;
        std::vector<std::pair<std::string, int>> pairs;
        std::map<std::string, int> merged;
    };
    // Each row gives the source, the rule, the pairs in order and the expected merge. With an
    // empty source and the pairs k=1, k=2, the second pair collides with the first one just added,
    // so Ignore leaves 1 and Overwrite leaves 2.
    const Case cases[] = {
        {{}, Collision::Ignore, {{"k", 1}, {"k", 2}}, {{"k", 1}}},
        {{}, Collision::Overwrite, {{"k", 1}, {"k", 2}}, {{"k", 2}}},
        {{{"k", 0}}, Collision::Ignore, {{"k", 5}, {"j", 6}}, {{"k", 0}, {"j", 6}}},
        {{{"k", 0}}, Collision::Overwrite, {{"k", 5}, {"j", 6}}, {{"k", 5}, {"j", 6}}},
        {{{"k", 0}}, Collision::Ignore, {}, {{"k", 0}}},
    };
    for (const Case& c : cases) {
        const auto before = c.source;
        const auto result = DictionaryExtension::Append(c.source, c.rule, c.pairs);
        EXPECT_EQ((std::map<std::string, int>(result.begin(), result.end())), c.merged);
        EXPECT_EQ(c.source, before);  // the source never changes

        // A dictionary cannot hold "k" twice, so the pairs are first folded under the same rule.
        // For k=1, k=2 that leaves 2 under Overwrite and 1 under Ignore, and merging the folded
        // dictionary must then match the pair-by-pair merge.
        std::unordered_map<std::string, int> added;
        for (const auto& [k, v] : c.pairs) {
            if (c.rule == Collision::Overwrite) added[k] = v;
            else added.try_emplace(k, v);
        }
        const auto fromDict = DictionaryExtension::Append(c.source, added, c.rule);
        EXPECT_EQ((std::map<std::string, int>(fromDict.begin(), fromDict.end())), c.merged);
    }
}

TEST(DictionaryExtension, AppendAlwaysMakesANewDictionaryWithTheDefaultEquality) {
    std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> source{{"Key", 1}};
    source["KEY"] = 2;  // the same key to this dictionary
    ASSERT_EQ(source.size(), 1u);
    // The declared type has the default hash and equality, so this line compiles only if Append
    // does not return the source's own dictionary type. The stored key is still spelled "Key",
    // since writing through "KEY" changed the value and not the key.
    const std::unordered_map<std::string, int> merged = DictionaryExtension::Append(source, Collision::Ignore, {{"key", 3}});
    EXPECT_EQ(merged.size(), 2u);  // case-sensitive now: "Key" and "key" differ
    EXPECT_EQ(merged.at("Key"), 2);
    EXPECT_EQ(merged.at("key"), 3);

    // Any dictionary can be added, in its own order.
    const std::map<std::string, int> ordered{{"a", 1}, {"b", 2}};
    // No rule is passed here. None of the keys collide, so the two entries of each side add up to
    // four.
    const auto withOrdered = DictionaryExtension::Append(merged, ordered);
    EXPECT_EQ(withOrdered.size(), 4u);
}

TEST(DictionaryExtension, AddOrSkipKeepsAndSetReplaces) {
    std::unordered_map<std::string, int> d{{"a", 1}};
    // The key "a" already holds 1, so 9 is dropped. Set further down does replace it.
    DictionaryExtension::AddOrSkip(d, "a", 9);
    DictionaryExtension::AddOrSkip(d, "b", 2);
    EXPECT_EQ(d, (std::unordered_map<std::string, int>{{"a", 1}, {"b", 2}}));
    DictionaryExtension::Set(d, "a", 9);
    DictionaryExtension::Set(d, "c", 3);
    EXPECT_EQ(d, (std::unordered_map<std::string, int>{{"a", 9}, {"b", 2}, {"c", 3}}));
}

TEST(DictionaryExtension, AddOrCombineRunsTheStoredCallbacksFirst) {
    std::unordered_map<std::string, std::function<void()>> handlers;
    std::string ran;
    DictionaryExtension::AddOrCombine(handlers, "hit", [&] { ran += "a"; });
    DictionaryExtension::AddOrCombine(handlers, "hit", [&] { ran += "b"; });
    DictionaryExtension::AddOrCombine(handlers, "hit", [&] { ran += "c"; });
    DictionaryExtension::AddOrCombine(handlers, "hit", nullptr);  // nothing to add
    DictionaryExtension::AddOrCombine(handlers, "miss", [&] { ran += "m"; });
    // One call runs the whole chain in the order it was added. The result "abc" also shows that
    // combining with null left the stored callbacks in place.
    handlers.at("hit")();
    EXPECT_EQ(ran, "abc");
    handlers.at("miss")();
    EXPECT_EQ(ran, "abcm");
}

TEST(DictionaryExtension, OptionsFallBackAndAKeyMissingFromBothIsKeyNotFound) {
    const Options options{{"speed", 3}};
    const Options defaults{{"speed", 1}, {"jump", 2}};
    // any_cast to int succeeds only when the stored type is exactly int. The 3 comes from the
    // options themselves, which win over the default of 1.
    EXPECT_EQ(std::any_cast<int>(DictionaryExtension::GetBaseObject(options, "speed", &defaults)), 3);
    EXPECT_EQ(std::any_cast<int>(DictionaryExtension::GetBaseObject(options, "jump", &defaults)), 2);
    // Without defaults a missing key gives an empty value. The error below arises only when
    // defaults were passed and lack the key as well.
    EXPECT_FALSE(DictionaryExtension::GetBaseObject(options, "jump").has_value());
    EXPECT_THROW(DictionaryExtension::GetBaseObject(options, "fly", &defaults), zorv::KeyNotFoundException);
    EXPECT_THROW(DictionaryExtension::GetTypeArg<int>(options, "fly", &defaults), zorv::KeyNotFoundException);
}

TEST(DictionaryExtension, GetTypeArgGivesTheStoredTypeADerivedObjectOrTheInvalidCastError) {
    auto sword = std::make_shared<Sword>();
    sword->damage = 7;
    // The stored type is part of each entry: "wide" holds a 64-bit 4 and not an int, "weapon"
    // holds a Sword behind a pointer to the root class, and "direct" holds a pointer already typed
    // as Weapon.
    const Options options{{"count", 4},
                          {"wide", int64_t{4}},
                          {"name", std::string("orc")},
                          {"weapon", std::shared_ptr<zorv::ClassObject>(sword)},
                          {"nothing", std::shared_ptr<zorv::ClassObject>()},
                          {"direct", std::make_shared<Weapon>()}};
    EXPECT_EQ(DictionaryExtension::GetTypeArg<int>(options, "count"), 4);
    // A missing key with no defaults gives the zero value of the type asked for, in contrast to
    // the error raised when defaults are given and lack the key.
    EXPECT_EQ(DictionaryExtension::GetTypeArg<int>(options, "absent"), 0);
    EXPECT_EQ(DictionaryExtension::GetTypeArg<std::string>(options, "name"), "orc");
    // Numbers are not converted, even when the value would fit: a 64-bit 4 is refused as int, and
    // an int 4 is refused as float.
    EXPECT_THROW(DictionaryExtension::GetTypeArg<int>(options, "wide"), zorv::InvalidCastException);
    EXPECT_THROW(DictionaryExtension::GetTypeArg<float>(options, "count"), zorv::InvalidCastException);

    // A class object comes out as its own class or any base, never as an unrelated one.
    EXPECT_EQ(DictionaryExtension::GetTypeArg<std::shared_ptr<Weapon>>(options, "weapon")->damage, 7);
    EXPECT_EQ(DictionaryExtension::GetTypeArg<std::shared_ptr<Sword>>(options, "weapon")->edge, "sharp");
    // Comparing with the original pointer shows that the lookup hands back the same object and not
    // a copy.
    EXPECT_EQ(DictionaryExtension::GetTypeArg<std::shared_ptr<zorv::ClassObject>>(options, "weapon"), sword);
    EXPECT_THROW(DictionaryExtension::GetTypeArg<std::shared_ptr<Shield>>(options, "weapon"), zorv::InvalidCastException);
    // A stored null has no class to check, so it comes out as null for the derived type instead of
    // raising the cast error.
    EXPECT_EQ(DictionaryExtension::GetTypeArg<std::shared_ptr<Sword>>(options, "nothing"), nullptr);
    EXPECT_NE(DictionaryExtension::GetTypeArg<std::shared_ptr<Weapon>>(options, "direct"), nullptr);
}

TEST(DictionaryExtension, MaxKeepsTheFirstOfTheGreatestAndCallsTheSelectorOncePerElement) {
    struct Item {
        std::string name;
        float value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<Item> items;
        std::string best;
    };
    // In the first row c ties with b at 5 and does not displace it, because only a greater value
    // takes over. The empty list gives a default Item, whose name is empty. The NaN rows are in
    // both orders, since plain comparisons with NaN are false and would make the result depend on
    // position.
    const Case cases[] = {
        {{{"a", 2}, {"b", 5}, {"c", 5}}, "b"},
        {{{"a", 1}}, "a"},
        {{}, ""},
        {{{"a", nan}, {"b", -3}}, "b"},  // NaN orders below every number
        {{{"a", -3}, {"b", nan}}, "a"},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // The comma operator counts the call and then returns the value, so the count must equal
        // the number of items.
        const Item best = DictionaryExtension::Max(c.items, [&](const Item& i) { return ++calls, i.value; });
        EXPECT_EQ(best.name, c.best);
        EXPECT_EQ(calls, static_cast<int>(c.items.size()));
    }
}

TEST(DictionaryExtension, SearchesByValueAndByEntry) {
    const std::unordered_map<std::string, int> d{{"a", 1}, {"b", 20}, {"c", 30}};
    auto big = [](const int& v) { return v > 10; };
    auto values = DictionaryExtension::FindAllValue(d, big);
    // The dictionary has no defined iteration order, so the values are sorted before they are
    // compared.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{20, 30}));
    EXPECT_EQ(DictionaryExtension::FindValue(d, [](const int& v) { return v == 20; }), 20);
    // When nothing matches, the result is the zero value of the type, which a caller cannot tell
    // from a stored 0.
    EXPECT_EQ(DictionaryExtension::FindValue(d, [](const int& v) { return v > 99; }), 0);
    EXPECT_TRUE(DictionaryExtension::AnyValue(d, big));
    // With no entries the empty predicate goes unnoticed and the answer is false. The same empty
    // predicate on a filled dictionary is the null reference error below.
    EXPECT_FALSE(DictionaryExtension::AnyValue(std::unordered_map<std::string, int>{}, std::function<bool(const int&)>()));
    EXPECT_THROW(DictionaryExtension::AnyValue(d, std::function<bool(const int&)>()), zorv::NullReferenceException);

    using Entry = std::pair<const std::string, int>;
    // The predicate's parameter type decides what is searched: this one receives the whole entry,
    // key included, whereas the earlier ones took only the value. The key is const in the pair to
    // match the dictionary's own entry type.
    auto notA = [](const Entry& e) { return e.first != "a"; };
    EXPECT_EQ(DictionaryExtension::FindAll(d, notA), (std::unordered_map<std::string, int>{{"b", 20}, {"c", 30}}));
    auto byEntry = DictionaryExtension::FindAllValue(d, notA);
    std::sort(byEntry.begin(), byEntry.end());
    EXPECT_EQ(byEntry, (std::vector<int>{20, 30}));
}

TEST(DictionaryExtension, DeconstructAndPrintDictionary) {
    std::string key;
    int value = 0;
    DictionaryExtension::Deconstruct(std::pair<std::string, int>("k", 4), key, value);
    EXPECT_EQ(key, "k");
    EXPECT_EQ(value, 4);

    engine::LogCapture log;
    DictionaryExtension::PrintDictionary(Options{{"a", 1}, {"b", std::string("x")}});
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
