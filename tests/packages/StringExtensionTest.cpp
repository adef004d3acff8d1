// String and string-builder extensions, and the composite-format interpreter they share: the edge cases of
// searching, wrapping and line edits, the stable hash against independently computed constants, the caches,
// and each format the interpreter knows in two cultures.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptedDraws.h"
#include "packages/core/CompositeFormat.h"
#include "packages/core/Culture.h"
#include "packages/core/StringBuilderExtension.h"
#include "packages/core/StringExtension.h"
#include "packages/core/Utf16Text.h"

using zorv::CompositeFormat;
using zorv::StringExtension;
using Lines = std::vector<std::string>;

namespace {

// The extension keeps its indent level and its caches in statics, so they are reset on both sides
// of a test. Without that, the cache-size checks and the indent checks would depend on test order.
class StringExtensionTest : public testing::Test {
protected:
    void SetUp() override { StringExtension::ResetStatics(); }
    void TearDown() override {
        StringExtension::ResetStatics();
        // The current culture is static as well and one test replaces it, so it is put back here
        // for whatever test runs next.
        zorv::Culture::ResetStatics();
    }
};

// ---------------------------------------------------------------- the interpreter

TEST_F(StringExtensionTest, TheInterpreterFillsPlaceholdersAndKnowsItsNumberFormats) {
    struct Case {
        const char* format;
        std::vector<zorv::FormatArg> args;
        const char* text;
    };
    // In "{{{0}}}" the doubled braces are literal ones around a placeholder. F0 rounds the tie 2.5
    // away from zero to 3. A # position prints no digit for zero, so ###,### turns 0 into an empty
    // text. A positive width pads on the left and a negative one on the right: 42 in 5 gives three
    // leading spaces, "ab" in -4 two trailing ones. A null argument prints nothing.
    const Case cases[] = {
        {"{0} and {0}", {"x"}, "x and x"},
        {"{1}{0}", {"a", "b"}, "ba"},
        {"{{{0}}}", {7}, "{7}"},
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:D}", {1234}, "1234"},
        {"{0:F2}", {2.345}, "2.35"},  // the double nearest 2.345 lies just above it
        {"{0:F0}", {2.5f}, "3"},
        {"{0:F}", {1}, "1.00"},
        {"{0:0.##}", {3.14159}, "3.14"},
        {"{0:0.##}", {2}, "2"},
        {"{0:###,###}", {1234567}, "1,234,567"},
        {"{0:###,###}", {0}, ""},
        {"{0:C2}", {1234.5}, "\xC2\xA4" "1,234.50"},
        {"{0,5}|{1,-4}|", {42, "ab"}, "   42|ab  |"},
        {"{0:D3}", {"text"}, "text"},  // number formats leave text alone
        {"{0}", {true}, "True"},
        {"{0}", {0.5f}, "0.5"},
        {"[{0}]", {nullptr}, "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.text) << c.format;
}

TEST_F(StringExtensionTest, TheCultureSetsSeparatorsAndTheCurrencyForm) {
    // Starts from the default culture and changes what differs, so group and decimal separators
    // are swapped and the symbol moves behind the number.
    zorv::Culture german;
    german.groupSeparator = ".";
    german.decimalSeparator = ",";
    german.currencySymbol = "\xE2\x82\xAC";
    // In the patterns n stands for the formatted number and $ for the currency symbol; the other
    // characters, here a space and a minus sign, are copied.
    german.currencyPositivePattern = "n $";
    german.currencyNegativePattern = "-n $";
    EXPECT_EQ(CompositeFormat::Format(german, "{0:C2}", {1234.5}), "1.234,50 \xE2\x82\xAC");
    // The sign comes from the negative pattern while the number is formatted from its absolute
    // value, giving -0,50 and not a second minus.
    EXPECT_EQ(CompositeFormat::Format(german, "{0:C2}", {-0.5}), "-0,50 \xE2\x82\xAC");
    // The comma in the format string is the grouping mark of the format language. It is written
    // out as the culture's own separator, here a dot.
    EXPECT_EQ(CompositeFormat::Format(german, "{0:###,###}", {1234567}), "1.234.567");
    EXPECT_EQ(CompositeFormat::Format(german, "{0:0.##}", {3.14159}), "3,14");
    EXPECT_EQ(CompositeFormat::Format(german, "{0}", {0.5f}), "0,5");
    // D only pads with zeros and does not group, so the culture makes no difference.
    EXPECT_EQ(CompositeFormat::Format(german, "{0:D3}", {7}), "007");
    // The default is the invariant culture whatever the current one is.
    zorv::Culture::SetCurrent(german);
    EXPECT_EQ(CompositeFormat::Format("{0:C2}", {1234.5}), "\xC2\xA4" "1,234.50");
}

TEST_F(StringExtensionTest, AnUnknownFormatOrABrokenPlaceholderIsTheArgumentError) {
    // The list mixes unknown formats (X4, N2, D3x), an index past the single argument, an unclosed
    // placeholder, a name in place of an index, and a lone closing brace.
    const char* broken[] = {"{0:X4}", "{0:N2}", "{0:D3x}", "{1}", "{0", "{x}", "a}b", "{0:D3}"};
    for (const char* format : broken) {
        // D3 is a valid format, so it fails only because of its argument: it is paired with the
        // fraction 2.5 while the others get the integer 5.
        const std::vector<zorv::FormatArg> args = std::string(format) == "{0:D3}" ? std::vector<zorv::FormatArg>{2.5}
                                                                                 : std::vector<zorv::FormatArg>{5};
        EXPECT_THROW(CompositeFormat::Format(format, args), std::invalid_argument) << format;
    }
}

// ---------------------------------------------------------------- caches

TEST_F(StringExtensionTest, TheIndentAndFormatCachesHandOutTheStoredText) {
    // One level is four spaces, so level 2 gives eight.
    EXPECT_EQ(StringExtension::GetIndent(2), "        ");
    // Equal addresses show that a reference to the cached text is returned and not a fresh copy.
    EXPECT_EQ(&StringExtension::GetIndent(2), &StringExtension::GetIndent(2));
    // Levels of zero and below give an empty text instead of an error.
    EXPECT_EQ(StringExtension::GetIndent(-1), "");
    EXPECT_EQ(StringExtension::GetIndent(0), "");

    EXPECT_EQ(StringExtension::Format("{0:D3}", 7), "007");
    // The table was emptied in SetUp, so the one entry comes from the call above. The repeat must
    // leave the size unchanged.
    EXPECT_EQ(StringExtension::stringTable().size(), 1u);
    EXPECT_EQ(StringExtension::Format("{0:D3}", 7), "007");
    EXPECT_EQ(StringExtension::stringTable().size(), 1u);  // served from the cache
    EXPECT_EQ(StringExtension::Format("{0:D4}", 7), "0007");
    // A cache key is the argument together with the format. Keys built apart from equal parts must
    // have equal hashes and compare equal, or a lookup would miss.
    const StringExtension::Index a(7, "{0}"), b(7, "{0}"), c(8, "{0}");
    EXPECT_EQ(a.hashCode, b.hashCode);
    EXPECT_TRUE(StringExtension::IndexComparer().Equals(a, b));
    // The format is the same and just the argument differs, so comparing formats alone would
    // return the wrong text.
    EXPECT_FALSE(StringExtension::IndexComparer().Equals(a, c));
}

// ---------------------------------------------------------------- hash

TEST_F(StringExtensionTest, TheStableHashOfCodeUnitsMatchesIndependentlyComputedConstants) {
    struct Case {
        const char* text;
        int hash;
    };
    // The hash runs over UTF-16 units and not UTF-8 bytes, so the last text counts as three units
    // although it has five bytes. Results are signed 32-bit values and may be negative. Even the
    // empty text has a non-zero hash. Changing any constant here means that hashes stored
    // elsewhere would no longer match.
    const Case cases[] = {{"", 757'602'046},
                          {"a", -842'352'707},
                          {"Hello, World", 1'062'256'530},
                          {"h\xC3\xA9llo \xE2\x82\xAC", 826'770'978},     // two-byte and three-byte UTF-8
                          {"a\xF0\x9F\x98\x80", -496'077'508}};           // a surrogate pair counts as two units
    for (const Case& c : cases) EXPECT_EQ(StringExtension::GetStableHashCode(c.text), c.hash) << c.text;
}

// ---------------------------------------------------------------- searching and cutting

TEST_F(StringExtensionTest, MatchesReplacementsAndBetween) {
    EXPECT_EQ(StringExtension::Matches("a[b]c[d]", "[", "]"), (Lines{"b", "d"}));
    // The flag keeps the delimiters in the results.
    EXPECT_EQ(StringExtension::Matches("a[b]c[d]", "[", "]", true), (Lines{"[b]", "[d]"}));
    // The last bracket is never closed, so it yields no match; the complete match before it is
    // still returned.
    EXPECT_EQ(StringExtension::Matches("a[b]c[d", "[", "]"), (Lines{"b"}));
    EXPECT_EQ(StringExtension::ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(StringExtension::ReplaceFirst("abc", "x", "+"), "abc");
    // Remove takes out the first occurrence and leaves the second dash in place.
    EXPECT_EQ(StringExtension::Remove("a-b-c", "-"), "ab-c");
    EXPECT_EQ(StringExtension::Between("key=<value>;", "<", ">"), "value");
    // The end marker is at index 1 and the start marker at 3, so no text lies between them in
    // order. This is an error and not an empty result.
    EXPECT_THROW(StringExtension::Between("a>b<c", "<", ">"), std::out_of_range);
    EXPECT_THROW(StringExtension::Between("abc", "<", ">"), std::out_of_range);
    // An empty text is replaced just like a null pointer, so callers can't use IfNull to keep a
    // deliberate empty value.
    EXPECT_EQ(StringExtension::IfNull("", "fallback"), "fallback");
    EXPECT_EQ(StringExtension::IfNull(static_cast<const std::string*>(nullptr), "fallback"), "fallback");
    EXPECT_EQ(StringExtension::IfNull("x", "fallback"), "x");
    EXPECT_EQ(StringExtension::Count("banana", u'a'), 3);
    EXPECT_EQ(StringExtension::ToUTF8Bytes("\xC3\xA9"), (std::vector<uint8_t>{0xC3, 0xA9}));
}

TEST_F(StringExtensionTest, WrapReflowsOnlyWhenALineIsTooLong) {
    // "aaa bbb" is 7 characters; adding a space and "ccc" would make 11, over the limit of 10, so
    // the break falls there.
    EXPECT_EQ(StringExtension::Wrap("aaa bbb ccc ddd", 10), "aaa bbb\nccc ddd");
    // Both lines fit, so the text comes back unchanged with its own line break.
    EXPECT_EQ(StringExtension::Wrap("short\nlines", 10), "short\nlines");
    // A word longer than the width is not cut. It gets a line of its own, which may exceed the
    // limit.
    EXPECT_EQ(StringExtension::Wrap("a verylongword b", 5), "a\nverylongword\nb");
    // The break is written before a word that does not fit even when nothing precedes it, hence
    // the leading empty line.
    EXPECT_EQ(StringExtension::Wrap("toolong", 5), "\ntoolong");  // a first word that does not fit
    // The third argument is the separator of the input lines. "cc dd ee" is 8 long and over 6, so
    // the text is reflowed, and the output is joined with a newline in place of the bar.
    EXPECT_EQ(StringExtension::Wrap("aa bb|cc dd ee", 6, "|"), "aa bb\ncc dd\nee");
}

TEST_F(StringExtensionTest, LineListEdits) {
    Lines lines{"x", "BEGIN", "y", "END", "z"};
    // The marker lines go too, not just what lies between them.
    StringExtension::RemoveBetween(lines, "BEGIN", "END");
    EXPECT_EQ(lines, (Lines{"x", "z"}));
    Lines backwards{"x", "END", "y", "BEGIN", "z"};
    StringExtension::RemoveBetween(backwards, "BEGIN", "END");
    EXPECT_EQ(backwards, (Lines{"x", "END", "y", "BEGIN", "z"}));  // the range would run backwards

    // These cases pin down that a match at index 1 gets no insertion, whether it is the last line
    // or another follows.
    Lines two{"a", "match"};
    StringExtension::InsertBefore(two, "match", "new");
    EXPECT_EQ(two, (Lines{"a", "match"}));
    Lines secondOnly{"a", "match", "c"};
    StringExtension::InsertBefore(secondOnly, "match", "new");
    EXPECT_EQ(secondOnly, (Lines{"a", "match", "c"}));
    Lines many{"a", "b", "match", "d", "match"};
    // Of the matches at 2 and 4, the one at 4 receives the insertion. The inserted text is split
    // at its line break and becomes two entries, so the list grows by 2.
    StringExtension::InsertBefore(many, "match", "n1\nn2");
    EXPECT_EQ(many, (Lines{"a", "b", "match", "d", "n1", "n2", "match"}));

    Lines replaced{"one x", "two x", "three"};
    // The whole line is replaced, not just the part found, and without the flag the work stops
    // after the first line that contains the text.
    StringExtension::ReplaceWithLine(replaced, "x", "X");
    EXPECT_EQ(replaced, (Lines{"X", "two x", "three"}));
    // The search is case-sensitive, so the "X" written by the first call is not matched again and
    // only "two x" changes.
    StringExtension::ReplaceWithLine(replaced, "x", "Y", true);
    EXPECT_EQ(replaced, (Lines{"X", "Y", "three"}));
    Lines removed{"a-b-c", "d-e"};
    // Within the chosen line every dash goes, but without the flag later lines are left alone, so
    // "d-e" survives until the next call.
    StringExtension::RemoveFromLine(removed, "-");
    EXPECT_EQ(removed, (Lines{"abc", "d-e"}));
    StringExtension::RemoveFromLine(removed, "-", true);
    EXPECT_EQ(removed, (Lines{"abc", "de"}));
    // An empty search text is refused as an argument error.
    EXPECT_THROW(StringExtension::RemoveFromLine(removed, ""), std::invalid_argument);
}

TEST_F(StringExtensionTest, CaseIdentifiersAndWords) {
    // A leading digit gets an underscore in front, and a character not allowed in an identifier
    // becomes one.
    EXPECT_EQ(StringExtension::ToCodeIdentifier("3d-model"), "_3d_model");
    // The accented letter takes two bytes in UTF-8 but gives one underscore, so replacement works
    // on characters and not on bytes.
    EXPECT_EQ(StringExtension::ToCodeIdentifier("\xC3\xA9t\xC3\xA9"), "_t_");
    EXPECT_EQ(StringExtension::ToCodeIdentifier(""), "");
    EXPECT_EQ(StringExtension::ToUpperSeparated("myVar", "-"), "MY-VAR");
    EXPECT_EQ(StringExtension::ToUpperSeparated("myVariableName"), "MY_VARIABLE_NAME");
    // A digit after a letter starts a new part, just as a capital does.
    EXPECT_EQ(StringExtension::ToUpperSeparated("abc1"), "ABC_1");
    // In these cases the closing capital gets no space before it: neither the P of "HP" nor the X
    // of "LevelX" is split off.
    EXPECT_EQ(StringExtension::AddSpacesToColumnName("PlayerHP"), "Player HP");
    EXPECT_EQ(StringExtension::AddSpacesToColumnName("PlayerLevelX"), "Player LevelX");
    EXPECT_EQ(StringExtension::AddSpacesToColumnName("A"), "A");
    EXPECT_EQ(StringExtension::ToLowerFirstChar("Name"), "name");
    // The first character is two bytes long and is raised as a whole; the same letter at the end
    // stays as it was.
    EXPECT_EQ(StringExtension::ToUpperFirstChar("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    EXPECT_THROW(StringExtension::ToLowerFirstChar(""), std::invalid_argument);
    // Leading, trailing and repeated spaces don't count as words.
    EXPECT_EQ(StringExtension::WordCount("  two  words "), 2);
    EXPECT_TRUE(StringExtension::StartsWithFast("abc", ""));
    // The suffix is longer than the text, so the answer has to be false without reading before its
    // start.
    EXPECT_FALSE(StringExtension::EndsWithFast("bc", "abc"));
    EXPECT_TRUE(StringExtension::EndsWithFast("abc", "bc"));
}

TEST_F(StringExtensionTest, ContainsForms) {
    EXPECT_TRUE(StringExtension::ContainsIgnore("Hello World", "WORLD"));
    // Ignoring case also covers letters outside ASCII.
    EXPECT_TRUE(StringExtension::ContainsIgnore("\xC3\x89T\xC3\x89", "\xC3\xA9t"));
    // With nothing to look for, ContainsAll is true even on an empty text, while ContainsAny
    // further down is false for an empty list.
    EXPECT_TRUE(StringExtension::ContainsAll(""));
    EXPECT_FALSE(StringExtension::ContainsAll("", {"a"}));
    EXPECT_TRUE(StringExtension::ContainsAll("abc", {"a", "c"}));
    EXPECT_FALSE(StringExtension::ContainsAll("abc", {"a", "C"}));
    // The bool asks for a comparison that ignores case, so "C" is now found, unlike in the line
    // above.
    EXPECT_TRUE(StringExtension::ContainsAll("abc", true, {"a", "C"}));
    EXPECT_FALSE(StringExtension::ContainsAny("", true, {"a"}));
    EXPECT_FALSE(StringExtension::ContainsAny("abc", false, {}));
    EXPECT_TRUE(StringExtension::ContainsAny("abc", false, {"x", "b"}));
}

class RandomTexts : public test::ScriptedDraws {};

TEST_F(RandomTexts, Base64DrawsAmongSixtyFiveAndUnicodeStaysBelowTheSurrogates) {
    // The draw is an index into the 65 characters: 0 is A, 25 is Z and 64 is the padding sign,
    // which can therefore turn up anywhere in the text.
    QueueInts({0, 25, 64});
    EXPECT_EQ(StringExtension::GenerateBase64(3), "AZ=");
    EXPECT_EQ(IntBounds(), (std::vector<std::pair<int, int>>(3, {0, 65})));
    // The three recorded draws are dropped so that the count at the end covers GenerateUnicode
    // alone.
    rng.clearCalls();
    // The length is given in UTF-16 units, so the UTF-8 result is converted back before counting;
    // its byte length would be larger for characters beyond ASCII.
    const std::u16string units = zorv::text::ToUtf16(StringExtension::GenerateUnicode(200));
    EXPECT_EQ(units.size(), 200u);
    // Surrogates begin at 0xD800, so a unit below this bound is a complete character and survives
    // the conversion to UTF-8 and back.
    for (char16_t u : units) EXPECT_LT(u, 0xD7FF);
    EXPECT_EQ(DrawCount(), 0u);  // its own generator, not the shared source
}

// ---------------------------------------------------------------- the builder appends

TEST_F(StringExtensionTest, LineAppendsWriteTheirLineEndAndOnlyTheIndentFormsIndent) {
    using zorv::StringBuilderExtension;
    std::string sb;
    // The Unix form ends with \n and the Windows form with \r\n, whatever platform the test runs
    // on. Without a text, just the line end is added.
    StringBuilderExtension::AppendLineUnix(sb, "a");
    StringBuilderExtension::AppendLineUnix(sb);
    StringBuilderExtension::AppendLineWindows(sb, "b");
    EXPECT_EQ(sb, "a\n\nb\r\n");

    // Indent returns a reference to the level that StringExtension owns, so setting it here
    // changes both. TearDown resets it.
    StringBuilderExtension::Indent() = 1;
    EXPECT_EQ(StringExtension::Indent, 1);
    sb.clear();
    // No indent is written although the level is 1, because the name lacks the Indent prefix. The
    // call also covers five arguments.
    StringBuilderExtension::AppendLineWindowsFormat(sb, "{0}{1}{2}{3}{4}", 1, 2, 3, 4, 5);
    // With six arguments, {5} is the last one, "f"; the ones in between are passed but not used by
    // the format.
    StringBuilderExtension::IndentAppendLineWindowsFormat(sb, "{0}-{5}", "a", 2, 3, 4, 5, "f");
    StringBuilderExtension::IndentAppendLineUnixFormat(sb, "{0:D2}", 7);
    StringBuilderExtension::AppendLineUnixFormat(sb, "{0}", "u");
    StringBuilderExtension::IndentAppendLine(sb, "l");
    StringBuilderExtension::IndentAppendLineUnix(sb, "x");
    StringBuilderExtension::IndentAppendLineWindows(sb, "w");
    // This form writes the indent and the text but no line end, which is why the expected text
    // stops right after "end".
    StringBuilderExtension::IndentAppend(sb, "end");
    EXPECT_EQ(sb, "12345\r\n    a-f\r\n    07\nu\n    l\n    x\n    w\r\n    end");
}

}  // namespace
