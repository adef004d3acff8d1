// Fast number text: the caches, the digit count, the fills into character arrays (rounding, carries, the int
// edges), the fraction text that cuts the float's own digits, the parser, bits and flags on scripted draws,
// the cyclic increment, and the culture-dependent display forms.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptedDraws.h"
#include "packages/core/Culture.h"
#include "packages/core/FloatExtension.h"
#include "packages/core/FormatExtension.h"
#include "packages/core/IntExtension.h"
#include "packages/core/LongExtension.h"
#include "packages/core/StringExtension.h"
#include "packages/core/Utf16Text.h"

using zorv::FloatExtension;
using zorv::IntExtension;

namespace {

// The text a fill writes into a fresh array, and the position it reports.
template <class Fill>
std::string Filled(Fill fill, int index = 0, int* end = nullptr) {
    // The fills write 16-bit units into a fixed span and return the position just past the last
    // one, so the text's length is that position minus the start index. For -120 written at index
    // 3 the end is 7, which makes four units.
    std::array<char16_t, 64> table{};
    const int after = fill(std::span<char16_t>(table), index);
    if (end) *end = after;
    return zorv::text::ToUtf8(std::u16string_view(table.data() + index, static_cast<size_t>(after - index)));
}

TEST(IntExtension, TextsFromTheCacheAndConverted) {
    EXPECT_EQ(IntExtension::ToStringFast(999), "999");
    // Equal addresses mean both calls refer to one stored text and not to two that were built
    // separately.
    EXPECT_EQ(&IntExtension::Cached(999), &IntExtension::Cached(999));
    EXPECT_EQ(IntExtension::ToStringFast(1000), "1000");
    EXPECT_EQ(IntExtension::ToStringFast(-1), "-1");
    EXPECT_EQ(IntExtension::ToStringFast(INT_MIN), "-2147483648");
    EXPECT_EQ(IntExtension::ToStringFast(-5, zorv::Culture::Current()), "-5");
    zorv::StringExtension::ResetStatics();
    EXPECT_EQ(IntExtension::ToStringFast(7, "{0:D3}"), "007");
}

TEST(IntExtension, DigitCountByComparisons) {
    struct Case {
        int value, length;
    };
    // The values sit on both sides of the powers of ten where the count changes, and a minus sign
    // counts as a character: -5 has length 2. INT_MIN has ten digits and a sign, hence 11, and
    // needs care because its positive counterpart does not fit in an int.
    const Case cases[] = {{0, 1},           {9, 1},           {10, 2},           {-5, 2},          {99, 2},
                          {100, 3},         {9'999, 4},       {10'000, 5},       {99'999'999, 8},  {100'000'000, 9},
                          {999'999'999, 9}, {1'000'000'000, 10}, {INT_MAX, 10}, {-2'147'483'647, 11}, {INT_MIN, 11}};
    for (const Case& c : cases) EXPECT_EQ(IntExtension::GetLength(c.value), c.length) << c.value;
    EXPECT_EQ(IntExtension::GetLengthPositive(123'456), 6);
}

TEST(IntExtension, FillWritesAtTheIndexAndNeverGrowsTheArray) {
    int end = 0;
    EXPECT_EQ(Filled([](std::span<char16_t> t, int i) { return IntExtension::Fill(-120, t, i); }, 3, &end), "-120");
    EXPECT_EQ(end, 7);
    EXPECT_EQ(Filled([](std::span<char16_t> t, int i) { return IntExtension::Fill(INT_MIN, t, i); }), "-2147483648");
    EXPECT_EQ(Filled([](std::span<char16_t> t, int i) { return IntExtension::FillPositive(305, t, i); }), "305");
    std::array<char16_t, 3> small{};
    // Four digits do not fit in three positions, so the fill throws instead of writing past the
    // end.
    EXPECT_THROW(IntExtension::Fill(1234, small), std::out_of_range);
    // The positive-only fill has no sign handling and rejects a negative argument outright.
    EXPECT_THROW(IntExtension::FillPositive(-1, small), std::invalid_argument);
}

TEST(IntExtension, ToInt32WrapsAndDoesNotValidate) {
    EXPECT_EQ(IntExtension::ToInt32(""), 0);
    EXPECT_EQ(IntExtension::ToInt32("-42"), -42);
    EXPECT_EQ(IntExtension::ToInt32("007"), 7);
    EXPECT_EQ(IntExtension::ToInt32("2147483648"), INT_MIN);  // wraps
    EXPECT_EQ(IntExtension::ToInt32("1a"), 10 + ('a' - '0'));  // unchecked
    // The second argument is the position to start from, so the x is skipped and only "12" is
    // read.
    EXPECT_EQ(IntExtension::ToInt32Impl("x12", 1), 12);
    // The value 65535 must stay positive and not turn into -1 through a signed 16-bit step.
    EXPECT_EQ(IntExtension::ToIntArray({1, 65535}), (std::vector<int>{1, 65535}));
}

TEST(IntExtension, BitsAreMaskedAndFlagsShareAnyBit) {
    // The bit index is reduced to its low five bits, so 33 means bit 1 and the result is 2. In the
    // same way 34 further down means bit 2, which is the bit set in 4.
    EXPECT_EQ(IntExtension::AddBit(0, 33), 2);
    EXPECT_EQ(IntExtension::AddBit(0, 31), INT_MIN);
    EXPECT_EQ(IntExtension::RemoveBit(7, 1), 5);
    EXPECT_TRUE(IntExtension::HasBit(4, 34));
    // One shared bit is enough: 6 and 3 have only bit 1 in common, yet this is true. A caller who
    // needs every bit of a flag cannot rely on HasFlag alone.
    EXPECT_TRUE(IntExtension::HasFlag(6, 3));
    EXPECT_FALSE(IntExtension::HasFlag(4, 3));
    EXPECT_EQ(IntExtension::AddFlag(4, 3), 7);
    EXPECT_EQ(IntExtension::RemoveFlag(7, 3), 4);
    // The 64-bit version keeps six bits of the index, so 65 becomes 1, while 63 is a valid index
    // and sets the sign bit.
    EXPECT_EQ(zorv::LongExtension::AddBit(0, 65), 2);
    EXPECT_EQ(zorv::LongExtension::AddBit(0, 63), INT64_MIN);
    EXPECT_EQ(zorv::LongExtension::RemoveBit(-1, 0), -2);
    EXPECT_TRUE(zorv::LongExtension::HasBit(int64_t{1} << 40, 40));
}

class RandomBits : public test::ScriptedDraws {};

TEST_F(RandomBits, ACountedWalkRoundTheSetBits) {
    // With no set bit there is nothing to choose, so the result is -1 and no random number is used
    // up.
    EXPECT_EQ(IntExtension::RandomBit(0), -1);
    EXPECT_EQ(DrawCount(), 0u);
    struct Case {
        int bits, draw, index;
    };
    // Set bits 1, 4, 9: the draw counts that many set bits, wrapping round; 0 counts as 1.
    const Case cases[] = {{0b1000010010, 0, 1}, {0b1000010010, 1, 1}, {0b1000010010, 3, 9}, {0b1000010010, 4, 1},
                          {0b1000010010, 31, 1}, {1 << 5, 17, 5}};
    // Draw 4 visits bits 1, 4, 9 and then 1 again. Draw 31 makes ten full rounds of three and one
    // more step, so it also ends on bit 1. With a single set bit every draw ends on that bit.
    for (const Case& c : cases) {
        // Earlier bounds are cleared so that the check below sees the one draw of this case. Its
        // range is 0 to 32 however many bits are set.
        rng.clearCalls();
        QueueInts({c.draw});
        EXPECT_EQ(IntExtension::RandomBit(c.bits), c.index) << c.bits << "/" << c.draw;
        EXPECT_EQ(IntBounds(), (std::vector<std::pair<int, int>>{{0, 32}}));
    }
    rng.clearCalls();
    QueueInts({63});
    EXPECT_EQ(zorv::LongExtension::RandomBit(int64_t{1} << 40), 40);
    EXPECT_EQ(IntBounds(), (std::vector<std::pair<int, int>>{{0, 64}}));
}

TEST(IntExtension, IncrementCeilCountsRoundAndRefusesADefaultThatNeverEnds) {
    // The arguments are the value, the ceiling, the step and the value to restart from, with 1 and
    // 0 as the last two by default. Here 4 + 1 reaches the ceiling 5 and restarts at 0.
    EXPECT_EQ(IntExtension::IncrementCeil(4, 5), 0);
    EXPECT_EQ(IntExtension::IncrementCeil(3, 5), 4);
    EXPECT_EQ(IntExtension::IncrementCeil(3, 5, 4, 1), 3);  // 7 - 5 + 1
    // The sum 100 lies many times over the ceiling 3. Taking off 3 until it is below the ceiling
    // leaves 1.
    EXPECT_EQ(IntExtension::IncrementCeil(0, 3, 100, 0), 1);  // as many wraps as it takes
    EXPECT_EQ(IntExtension::IncrementCeil(INT_MAX, 1, 0, 0), 0);
    // Each wrap takes off the ceiling and adds the restart value, so a restart value equal to or
    // above the ceiling would never bring the number down. The next line is refused too, although
    // 0 + 1 needs no wrap at all, so the check does not depend on the value.
    EXPECT_THROW(IntExtension::IncrementCeil(5, 5, 1, 5), std::invalid_argument);
    EXPECT_THROW(IntExtension::IncrementCeil(0, 5, 1, 9), std::invalid_argument);
}

// ---------------------------------------------------------------- float fills

TEST(FloatExtension, ThreeDecimalsRoundedHalfToEvenWithoutTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    };
    // The value is rounded to whole thousandths first. 0.0625 is exactly 62.5 of them and goes to
    // the even 62, while 1.9996 becomes 2000 and carries into the whole part. A whole part beyond
    // the int range is held at INT_MAX, as 3e9 shows.
    const Case cases[] = {{2.0f, "2"},         {2.5f, "2.5"},     {2.05f, "2.05"},      {2.005f, "2.005"},
                          {0.0012f, "0.001"},  {-0.25f, "-0.25"}, {0.0625f, "0.062"},   {1.9996f, "2"},
                          {-1.9996f, "-2"},    {0.0004f, "0"},    {3e9f, "2147483647"},
                          {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                          {-std::numeric_limits<float>::infinity(), "-Infinity"}};
    for (const Case& c : cases)
        EXPECT_EQ(Filled([&](std::span<char16_t> t, int i) { return FloatExtension::Fill(c.value, t, i); }), c.text) << c.value;
}

TEST(FloatExtension, ThePrecisionFill) {
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    // A precision of zero or less cuts the fraction without rounding, so 3.99 gives 3. From one
    // place upward it rounds: 0.999 at two places is 100 hundredths, which carries and leaves just
    // 1.
    const Case cases[] = {{3.99, 0, "3"},        {-3.5, -2, "-3"},      {2.46, 1, "2.5"},  {1.000012, 5, "1.00001"},
                          {0.999, 2, "1"},        {2.005, 3, "2.005"},  {7.10, 2, "7.1"}, {0.123456789, 9, "0.123456789"}};
    for (const Case& c : cases)
        EXPECT_EQ(Filled([&](std::span<char16_t> t, int i) { return FloatExtension::Fill(c.value, t, i, c.precision); }),
                  c.text)
            << c.value << " at " << c.precision;
    std::array<char16_t, 32> table{};
    EXPECT_THROW(FloatExtension::Fill(1.0, table, 0, 10), std::invalid_argument);
}

TEST(FloatExtension, ToStringFastCutsTheFloatsOwnDigits) {
    struct Case {
        float value;
        double precision;
        const char* text;
    };
    // The second number is a scale, so 100 means two places, and digits beyond them are cut and
    // not rounded. The cut works on the shortest decimal text of the float: 0.7f is slightly below
    // 0.7 in binary, and cutting that value would give 0.69 instead of 0.70. A whole number gets a
    // single zero, and -0.001 keeps its sign although its visible digits are zero.
    const Case cases[] = {{0.7f, 100, "0.70"},     {1.0625f, 100, "1.06"}, {1.25f, 100, "1.25"}, {1.5f, 100, "1.50"},
                          {2.0f, 100, "2.0"},      {-3.25f, 100, "-3.25"}, {-0.001f, 100, "-0.0"}, {-0.0f, 100, "0.0"},
                          {1.06f, 10, "1.0"},      {0.1f, 1000, "0.100"},  {12345.678f, 100, "12345.67"},
                          {0.3f, 1, "0.0"},        {1.0001f, 10000, "1.0001"}};
    for (const Case& c : cases) EXPECT_EQ(FloatExtension::ToStringFast(c.value, c.precision), c.text) << c.value;
    // The scale has to be a power of ten, and 50 does not correspond to a number of places.
    EXPECT_THROW(FloatExtension::ToStringFast(1.0f, 50), std::invalid_argument);
    // The digits are put behind the point as they are, without leading zeros, so 5 reads as five
    // tenths and not as five hundredths.
    EXPECT_EQ(FloatExtension::ToDecimalStringFast(5), ".5");
    EXPECT_EQ(FloatExtension::ToDecimalStringFast(50), ".50");
    EXPECT_EQ(FloatExtension::ToDecimalStringFast(1234), ".1234");
}

// ---------------------------------------------------------------- display forms

class DisplayForms : public testing::Test {
protected:
    // The current culture is shared static state, so a culture set by one test would change the
    // texts expected by the next.
    void TearDown() override { zorv::Culture::ResetStatics(); }
    static zorv::Culture German() {
        zorv::Culture c;
        c.groupSeparator = ".";
        c.decimalSeparator = ",";
        c.currencySymbol = "\xE2\x82\xAC";
        // In these patterns n is replaced by the number and the dollar sign by the currency
        // symbol, so this one puts the symbol last, after a blank.
        c.currencyPositivePattern = "n $";
        c.currencyNegativePattern = "-n $";
        return c;
    }
};

TEST_F(DisplayForms, GroupedCoinAndCurrencyTextsFollowTheCurrentCulture) {
    using zorv::FormatExtension;
    EXPECT_EQ(FormatExtension::ToFormattedString(1234567), "1,234,567");
    // Zero gives an empty text here, while the coin form below writes "0" for it.
    EXPECT_EQ(FormatExtension::ToFormattedString(0), "");
    // The half goes up to 3, unlike the fills tested above, where a tie goes to the even
    // neighbour.
    EXPECT_EQ(FormatExtension::ToFormattedString(2.5f), "3");
    // Text that is not a number comes back unchanged instead of raising an error.
    EXPECT_EQ(FormatExtension::ToFormattedString("12a"), "12a");
    EXPECT_EQ(FormatExtension::ToCoinFormattedString(0), "0");
    EXPECT_EQ(FormatExtension::ToCoinFormattedString(0.0f), "0");
    EXPECT_EQ(FormatExtension::ToCoinFormattedString("0"), "0");
    EXPECT_EQ(FormatExtension::ToCoinFormattedString(1500), "1,500");
    // The literal is split after the symbol because a hex escape takes in every hex digit that
    // follows and would swallow the 1.
    EXPECT_EQ(FormatExtension::ToCurrencyFormattedString(1234), "\xC2\xA4" "1,234.00");
    EXPECT_EQ(FormatExtension::ToCurrencyFormattedString(-2.5f), "(\xC2\xA4" "2.50)");

    zorv::Culture::SetCurrent(German());
    EXPECT_EQ(FormatExtension::ToFormattedString(1234567), "1.234.567");
    EXPECT_EQ(FormatExtension::ToCurrencyFormattedString(1234.5f), "1.234,50 \xE2\x82\xAC");
    EXPECT_EQ(FormatExtension::ToCurrencyFormattedString(-3), "-3,00 \xE2\x82\xAC");
}

TEST_F(DisplayForms, ToFixedDecimalPadsOrRoundsToThePlaces) {
    using zorv::FormatExtension;
    EXPECT_EQ(FormatExtension::ToFixedDecimal(3.14159f, 2), "3.14");
    EXPECT_EQ(FormatExtension::ToFixedDecimal(2.5f, 0), "3");
    // For integers the places are a minimum number of digits, filled with leading zeros. The sign
    // is not counted, so -7 becomes -007.
    EXPECT_EQ(FormatExtension::ToFixedDecimal(7, 3), "007");
    EXPECT_EQ(FormatExtension::ToFixedDecimal(-7, 3), "-007");
    EXPECT_EQ(FormatExtension::ToFixedDecimal("abc", 5), "abc");
    EXPECT_THROW(FormatExtension::ToFixedDecimal(1, -1), std::invalid_argument);
}

}  // namespace
