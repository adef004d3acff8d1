/*
 * Holds the number-to-text functions to exact strings. Tables of value and expected text cover the
 * shortest form of floats and doubles, the fixed-decimals form, the pattern form and the vector
 * and bool helpers, while a sweep over float bit patterns checks that the shortest form reads back
 * to the same value. The tests share only three constants. Those that expect an error message open
 * a LogCapture before the call and look in it afterwards, because bad decimals or patterns still
 * yield a string.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Log.h"

using namespace engine;
using namespace engine::text;

namespace {
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// The text carries just enough digits to tell the float from its neighbours: 123456789.0f is
// stored as 123456792, yet eight digits identify it, so the ninth is written as 0. Exponents
// appear from 1e15 up and below 1e-5, with a sign and at least two digits, and negative zero keeps
// its sign.
TEST(NumberTextTest, FloatToString) {
    struct Case {
        float in;
        const char* expected;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1e-5f, "0.00001"},
        {1e15f, "1E+15"},
        {-0.0f, "-0"},
        {0.0f, "0"},
        {100.0f, "100"},
        {3.0f, "3"},
        {-0.5f, "-0.5"},
        {1.5e-7f, "1.5E-07"},
        {9.99e-6f, "9.99E-06"},
        {1.0f / 3.0f, "0.33333334"},
        {123456789.0f, "123456790"},
        {1e14f, "100000000000000"},
        {9.99e14f, "999000000000000"},
        {-12.25f, "-12.25"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.17549435e-38f, "1.1754944E-38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {kNaNf, "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToString(c.in), c.expected);
}

// The step 0x000C3503 is 800003, which visits about 2,670 patterns. Starting at 1 leaves out zero,
// whose plain "0" would break the exponent rule below, and stopping before 0x7F800000 leaves out
// infinity and NaN.
TEST(NumberTextTest, FloatToStringRoundTripsAndAvoidsExponentsInRange) {
    // Walk float bit patterns across the whole positive range, both signs.
    for (uint32_t bits = 0x00000001u; bits < 0x7F800000u; bits += 0x000C3503u) {
        for (const uint32_t sign : {0u, 0x80000000u}) {
            const uint32_t b = bits | sign;
            float f;
            std::memcpy(&f, &b, sizeof f);
            const std::string s = FloatToString(f);
            float back = 0;
            const auto res = std::from_chars(s.data(), s.data() + s.size(), back);
            ASSERT_EQ(res.ec, std::errc()) << s;
            // Parsing stops at the first character that does not fit, so the end pointer has to
            // reach the end of the text; otherwise trailing junk would pass unnoticed.
            ASSERT_EQ(res.ptr, s.data() + s.size()) << s;
            ASSERT_EQ(back, f) << s;
            const float a = std::fabs(f);
            // The lower bound is inclusive and the upper one exclusive: 1e-5f is written
            // "0.00001", while 1e15f is already "1E+15".
            const bool plain = a >= 1e-5f && a < 1e15f;
            ASSERT_EQ(s.find('E') == std::string::npos, plain) << s;
            ASSERT_EQ(s.find('e'), std::string::npos) << s;
            ASSERT_EQ(s.find(','), std::string::npos) << s;
        }
    }
}

// Same layout and exponent limits as for floats, but with up to 17 digits: 0.1 + 0.2 is a
// different double from 0.3 and needs all of them to show it.
TEST(NumberTextTest, DoubleToString) {
    struct Case {
        double in;
        const char* expected;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-5, "0.00001"},
        {9.999e-6, "9.999E-06"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {-2.5, "-2.5"},
        {1e300, "1E+300"},
        {5e-324, "5E-324"},
        {-0.0, "-0"},
        {kNaN, "NaN"},
        {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(DoubleToString(c.in), c.expected);
}

// Rounding looks at the value really stored, not at its short text. 0.125 is an exact tie and goes
// up to 0.13, while 9.995 is stored slightly under the tie and gives 9.99. A carry may add a
// digit, as in 999.996 to "1000.00", and 1e20 does not fit a 64-bit integer, so the digits cannot
// come from a cast to one.
TEST(NumberTextTest, FormatFixedRoundsExactValueHalfAwayFromZero) {
    struct Case {
        double v;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {0.125, 2, "0.13"},         // exact tie: away from zero
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {1.5, 0, "2"},
        {1.005, 2, "1.00"},          // 1.005 is stored just below the tie
        {9.995, 2, "9.99"},
        {9.9951, 2, "10.00"},
        {999.996, 2, "1000.00"},
        {1234.5678, 2, "1234.57"},
        {-0.001, 2, "0.00"},         // no "-0.00"
        {-0.0, 1, "0.0"},
        {0.0, 3, "0.000"},
        {3.0, 2, "3.00"},
        {1e20, 1, "100000000000000000000.0"},
        {0.1, 20, "0.10000000000000000555"},
        {5e-324, 2, "0.00"},
        {kNaN, 2, "NaN"},
        {kInf, 2, "Infinity"},
        {-kInf, 0, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals), c.expected) << c.v << " F" << c.decimals;
    EXPECT_EQ(FormatFixed(3, 2), "3.00");       // integers pick the double path
    EXPECT_EQ(FormatFixed(2.5f, 0), "3");
}

TEST(NumberTextTest, FormatFixedBadDecimalsIsClampedWithAnError) {
    LogCapture log;
    // -1 is raised to 0 decimals, so 2.75 rounds to "3". At the other end 120 is lowered to 99.
    EXPECT_EQ(FormatFixed(2.75, -1), "3");
    EXPECT_TRUE(log.contains("FormatFixed: decimals -1 is out of range (expected 0..99)"));
    EXPECT_EQ(FormatFixed(1.0, 120).size(), 101u);  // "1." + 99 digits
}

// A '0' forces a digit and a '#' shows one only if it is significant. A comma between placeholders
// groups by thousands, and trailing commas scale first, then rounding follows: "0," turns 500 into
// 0.5 and so into "1", but 499 into "0". A result that rounds to zero loses its minus sign, and
// NaN or infinity ignores the pattern.
TEST(NumberTextTest, FormatCustom) {
    struct Case {
        const char* pattern;
        double v;
        const char* expected;
    };
    const Case cases[] = {
        {"0.##", 3.14159, "3.14"},
        {"0.##", 2.0, "2"},
        {"0.##", 2.5, "2.5"},
        {"0.##", 0.005, "0.01"},
        {"0.##", -0.001, "0"},
        {"0.##", -7.125, "-7.13"},
        {"0.####", 1.23456789, "1.2346"},
        {"0.####", 0.00005, "0.0001"},
        {"0.0", 2.0, "2.0"},
        {"0.00#", 1.5, "1.50"},
        {"0.00#", 1.2346, "1.235"},
        {"###,###", 1234567, "1,234,567"},
        {"###,###", 999, "999"},
        {"###,###", 1000, "1,000"},
        {"###,###", 0, ""},            // '#' never shows an insignificant zero
        {"#,##0", 0, "0"},
        {"#,##0", -1234567.8, "-1,234,568"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234.567, "-1,234.57"},
        {"0,", 12345, "12"},           // trailing comma divides by 1000
        {"0,.0", 12345, "12.3"},        // ... and so does one right before the point
        {"0,,.0", 1234567, "1.2"},
        {"#,##0,", 123456789, "123,457"},
        {"0,", 499, "0"},
        {"0,", 500, "1"},
        {"00", 5, "05"},
        {"000.00", 3.14159, "003.14"},
        {"#.##", 0.5, ".5"},
        {".00", 0.5, ".50"},
        {"0", 2.5, "3"},
        {"0", 1e20, "100000000000000000000"},
        {"0.#", kNaN, "NaN"},
        {"#,##0", -kInf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCustom(c.v, c.pattern), c.expected) << c.pattern << " " << c.v;
}

TEST(NumberTextTest, FormatCustomUnsupportedPatternLogsAndFallsBack) {
    LogCapture log;
    EXPECT_EQ(FormatCustom(1.5, "0.0%"), "1.5");
    EXPECT_TRUE(log.contains("FormatCustom: unsupported character '%' in pattern \"0.0%\" (expected only 0 # . ,)"));
    // Clearing makes the second check depend on the empty pattern alone, not on what the '%' case
    // logged.
    log.clear();
    EXPECT_EQ(FormatCustom(2.25, ""), "2.25");
    EXPECT_TRUE(log.contains("has no digit placeholder"));
}

// Components use two fixed decimals with the same rounding as FormatFixed, so 0.125 becomes 0.13,
// -0.004 becomes 0.00 without a sign, and thousands are not grouped.
TEST(NumberTextTest, VectorsAndBools) {
    EXPECT_EQ(Vector3ToString({1, 2.5f, -3}), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(Vector3ToString({0.125f, -0.0f, 1234.567f}), "(0.13, 0.00, 1234.57)");
    EXPECT_EQ(Vector3ToString({-0.004f, 0, 0}), "(0.00, 0.00, 0.00)");
    EXPECT_EQ(Vector2ToString({-1.5f, 0.333f}), "(-1.50, 0.33)");
    EXPECT_EQ(BoolToString(true), "True");
    EXPECT_EQ(BoolToString(false), "False");
}
