// The flat text reader on the shapes it is meant for and the ones it reads wrongly on purpose, with the exact
// log lines it writes.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "packages/core/FastStringReader.h"

using zorv::FastStringReader;

namespace {

// Feeds short literal texts to the forward-only reader and checks both the values it returns and
// the log lines it writes. Each reader keeps a cursor that every call moves on, so the calls have
// to follow the order of the fields: a key, then its value, and for arrays the start, then a
// has-next check before each element. This helper gathers the captured lines in order and checks
// on the way that each one is at Info level.
std::vector<std::string> Lines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines()) {
        EXPECT_EQ(l.level, engine::LogLevel::Info) << l.text;
        out.push_back(l.text);
    }
    return out;
}

TEST(FastStringReader, ReadsTheFieldsInTheOrderAskedAndThenNoKey) {
    engine::LogCapture log;
    FastStringReader r(R"({"a":"x","b":5,"c":true,"d":-1.25})");
    std::string text;
    int number = 0;
    bool flag = false;
    float decimal = 0;
    EXPECT_EQ(r.ReadKey(), "a");
    r.ReadNextValue(text);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(r.ReadKey(), "b");
    r.ReadNextValue(number);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(r.ReadKey(), "c");
    r.ReadNextValue(flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(r.ReadKey(), "d");
    r.ReadNextValue(decimal);
    EXPECT_EQ(decimal, -1.25f);
    EXPECT_EQ(r.ReadKey(), std::nullopt);
    // For numbers the line holds the characters scanned, including the one that ended the number,
    // followed directly by the parsed value. So "5," and 5 print as "5,5", and the last field
    // shows the closing brace between its two forms.
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"ReadKey a", "ReadNextValue x", "ReadKey b", "ReadNextValue 5,5",
                                                    "ReadKey c", "ReadNextValue True", "ReadKey d",
                                                    "ReadNextValue -1.25}-1.25"}));
}

TEST(FastStringReader, ABlankAfterTheColonReadsAsFalse) {
    engine::LogCapture log;
    FastStringReader r(R"({"c": true,"e":1})");
    bool flag = true;
    r.ReadKey();
    r.ReadNextValue(flag);
    // Only the character right after the colon is judged, and here it is a blank. The flag started
    // as true, so the reader did write false.
    EXPECT_FALSE(flag);
    EXPECT_TRUE(log.containsExact(engine::LogLevel::Info, "ReadNextValue False"));
    int next = 0;
    EXPECT_EQ(r.ReadKey(), "e");  // the cursor rests on the last letter and goes on from there
    r.ReadNextValue(next);
    EXPECT_EQ(next, 1);
}

TEST(FastStringReader, NumbersSkipBlanksAndTheIntegerStartsFromZero) {
    engine::LogCapture log;
    FastStringReader r(R"({"n": 1 2 ,"m":3.,"k":-0.5})");
    // The starting values differ from the expected ones to show that old contents do not leak into
    // the result. Were the 99 kept, the digits 1 and 2 would be added on top of it.
    int n = 99;
    float m = 7, k = 0;
    // No key is read first: each value read looks for the next colon by itself. The blank between
    // 1 and 2 is skipped, so the digits join as 1 * 10 + 2 = 12.
    r.ReadNextValue(n);
    r.ReadNextValue(m);
    r.ReadNextValue(k);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(m, 3.0f);
    EXPECT_EQ(k, -0.5f);
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"ReadNextValue  1 2 ,12", "ReadNextValue 3.,3", "ReadNextValue -0.5}-0.5"}));
}

TEST(FastStringReader, TextsHaveNoEscapesAndKeysKeepTheirBlanks) {
    FastStringReader r(R"({"my key":"a\"b"})");
    EXPECT_EQ(r.ReadKey(), "my key");
    std::string value;
    r.ReadNextValue(value);
    // The value ends at the first quote even though a backslash precedes it, and that backslash
    // stays in the text.
    EXPECT_EQ(value, "a\\");
}

TEST(FastStringReader, AnArrayOfTexts) {
    FastStringReader r(R"({"list": ["p", "q"]})");
    r.GoToArrayStart();
    std::vector<std::string> items;
    // The has-next check also moves the cursor, so it is called exactly once before each element
    // is read.
    while (r.ArrayHasNextElement()) {
        std::string item;
        r.ReadNextValue(item);
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"p", "q"}));
    char16_t c = 0;
    EXPECT_TRUE(r.Read(c));
    EXPECT_EQ(c, u']');  // the cursor rested on it
    EXPECT_FALSE(FastStringReader("   ").ArrayHasNextElement());
}

TEST(FastStringReader, RunningOffTheEndIsTheIndexError) {
    int n = 0;
    float f = 0;
    bool b = false;
    std::string s;
    FastStringReader atEnd(R"({"n":42)");
    // A number ends only at a character that follows it. The text stops right after 42, so the
    // reader runs off the end and throws instead of returning 42.
    EXPECT_THROW(atEnd.ReadNextValue(n), std::out_of_range);
    FastStringReader decimalAtEnd(R"("f":1.5)");
    EXPECT_THROW(decimalAtEnd.ReadNextValue(f), std::out_of_range);
    FastStringReader colonLast(R"("b":)");
    EXPECT_THROW(colonLast.ReadNextValue(b), std::out_of_range);
    FastStringReader noQuote("no quotes here");
    EXPECT_THROW(noQuote.ReadNextValue(s), std::out_of_range);
    FastStringReader open(R"("abc)");
    EXPECT_EQ(open.ReadKey(), "ab");  // the rest without its last character
    EXPECT_THROW(FastStringReader("").ReadNext(), std::out_of_range);

    FastStringReader blanks(" \n ");
    // The starting x shows that the argument is written even when the read fails: it holds the
    // last blank here and becomes 0 for the empty text below.
    char16_t c = u'x';
    EXPECT_FALSE(blanks.Read(c));
    EXPECT_EQ(c, u' ');
    FastStringReader empty("");
    EXPECT_FALSE(empty.Read(c));
    EXPECT_EQ(c, 0);
}

TEST(FastStringReader, AccumulatorsWrapAt32Bits) {
    // 4294967297 is 2^32 + 1, so keeping 32 bits leaves 1.
    FastStringReader r(R"({"n":4294967297})");
    int n = 0;
    r.ReadNextValue(n);
    EXPECT_EQ(n, 1);
}

}  // namespace
