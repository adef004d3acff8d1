#pragma once
// Text operations: searching, cutting and replacing in texts and in lists of lines, word wrapping, case
// changes, identifier cleaning, a hash that is the same in every run, random texts, an indent cache and a
// cache of formatted numbers. Texts are UTF-8; lengths, positions and case work on their 16-bit code units.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorv {

class StringExtension {
public:
    static constexpr std::string_view WindowNewLine = "\r\n";
    static constexpr std::string_view UnixNewLine = "\n";
    // The 64 Base64 characters and '=': 65 in all.
    static constexpr std::string_view BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

    // The key of the format cache: equal when number and format text are; its hash is fixed when made.
    struct Index {
        int number = 0;
        std::string format;
        int hashCode = 0;

        Index(int number, std::string format);
        std::string GetString() const;
        bool operator==(const Index& other) const { return number == other.number && format == other.format; }
    };
    struct IndexComparer {
        bool Equals(const Index& x, const Index& y) const { return x == y; }
        int GetHashCode(const Index& obj) const { return obj.hashCode; }
        bool operator()(const Index& x, const Index& y) const { return Equals(x, y); }
        size_t operator()(const Index& obj) const { return static_cast<size_t>(static_cast<uint32_t>(GetHashCode(obj))); }
    };

    // The level the indenting appends use.
    inline static int Indent = 0;
    static std::unordered_map<int, std::string>& IndentStringCache();
    static std::unordered_map<Index, std::string, IndexComparer, IndexComparer>& stringTable();

    // 4 spaces a level (empty for 0 or less), built once per level and then the same stored text.
    static const std::string& GetIndent(int indentLevel);

    static std::string IfNull(std::string_view input, std::string_view ifnull);
    static std::string IfNull(const std::string* input, std::string_view ifnull);

    // The pieces between each left marker and the next right marker after it; with includePatterns the
    // markers too. An unclosed left marker ends the list.
    static std::vector<std::string> Matches(std::string_view input, std::string_view leftMatch, std::string_view rightMatch,
                                            bool includePatterns = false);
    static std::string ReplaceFirst(std::string_view input, std::string_view search, std::string_view replace);
    static std::vector<uint8_t> ToUTF8Bytes(std::string_view s);
    static int Count(std::string_view s, char16_t c);

    // Unchanged when every line is shorter than lineLength; otherwise the words re-flowed into lines of at
    // most lineLength with "\n" between them (a first word that does not fit starts with a line break).
    static std::string Wrap(std::string_view input, int lineLength, std::string_view newLineSeparator = "\n");

    static void ReplaceWithLine(std::vector<std::string>& lines, std::string_view searched, std::string_view newValue,
                                bool findAll = false);
    // Before the last line from the third on that contains searchedElement, the pieces of insertElement
    // between its line feeds. The first two lines are never matched.
    static void InsertBefore(std::vector<std::string>& lines, std::string_view searchedElement,
                             std::string_view insertElement);
    // The lines from the start line through the end line. An end line before the start line removes nothing.
    static void RemoveBetween(std::vector<std::string>& lines, std::string_view start, std::string_view end);
    // An empty removeElement is the argument error.
    static void RemoveFromLine(std::vector<std::string>& lines, std::string_view removeElement, bool findAll = false);

    // Drawn from BASE64 on engine::Random; not for secrets.
    static std::string GenerateBase64(int length);
    // Code units below U+D7FF from a generator of its own seeded from the clock; not for secrets.
    static std::string GenerateUnicode(int length);

    static bool ContainsIgnore(std::string_view input, std::string_view searched);
    // True for no searched texts; otherwise false for an empty input or at the first text missing.
    static bool ContainsAll(std::string_view input, bool ignoreCase, const std::vector<std::string>& searchedStrings);
    static bool ContainsAll(std::string_view input, const std::vector<std::string>& searchedStrings = {});
    // False for an empty input or no searched texts; otherwise whether one of them occurs.
    static bool ContainsAny(std::string_view input, bool ignoreCase, const std::vector<std::string>& searchedStrings);

    static int WordCount(std::string_view input);
    // "PlayerHP" -> "Player HP": a space before an inner capital that follows a non-capital; the last
    // character is never split off.
    static std::string AddSpacesToColumnName(std::string_view columnCaption);
    static std::string Remove(std::string_view input, std::string_view removeme);
    static bool StartsWithFast(std::string_view input, std::string_view end);
    static bool EndsWithFast(std::string_view input, std::string_view end);
    // "3d-model" -> "_3d_model".
    static std::string ToCodeIdentifier(std::string_view input);
    // After the first left delimiter, up to the first right one; a missing delimiter, or a right one before the
    // end of the left one, is the index error.
    static std::string Between(std::string_view input, std::string_view leftDelimiter, std::string_view rightDelimiter);
    // An empty input is the argument error.
    static std::string ToLowerFirstChar(std::string_view input);
    static std::string ToUpperFirstChar(std::string_view input);
    // "myVariableName" -> "MY_VARIABLE_NAME".
    static std::string ToUpperSeparated(std::string_view original, std::string_view separationCharacter = "_");

    // The same in every run: two 33-multiply lanes over the even and odd code units.
    static int GetStableHashCode(std::string_view str);

    // The number through the composite format (invariant), cached by number and format for the run.
    static std::string Format(std::string_view format, int number);

    // Tests: empty caches and indent level 0.
    static void ResetStatics();
};

}  // namespace zorv
