// The shared character builder: growth, every append form, clock texts, placeholders, and text in and out.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "packages/core/FastString.h"

using zorv::FastString;

namespace {

// Drives the text builder through its public appends and compares the finished text, the length,
// the capacity and sometimes the raw 16-bit buffer. Most tests use a builder of their own, but Get
// and Format work on one shared instance, so the fixture resets the statics around each test.
// Tables of named cases run each append on a fresh builder, and log captures check the calls that
// report a problem instead of throwing.
class FastStringTest : public testing::Test {
protected:
    void SetUp() override { FastString::ResetStatics(); }
    void TearDown() override {
        FastString::ResetStatics();
        // Some tests install a random source that lives on their own stack. A failed ASSERT leaves
        // the test early, so the source is also removed here and does not dangle into the next
        // test.
        engine::Random::SetSource(nullptr);
    }
};

// ---------------------------------------------------------------- growth and the shared builder

TEST_F(FastStringTest, AFreshBuilderHoldsFifteenAndGrowsByDoublingOnTheSixteenth) {
    struct Case {
        int appended;
        int capacity;
    };
    // One position stays spare, so the capacity doubles from 16 until it exceeds the length: 15
    // characters fit in 16, the sixteenth needs 32, and 100 characters pass 32 and 64 to reach
    // 128.
    const Case cases[] = {{0, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 64}, {100, 128}};
    for (const Case& c : cases) {
        FastString b;
        b.Append(std::string(static_cast<size_t>(c.appended), 'x'));
        EXPECT_EQ(b.Capacity(), c.capacity) << c.appended;
        EXPECT_EQ(b.Length(), c.appended);
    }
    FastString b;
    b.EnsureCapacity(16);
    EXPECT_EQ(b.Capacity(), 32) << "asked for 16 characters, one spare position stays";
    // A negative request is harmless and leaves the capacity as it was.
    b.EnsureCapacity(-5);
    EXPECT_EQ(b.Capacity(), 32);
}

TEST_F(FastStringTest, GrowingKeepsTheTextBuiltSoFar) {
    FastString b;
    // Appending one character at a time forces two separate moves of the text, at the 16th and the
    // 32nd character, and nothing may be lost in either.
    for (int i = 0; i < 40; ++i) b.Append(static_cast<char>('a' + i % 26));
    EXPECT_EQ(b.ToString(), "abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    EXPECT_EQ(b.Capacity(), 64);
}

TEST_F(FastStringTest, GetHandsOutTheOneSharedBuilderEmptiedWithItsGrownCapacity) {
    FastString& first = FastString::Get();
    first.Append(std::string(100, 'y'));
    EXPECT_EQ(first.Capacity(), 128);
    // This call empties the same object that first refers to, so text still wanted from an earlier
    // Get has to be taken out before the next one.
    FastString& again = FastString::Get();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Length(), 0);
    EXPECT_EQ(again.Capacity(), 128);
    EXPECT_EQ(again.ToString(), "");
    again.Append("z").Clear().Append("w");
    EXPECT_EQ(again.ToString(), "w");
    EXPECT_EQ(&FastString::Instance(), &first);
}

TEST_F(FastStringTest, TextTakenFromItsOwnBufferSurvivesTheBufferGrowing) {
    FastString b;
    b.Append("0123456789abcde");  // 15: the next append must grow
    // The view points into the very buffer that this append has to replace: 15 + 15 characters
    // need a capacity of 32. The old characters must therefore be read before their storage is
    // given up.
    b.Append(std::u16string_view(b.Buffer(), 15));
    EXPECT_EQ(b.ToString(), "0123456789abcde0123456789abcde");
}

// ---------------------------------------------------------------- appends

struct AppendCase {
    const char* name;
    // Runs on an empty builder and may chain several appends. The expected text is the whole
    // content afterwards.
    std::function<void(FastString&)> append;
    std::string expected;
};

void RunAppends(const std::vector<AppendCase>& cases) {
    for (const AppendCase& c : cases) {
        FastString b;
        c.append(b);
        EXPECT_EQ(b.ToString(), c.expected) << c.name;
        // The length may equal the capacity at most. Going beyond it would mean that characters
        // were written outside the buffer.
        EXPECT_LT(b.Length(), b.Capacity() + 1) << c.name;
    }
}

TEST_F(FastStringTest, IntegersBooleansAndNull) {
    // 99999999 and 100000000 lie on the two sides of a change in digit count. INT_MIN is listed
    // because negating it overflows an int, so it cannot simply be written as a minus sign and a
    // positive number.
    RunAppends({
        {"int -7", [](FastString& b) { b.Append(-7); }, "-7"},
        {"int 0", [](FastString& b) { b.Append(0); }, "0"},
        {"int 99999999", [](FastString& b) { b.Append(99'999'999); }, "99999999"},
        {"int 100000000", [](FastString& b) { b.Append(100'000'000); }, "100000000"},
        {"int max", [](FastString& b) { b.Append(INT_MAX); }, "2147483647"},
        {"int min", [](FastString& b) { b.Append(INT_MIN); }, "-2147483648"},
        {"true", [](FastString& b) { b.Append(true); }, "true"},
        {"false", [](FastString& b) { b.Append(false); }, "false"},
        {"null", [](FastString& b) { b.AppendNull(); }, "null"},
        {"chained", [](FastString& b) { b.Append('[').Append(12).Append(',').Append(true).Append(']'); }, "[12,true]"},
    });
    FastString b;
    b.Append(-7);
    ASSERT_EQ(b.Length(), 2);
    // Looks at the stored units themselves, without the conversion that ToString performs.
    EXPECT_EQ(b.Buffer()[0], u'-');
    EXPECT_EQ(b.Buffer()[1], u'7');
}

TEST_F(FastStringTest, RealNumbersShowUpToThreeDecimalsWithoutTrailingZeros) {
    // The float and double forms share one set of rules. For -9.9999 the fraction rounds to 1000
    // thousandths, which carries into the whole part and gives -10 with no decimals. Negative zero
    // prints without a sign, and a whole part too large for an int stops at INT_MAX.
    RunAppends({
        {"1.5f", [](FastString& b) { b.Append(1.5f); }, "1.5"},
        {"2.0f", [](FastString& b) { b.Append(2.0f); }, "2"},
        {"-0.25f", [](FastString& b) { b.Append(-0.25f); }, "-0.25"},
        {"0.1234f", [](FastString& b) { b.Append(0.1234f); }, "0.123"},
        {"2.05f", [](FastString& b) { b.Append(2.05f); }, "2.05"},
        {"2.005f", [](FastString& b) { b.Append(2.005f); }, "2.005"},
        {"0.0012f", [](FastString& b) { b.Append(0.0012f); }, "0.001"},
        {"0.0625f: a tie goes to the even thousandth", [](FastString& b) { b.Append(0.0625f); }, "0.062"},
        {"-0.0f has no sign", [](FastString& b) { b.Append(-0.0f); }, "0"},
        {"1.9996f carries into the whole part", [](FastString& b) { b.Append(1.9996f); }, "2"},
        {"-9.9999 carries too", [](FastString& b) { b.Append(-9.9999); }, "-10"},
        {"-123.456 (double)", [](FastString& b) { b.Append(-123.456); }, "-123.456"},
        {"0.1 (double)", [](FastString& b) { b.Append(0.1); }, "0.1"},
        {"whole part beyond 32 bits", [](FastString& b) { b.Append(1e12); }, "2147483647"},
        {"NaN", [](FastString& b) { b.Append(std::numeric_limits<float>::quiet_NaN()); }, "NaN"},
        {"-infinity", [](FastString& b) { b.Append(-std::numeric_limits<double>::infinity()); }, "-Infinity"},
    });
}

TEST_F(FastStringTest, RealNumbersWithAGivenPrecision) {
    // Trailing zeros are dropped after rounding: 1.000012 at five places is 100001
    // hundred-thousandths and prints as 1.00001, while 7.10 at two places prints as 7.1.
    RunAppends({
        {"precision 0: whole part only", [](FastString& b) { b.Append(3.99, 0); }, "3"},
        {"precision -2: whole part only", [](FastString& b) { b.Append(-3.5, -2); }, "-3"},
        {"precision 1 rounds", [](FastString& b) { b.Append(2.46, 1); }, "2.5"},
        {"precision 2 drops trailing zeros", [](FastString& b) { b.Append(7.10, 2); }, "7.1"},
        {"precision 5", [](FastString& b) { b.Append(1.000012, 5); }, "1.00001"},
        {"precision 9", [](FastString& b) { b.Append(0.123456789, 9); }, "0.123456789"},
        {"precision 2 carries", [](FastString& b) { b.Append(0.999, 2); }, "1"},
    });
    engine::LogCapture log;
    FastString b;
    // An excessive precision is reported in the log and the number is still appended, unlike
    // FloatExtension::Fill, which throws for a precision of 10.
    b.Append(0.5, 12);
    EXPECT_EQ(b.ToString(), "0.5");
    EXPECT_TRUE(log.contains("precision 12"));
}

TEST_F(FastStringTest, TextForms) {
    const std::string thirty = "ReallyLongPropertyNameOfThirty";
    // Guards the literal: the long-key case is meant for exactly thirty characters, and an edit to
    // the name would otherwise change what it covers unnoticed.
    ASSERT_EQ(thirty.size(), 30u);
    // AppendStringEscaped adds the outer quotes but leaves a quote inside the text as it is.
    // Lowering a key touches only its first character, also for a letter beyond ASCII, and an
    // empty key has no first character to lower.
    RunAppends({
        {"text", [](FastString& b) { b.Append("abc").Append(std::string("def")); }, "abcdef"},
        {"empty text", [](FastString& b) { b.Append(""); }, ""},
        {"quoted, nothing escaped", [](FastString& b) { b.AppendStringEscaped("a\"b"); }, "\"a\"b\""},
        {"json key", [](FastString& b) { b.AppendJsonKey("Name"); }, "\"Name\":"},
        {"json key lowered", [](FastString& b) { b.AppendJsonKey("Name", true); }, "\"name\":"},
        {"long json key lowered", [&](FastString& b) { b.AppendJsonKey(thirty, true); },
         "\"reallyLongPropertyNameOfThirty\":"},
        {"json key lowered beyond ASCII", [](FastString& b) { b.AppendJsonKey("Ábra", true); }, "\"ábra\":"},
        {"empty json key lowered", [](FastString& b) { b.AppendJsonKey("", true); }, "\"\":"},
        {"line", [](FastString& b) { b.AppendLine("abc"); }, "abc\n"},
    });
    FastString b;
    b.AppendLine("abc");
    // The line end is one newline character and no carriage return, so three letters make a length
    // of 4.
    EXPECT_EQ(b.Length(), 4);
    EXPECT_EQ(b.Buffer()[3], u'\n');
}

TEST_F(FastStringTest, LengthsCountSixteenBitUnitsAndTextComesBackWhole) {
    FastString b;
    b.Append("é€😀");  // 1 + 1 + 2 units
    EXPECT_EQ(b.Length(), 4);
    EXPECT_EQ(b.ToString(), "é€😀");
    // A 16-bit character is appended as that character and not as its number, although char16_t is
    // an integral type.
    b.Append(u'\xFC');
    EXPECT_EQ(b.ToString(), "é€😀ü");
    FastString bad;
    // The first literal is split because b is a hex digit and would otherwise become part of the
    // escape before it.
    bad.Append(std::string("a\xff" "b\xe2\x82"));  // a stray byte and a cut-off sequence
    // Invalid input does not fail. The stray byte turns into one replacement character, and the
    // cut-off sequence gives one for each of its two bytes.
    EXPECT_EQ(bad.ToString(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
    FastString cut;
    cut.Append(std::u16string_view(u"😀", 1));  // half a pair
    EXPECT_EQ(cut.ToString(), "\xEF\xBF\xBD");
}

TEST_F(FastStringTest, ANullTextIsReportedAndAppendsNothing) {
    engine::LogCapture log;
    FastString b;
    // A typed null pointer is needed here to reach the overload for character pointers. The append
    // after it shows that the chain goes on working.
    const char* none = nullptr;
    b.Append("x").Append(none).Append("y");
    EXPECT_EQ(b.ToString(), "xy");
    EXPECT_TRUE(log.contains("null"));
}

// ---------------------------------------------------------------- clock texts

TEST_F(FastStringTest, ClockTexts) {
    // One tick is 100 nanoseconds, so a second has ten million of them.
    constexpr int64_t second = 10'000'000;
    // The short form writes minutes and seconds: 125 is 2 * 60 + 5, and the minutes go past 59,
    // since 5999 seconds give 99:59. The long form puts hours in front, so 3663 seconds are one
    // hour, one minute and three seconds.
    RunAppends({
        {"125 s", [](FastString& b) { b.AppendSecondAsTime(125); }, "02:05"},
        {"0 s", [](FastString& b) { b.AppendSecondAsTime(0); }, "00:00"},
        {"5999 s", [](FastString& b) { b.AppendSecondAsTime(5999); }, "99:59"},
        {"61 s of ticks", [](FastString& b) { b.AppendTickAsTime(61 * second); }, "01:01"},
        {"59 s of ticks", [](FastString& b) { b.AppendTickAsTime(59 * second); }, "00:59"},
        {"3599 s of ticks", [](FastString& b) { b.AppendTickAsTime(3599 * second); }, "59:59"},
        {"61 s of ticks, hours", [](FastString& b) { b.AppendTickAsTimeHH_MM_SS(61 * second); }, "00:01:01"},
        {"3663 s of ticks, hours", [](FastString& b) { b.AppendTickAsTimeHH_MM_SS(3663 * second); }, "01:01:03"},
        {"time span 1:02:03",
         [](FastString& b) {
             using namespace std::chrono;
             b.AppendTickAsTimeHH_MM_SS(hours(1) + minutes(2) + seconds(3));
         },
         "01:02:03"},
        {"time span of a day and more shows the hours only",
         [](FastString& b) {
             using namespace std::chrono;
             // Whole days are dropped: 26 hours leave 2 after one day is taken off, so a caller
             // cannot see from the text that a day has passed.
             b.AppendTickAsTimeHH_MM_SS(hours(26) + seconds(9));
         },
         "02:00:09"},
    });
}

// ---------------------------------------------------------------- placeholders

TEST_F(FastStringTest, FormatReplacesNumberedPlaceholders) {
    struct Case {
        const char* name;
        // Holds its own copy of the text. All the Format calls run while the table is being built
        // and share one builder, so a view into that builder would be overwritten by the next row.
        std::string got;
        std::string expected;
    };
    // A placeholder is an opening brace, one digit and a closing brace, so "{}" is too short and
    // "{10}" does not match. The search goes on behind the inserted text, which is why replacing
    // "{0}" with "{0}{0}" ends instead of expanding forever. An index without a value stays in the
    // text.
    const Case cases[] = {
        {"every placeholder of the index", FastString::Format("{0} and {0}", "x"), "x and x"},
        {"indices in any order", FastString::Format("{1}{0}", "a", "b"), "ba"},
        {"a number", FastString::Format("{0}", 42), "42"},
        {"a negative number", FastString::Format("[{0}]", -130), "[-130]"},
        {"three values", FastString::Format("{0}-{1}-{2}", 1, 2, 3), "1-2-3"},
        {"text, int, text", FastString::Format("{2}{1}{0}", "a", 7, "c"), "c7a"},
        {"text, text, int", FastString::Format("{0}{1}{2}", "a", "b", 9), "ab9"},
        {"text, int", FastString::Format("{0}:{1}", "hp", 12), "hp:12"},
        {"int, text", FastString::Format("{0}:{1}", 12, "hp"), "12:hp"},
        {"int, int", FastString::Format("{0}/{1}", 3, 10), "3/10"},
        {"text, text, text", FastString::Format("{0}{1}{2}", "x", "y", "z"), "xyz"},
        {"shorter than three characters", FastString::Format("{}", "x"), "{}"},
        {"an empty replacement removes the placeholder", FastString::Format("a{0}b", ""), "ab"},
        {"a longer replacement moves the rest", FastString::Format("{0}.{0}!", "long text here"),
         "long text here.long text here!"},
        {"{10} is not a placeholder", FastString::Format("{10}", "x"), "{10}"},
        {"an unused index stays", FastString::Format("{3}", "x"), "{3}"},
        {"a replacement is not replaced again", FastString::Format("{0}", "{0}{0}"), "{0}{0}"},
        {"text around", FastString::Format("Level {0} of {1}", 4, 9), "Level 4 of 9"},
        {"a lone brace", FastString::Format("{0}}", "x"), "x}"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST_F(FastStringTest, FormatEmptiesTheSharedBuilderFirst) {
    // Leaves text in the shared builder on purpose. Without the emptying inside Format it would
    // appear in front of the result.
    FastString::Get().Append("left over");
    EXPECT_EQ(FastString::Format("{0}", "x"), "x");
}

TEST_F(FastStringTest, ReplaceFormatOutsideTheTenIndicesIsRefused) {
    engine::LogCapture log;
    FastString b;
    // The colon is the character right after 9, so adding 10 to the digit zero would give "{:}".
    // That text is present here to show that index 10 is refused before such a match can happen.
    b.Append("{0}{:}");
    b.ReplaceFormat(10, "x");
    EXPECT_EQ(b.ToString(), "{0}{:}");
    EXPECT_TRUE(log.contains("placeholder index 10"));
    b.ReplaceFormat(-1, 5);
    EXPECT_EQ(b.ToString(), "{0}{:}");
}

// ---------------------------------------------------------------- random text and direct writes

class FixedRandom : public engine::RandomSource {
public:
    std::vector<int> values;
    size_t next = 0;
    std::vector<std::pair<int, int>> asked;
    int Range(int lo, int hi) override {
        asked.push_back({lo, hi});
        // The scripted values repeat from the start once they are used up, so the list may be
        // shorter than the number of draws but must not be empty.
        return values[next++ % values.size()];
    }
    float Range(float lo, float) override { return lo; }
    float value() override { return 0; }
};

TEST_F(FastStringTest, RandomDrawsTwentyConsecutiveCharactersFromZero) {
    FixedRandom r;
    // Each draw is added to the character 0: 10 gives the colon, 16 the at sign, 17 the letter A
    // and 19 the letter C. The twenty characters therefore include punctuation between the digits
    // and the letters.
    r.values = {0, 9, 10, 16, 17, 19, 3, 5};
    engine::Random::SetSource(&r);
    FastString b;
    b.Random(8);
    EXPECT_EQ(b.ToString(), "09:@AC35");
    ASSERT_EQ(r.asked.size(), 8u);
    // One draw is made per character, each with the bounds 0 and 20. The upper bound is exclusive
    // for integers, so 19 is the largest offset.
    for (auto& a : r.asked) EXPECT_EQ(a, std::make_pair(0, 20));
    // The scripted source is taken out before the seeded run below, which is meant to use the
    // engine's own generator.
    engine::Random::SetSource(nullptr);

    engine::Random::InitState(7);
    FastString c;
    c.Random(64);
    ASSERT_EQ(c.Length(), 64);
    for (int i = 0; i < c.Length(); ++i) {
        EXPECT_GE(c.Buffer()[i], u'0');
        EXPECT_LE(c.Buffer()[i], u'C');
    }
    // Zero and negative counts append nothing and still return the builder, so the chain holds.
    c.Random(0).Random(-3);
    EXPECT_EQ(c.Length(), 64);
}

TEST_F(FastStringTest, InternalWritesLeaveTheLengthAndRefuseWhatDoesNotFit) {
    FastString b;
    b.Append("abcdef");
    // The arguments are the text, the target position and the number of characters. X and Y
    // replace b and c, and Z is not copied.
    b.INTERNAL_SetString(u"XYZ", 1, 2);
    EXPECT_EQ(b.ToString(), "aXYdef");
    // Writes at position 3 and lowers only the first character copied, so QRS lands as qRS.
    b.INTERNAL_SetStringLowerFirstChar(u"QRS", 3, 3);
    EXPECT_EQ(b.ToString(), "aXYqRS");
    EXPECT_EQ(b.Length(), 6);

    FastString wide;
    // Direct writes do not grow the buffer, so room has to be made first.
    wide.EnsureCapacity(40);
    const std::u16string thirty = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    wide.INTERNAL_SetStringLowerFirstChar(thirty, 0, 30);  // the block-copy path
    // The characters are in the buffer but the length does not count them, which is why they are
    // read from Buffer on the next line and not through ToString.
    EXPECT_EQ(wide.Length(), 0);
    EXPECT_EQ(std::u16string(wide.Buffer(), 30), u"aBCDEFGHIJKLMNOPQRSTUVWXYZ0123");

    engine::LogCapture log;
    // Position 15 plus three characters needs 18 places. Nothing is copied, not even the one
    // character that would fit.
    b.INTERNAL_SetString(u"abc", 15, 3);  // past the 16 positions
    b.INTERNAL_SetString(u"abc", 0, 4);   // more than the text holds
    b.INTERNAL_SetString(u"abc", -1, 1);
    // The lowering form checks the same limit: 14 + 3 is 17, one more than the capacity.
    b.INTERNAL_SetStringLowerFirstChar(u"Abc", 14, 3);
    // Each of the four refused calls writes one line, and the text below is unchanged by all of
    // them.
    EXPECT_EQ(log.count("nothing written"), 4u);
    EXPECT_EQ(b.ToString(), "aXYqRS");
}

}  // namespace
