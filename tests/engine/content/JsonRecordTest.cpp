// The JSON record serializer: key order, exact 64-bit integers, shortest floats, defaults for missing keys.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/JsonRecord.h"

using namespace engine;

namespace {
// Checks the record serializer through two sample types that list their fields in static Describe
// functions. Records go out through RecordToJson, and text comes back through RecordFromJson into
// a Record that already holds its defaults. Enum values appear in the expected text as plain
// numbers, so changing a value of this enum changes that text.
enum class Kind { A = 0, B = 1, C = 2 };

struct Stack {
    int id = 0;
    Kind kind = Kind::A;
    static void Describe(TypeTable<Stack>& t) { t.Field("id", &Stack::id).Field("kind", &Stack::kind); }
};

// The defaults are mostly non-zero, so a field left alone by the reader can be told from one set
// to zero.
struct Record {
    int gold = 100;
    int64_t ticks = 0;
    float volume = 0.5f;
    bool done = false;
    Kind kind = Kind::B;
    std::string name = "new";
    Stack equipped;
    std::vector<int> counters;
    std::vector<std::unique_ptr<Stack>> items;
    // The exact string in the first test has its keys in the order of these calls; swapping two of
    // them breaks it.
    static void Describe(TypeTable<Record>& t) {
        t.Field("gold", &Record::gold)
            .Field("ticks", &Record::ticks)
            .Field("volume", &Record::volume)
            .Field("done", &Record::done)
            .Field("kind", &Record::kind)
            .Field("name", &Record::name)
            .Field("equipped", &Record::equipped)
            .Field("counters", &Record::counters)
            .Field("items", &Record::items);
    }
};
}  // namespace

TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
    Record r;
    // Doubles of this size lie 128 apart, so a detour through one would change the last digits.
    r.ticks = 638412345678901234;  // 18 digits: must never pass through a double
    // Widened to a double, this float would print as 0.10000000149011612; the expected text wants
    // 0.1.
    r.volume = 0.1f;
    r.items.push_back(std::make_unique<Stack>(Stack{4, Kind::C}));
    EXPECT_EQ(RecordToJson(r, false),
              R"({"gold":100,"ticks":638412345678901234,"volume":0.1,"done":false,"kind":1,"name":"new",)"
              R"("equipped":{"id":0,"kind":0},"counters":[],"items":[{"id":4,"kind":2}]})");
    std::string pretty = RecordToJson(r, true);
    EXPECT_NE(pretty.find("\n    \"gold\": 100"), std::string::npos) << pretty;
}

TEST(JsonRecord, RoundTripKeepsEveryValue) {
    Record r;
    r.gold = -7;
    // As a double this would round to 1000000000000000000, which the direct check on ticks would
    // catch.
    r.ticks = 999999999999999999;
    r.volume = 0.3333333f;
    r.done = true;
    r.kind = Kind::C;
    r.name = "Kávri ✓";
    r.equipped = {9, Kind::B};
    r.counters = {1, 2, 3};
    r.items.push_back(std::make_unique<Stack>(Stack{1, Kind::A}));
    r.items.push_back(std::make_unique<Stack>(Stack{2, Kind::B}));
    Record back;
    RecordFromJson(RecordToJson(r, true), back);
    // The unique_ptr list makes Record non-copyable and it has no operator==, so the compact texts
    // are compared instead. Reading the indented form also shows that whitespace doesn't matter.
    EXPECT_EQ(RecordToJson(back, false), RecordToJson(r, false));
    EXPECT_EQ(back.ticks, 999999999999999999);
    EXPECT_EQ(back.volume, 0.3333333f);
}

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Record back;
    RecordFromJson(R"({"gold": 5, "volume": 1, "extra": {"x": 1}})", back);
    EXPECT_EQ(back.gold, 5);
    EXPECT_EQ(back.volume, 1.f) << "an integer is accepted for a float";
    EXPECT_EQ(back.name, "new");
    EXPECT_EQ(back.kind, Kind::B);
}

TEST(JsonRecord, BadTextOrWrongTypesThrow) {
    // The last entry puts the wrong type inside a list element, so an error there must reach the
    // caller too.
    const char* bad[] = {
        R"({"gold": "5"})",        // string for a number
        R"({"gold": 5.5})",        // fraction for an integer
        R"({"gold": 5)",           // truncated
        R"({"gold": 5} trailing)", // garbage after the record
        R"([1, 2])",               // not an object
        "",                        // empty
        R"({"ticks": 99999999999999999999})",  // beyond 64 bits
        R"({"items": [{"id": true}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A fresh record for each text keeps values set before a throw out of the next round.
        Record r;
        EXPECT_THROW(RecordFromJson(text, r), JsonRecordError);
    }
}
