/*
 * Searches, cuts, replaces, re-flows and hashes texts, and edits lists of lines in place. Plain
 * matching works on UTF-8 bytes, while case changes, lengths and per-character tests first turn
 * the text into 16-bit code units. The helpers Has, HasIgnoringCase, Split and ReplaceAll do the
 * work behind many of the public methods, so a change in how they treat empty text reaches all of
 * these. Two maps, one of indent strings and one of formatted numbers, fill on demand and keep
 * their entries until ResetStatics.
 */
#include "packages/core/StringExtension.h"

#include <chrono>
#include <functional>
#include <stdexcept>

#include "engine/core/Random.h"
#include "packages/core/ArrayUtilityZorv.h"
#include "packages/core/CompositeFormat.h"
#include "packages/core/Utf16Text.h"

namespace zorv {

namespace {

// An empty part is found at position 0, so it counts as contained in any text, even an empty one.
bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::u16string Lower(std::string_view s) {
    std::u16string units = text::ToUtf16(s);
    for (char16_t& u : units) u = text::ToLowerInvariant(u);
    return units;
}

// Both texts are lowered into new strings on every call, so a list of searched texts lowers the
// same input once per entry tried.
bool HasIgnoringCase(std::string_view s, std::string_view part) {
    return Lower(s).find(Lower(part)) != std::u16string::npos;
}

// Gives one piece more than there are separators, empty pieces included: "a  b" cut at a space
// gives "a", "" and "b". The result therefore has at least one piece, even for an empty text.
std::vector<std::string> Split(std::string_view s, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at the same position again and again without moving on, so
    // the whole text comes back as the one piece.
    if (separator.empty()) {
        pieces.emplace_back(s);
        return pieces;
    }
    size_t from = 0;
    while (true) {
        const size_t at = s.find(separator, from);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(s.substr(from, at - from));
        from = at + separator.size();
    }
    pieces.emplace_back(s.substr(from));
    return pieces;
}

// Precondition: from is not empty, or the loop would never advance; Wrap and RemoveFromLine check
// this before they call. Inserted text is not searched again, and matches do not overlap: "aaa"
// with "aa" replaced by "b" gives "ba".
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    size_t at = 0;
    while (true) {
        const size_t next = s.find(from, at);
        if (next == std::string_view::npos) break;
        out.append(s.substr(at, next - at));
        out.append(to);
        at = next + from.size();
    }
    out.append(s.substr(at));
    return out;
}

// Only a unit that has a different lower-case form counts, so digits and punctuation are not
// capitals here. ToUpperSeparated uses another test, under which they are.
bool IsUpperLetter(char16_t c) { return text::ToLowerInvariant(c) != c; }

}  // namespace

// ---------------------------------------------------------------- caches

StringExtension::Index::Index(int number_, std::string format_) : number(number_), format(std::move(format_)) {
    // Reads the member, since format_ has already been moved from. The hash differs between
    // library implementations, so it must stay inside this process; GetStableHashCode is the one
    // to store.
    const int formatHash = static_cast<int>(static_cast<uint32_t>(std::hash<std::string>()(format)));
    // Multiplied as unsigned because signed overflow is undefined. Number 0 gives hash 0 for every
    // format; such keys share a bucket and are told apart by operator==.
    hashCode = static_cast<int>(static_cast<uint32_t>(number) * static_cast<uint32_t>(formatHash));
}

std::string StringExtension::Index::GetString() const { return CompositeFormat::Format(format, {number}); }

std::unordered_map<int, std::string>& StringExtension::IndentStringCache() {
    static std::unordered_map<int, std::string> cache;
    return cache;
}

std::unordered_map<StringExtension::Index, std::string, StringExtension::IndexComparer, StringExtension::IndexComparer>&
StringExtension::stringTable() {
    static std::unordered_map<Index, std::string, IndexComparer, IndexComparer> table;
    return table;
}

// Clearing the indent cache destroys the strings that GetIndent returned by reference, so no such
// reference may be used after this call.
void StringExtension::ResetStatics() {
    IndentStringCache().clear();
    stringTable().clear();
    Indent = 0;
}

const std::string& StringExtension::GetIndent(int indentLevel) {
    // Negative levels share the entry of level 0, the empty string.
    const int level = indentLevel < 0 ? 0 : indentLevel;
    auto& cache = IndentStringCache();
    auto it = cache.find(level);
    // Level 3 stores 12 spaces. The map keeps its elements in place when it grows, so references
    // returned earlier stay valid as new levels are added.
    if (it == cache.end()) it = cache.emplace(level, std::string(static_cast<size_t>(level) * 4, ' ')).first;
    return it->second;
}

// The key is built before the lookup, so even a hit copies and hashes the format text. The table
// has no size limit: it gains one entry for each different pair of number and format.
std::string StringExtension::Format(std::string_view format, int number) {
    auto& table = stringTable();
    Index key(number, std::string(format));
    if (auto it = table.find(key); it != table.end()) return it->second;
    // Made before the key is moved into the table; if formatting throws, nothing is stored.
    std::string text = key.GetString();
    table.emplace(std::move(key), text);
    return text;
}

// ---------------------------------------------------------------- searching and cutting

std::string StringExtension::IfNull(std::string_view input, std::string_view ifnull) {
    // An empty input is treated like a missing one.
    return std::string(input.empty() ? ifnull : input);
}
std::string StringExtension::IfNull(const std::string* input, std::string_view ifnull) {
    return input ? IfNull(std::string_view(*input), ifnull) : std::string(ifnull);
}

// Walks from match to match, each search starting after the last right marker: "a[b]c[d]" with "["
// and "]" gives "b" and "d", or "[b]" and "[d]" with includePatterns. Left markers inside a piece
// are not treated specially, so "[[a]" gives "[a".
std::vector<std::string> StringExtension::Matches(std::string_view input, std::string_view leftMatch,
                                                  std::string_view rightMatch, bool includePatterns) {
    std::vector<std::string> found;
    size_t at = 0;
    while (true) {
        const size_t left = input.find(leftMatch, at);
        if (left == std::string_view::npos) break;
        const size_t inner = left + leftMatch.size();
        // Searching from the end of the left marker lets both markers be the same text: "|a|" cut
        // by "|" gives "a".
        const size_t right = input.find(rightMatch, inner);
        if (right == std::string_view::npos) break;
        if (includePatterns) found.emplace_back(input.substr(left, right + rightMatch.size() - left));
        else found.emplace_back(input.substr(inner, right - inner));
        at = right + rightMatch.size();
        if (leftMatch.empty() && rightMatch.empty()) ++at;  // two empty markers would not move on
        if (at > input.size()) break;
    }
    return found;
}

// An empty search matches at position 0, so replace is then put in front of the input.
std::string StringExtension::ReplaceFirst(std::string_view input, std::string_view search, std::string_view replace) {
    const size_t at = input.find(search);
    if (at == std::string_view::npos) return std::string(input);
    std::string out(input.substr(0, at));
    out.append(replace);
    out.append(input.substr(at + search.size()));
    return out;
}

std::vector<uint8_t> StringExtension::ToUTF8Bytes(std::string_view s) {
    // Round-tripped through the code units so malformed input comes out as valid UTF-8, as an encoder gives.
    const std::string valid = text::ToUtf8(text::ToUtf16(s));
    return std::vector<uint8_t>(valid.begin(), valid.end());
}

int StringExtension::Count(std::string_view s, char16_t c) {
    int n = 0;
    text::DecodeUtf8(s, [&](char16_t u) { n += u == c; });
    return n;
}

std::string StringExtension::Wrap(std::string_view input, int lineLength, std::string_view newLineSeparator) {
    const std::vector<std::string> lines = Split(input, newLineSeparator);
    // The test is strict: one line of exactly lineLength units is enough to have the whole text
    // re-flowed.
    if (ArrayUtilityZorv::All(lines, [lineLength](const std::string& line) { return text::Utf16Length(line) < lineLength; }))
        return std::string(input);
    // Existing line breaks become spaces, so the old line structure is lost once re-flowing
    // starts. An empty separator is kept away from ReplaceAll, which could not end with it.
    const std::string flat = newLineSeparator.empty() ? std::string(input) : ReplaceAll(input, newLineSeparator, " ");
    std::string out;
    int c = 0;
    for (const std::string& word : Split(flat, " ")) {
        const int n = text::Utf16Length(word);
        // The extra 1 stands for the joining space and is counted at the start of a line too. With
        // lineLength 10 and c at 5, a word of 4 units fits (10) and one of 5 moves down (11).
        // Words are never cut, so a longer one stands whole on its own line. The sum is widened so
        // that a large c cannot overflow.
        if (static_cast<long long>(c) + n + 1 > lineLength) {
            out += UnixNewLine;
            out += word;
            c = n;
        } else {
            // No space is added at the start of a line. Within a line the empty piece between two
            // spaces still adds one, so double spaces survive there.
            if (c != 0) {
                out += ' ';
                ++c;
            }
            out += word;
            c += n;
        }
    }
    return out;
}

// ---------------------------------------------------------------- lists of lines

void StringExtension::ReplaceWithLine(std::vector<std::string>& lines, std::string_view searched,
                                      std::string_view newValue, bool findAll) {
    // The whole line is replaced, not just the part that matched.
    for (std::string& line : lines)
        if (Has(line, searched)) {
            line = std::string(newValue);
            if (!findAll) return;
        }
}

void StringExtension::InsertBefore(std::vector<std::string>& lines, std::string_view searchedElement,
                                   std::string_view insertElement) {
    // Besides keeping the first two lines out of the search, this stops size() - 1 from wrapping
    // round on an empty list. The loop below ends at index 1, so its unsigned counter never passes
    // zero.
    if (lines.size() < 3) return;
    for (size_t i = lines.size() - 1; i >= 2; --i) {
        if (!Has(lines[i], searchedElement)) continue;
        const std::vector<std::string> pieces = Split(insertElement, "\n");
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
        return;
    }
}

void StringExtension::RemoveBetween(std::vector<std::string>& lines, std::string_view start, std::string_view end) {
    long long startLine = -1, endLine = -1;
    // Runs until both lines are known, and a later match overwrites an earlier one while the other
    // is still open: for start, x, start, end the range begins at the second start. A line
    // containing both texts counts as the start only.
    for (size_t i = 0; i < lines.size() && (startLine < 0 || endLine < 0); ++i) {
        if (Has(lines[i], start)) startLine = static_cast<long long>(i);
        else if (Has(lines[i], end)) endLine = static_cast<long long>(i);
    }
    if (startLine < 0 || endLine < 0 || endLine < startLine) return;
    lines.erase(lines.begin() + startLine, lines.begin() + endLine + 1);
}

void StringExtension::RemoveFromLine(std::vector<std::string>& lines, std::string_view removeElement, bool findAll) {
    // An empty text is found in every line and would keep ReplaceAll from ending.
    if (removeElement.empty()) throw std::invalid_argument("RemoveFromLine: the text to remove is empty.");
    for (std::string& line : lines)
        if (Has(line, removeElement)) {
            // Every occurrence within the line goes; findAll only decides whether later lines are
            // handled too.
            line = ReplaceAll(line, removeElement, "");
            if (!findAll) return;
        }
}

// ---------------------------------------------------------------- random texts

std::string StringExtension::GenerateBase64(int length) {
    std::string out;
    for (int i = 0; i < length; ++i)
        out += BASE64[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(BASE64.size())))];
    return out;
}

std::string StringExtension::GenerateUnicode(int length) {
    // Seeded once, at the first call; later calls continue the same sequence.
    static engine::RandomGenerator generator(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^
        std::chrono::system_clock::now().time_since_epoch().count()));
    std::u16string units;
    // The range stays below the surrogates, which start at 0xD800, so no unit is half of a pair
    // and each one converts to UTF-8 by itself.
    for (int i = 0; i < length; ++i) units.push_back(static_cast<char16_t>(generator.Range(0, 55'295)));
    return text::ToUtf8(units);
}

// ---------------------------------------------------------------- tests on text

bool StringExtension::ContainsIgnore(std::string_view input, std::string_view searched) {
    return HasIgnoringCase(input, searched);
}

bool StringExtension::ContainsAll(std::string_view input, bool ignoreCase, const std::vector<std::string>& searchedStrings) {
    if (searchedStrings.empty()) return true;
    if (input.empty()) return false;
    for (const std::string& s : searchedStrings)
        if (!(ignoreCase ? HasIgnoringCase(input, s) : Has(input, s))) return false;
    return true;
}
bool StringExtension::ContainsAll(std::string_view input, const std::vector<std::string>& searchedStrings) {
    return ContainsAll(input, false, searchedStrings);
}

bool StringExtension::ContainsAny(std::string_view input, bool ignoreCase, const std::vector<std::string>& searchedStrings) {
    if (input.empty()) return false;
    for (const std::string& s : searchedStrings)
        if (ignoreCase ? HasIgnoringCase(input, s) : Has(input, s)) return true;
    return false;
}

int StringExtension::WordCount(std::string_view input) {
    int n = 0;
    // Only the space separates words: "a  b\nc" counts as 2, because the empty piece is skipped
    // and the line feed stays inside a word.
    for (const std::string& piece : Split(input, " ")) n += !piece.empty();
    return n;
}

std::string StringExtension::AddSpacesToColumnName(std::string_view columnCaption) {
    const std::u16string units = text::ToUtf16(columnCaption);
    if (units.size() <= 1) return std::string(columnCaption);
    std::u16string out(1, units[0]);
    for (size_t i = 1; i + 1 < units.size(); ++i) {
        // Only the unit before is looked at, so a run of capitals stays together and "HPMax" comes
        // out unchanged.
        if (IsUpperLetter(units[i]) && !IsUpperLetter(units[i - 1])) out += u' ';
        out += units[i];
    }
    out += units.back();
    return text::ToUtf8(out);
}

// Takes out the first occurrence only: "a-b-c" without "-" becomes "ab-c".
std::string StringExtension::Remove(std::string_view input, std::string_view removeme) {
    return ReplaceFirst(input, removeme, "");
}

bool StringExtension::StartsWithFast(std::string_view input, std::string_view end) { return input.starts_with(end); }
bool StringExtension::EndsWithFast(std::string_view input, std::string_view end) { return input.ends_with(end); }

std::string StringExtension::ToCodeIdentifier(std::string_view input) {
    if (input.empty()) return {};
    std::u16string units = text::ToUtf16(input);
    // Works per code unit, so a character made of two units becomes two underscores.
    for (char16_t& u : units) {
        const bool ascii = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!ascii) u = u'_';
    }
    if (units[0] >= u'0' && units[0] <= u'9') units.insert(units.begin(), u'_');
    return text::ToUtf8(units);
}

std::string StringExtension::Between(std::string_view input, std::string_view leftDelimiter,
                                     std::string_view rightDelimiter) {
    const size_t left = input.find(leftDelimiter);
    // Searched from the start of the input, not from behind the left delimiter as in Matches.
    // Equal delimiters therefore find the same position and end in the second exception.
    const size_t right = input.find(rightDelimiter);
    if (left == std::string_view::npos || right == std::string_view::npos)
        throw std::out_of_range("Between: a delimiter is missing.");
    const size_t from = left + leftDelimiter.size();
    if (right < from) throw std::out_of_range("Between: the right delimiter comes before the end of the left one.");
    return std::string(input.substr(from, right - from));
}

std::string StringExtension::ToLowerFirstChar(std::string_view input) {
    if (input.empty()) throw std::invalid_argument("ToLowerFirstChar: the text is empty.");
    std::u16string units = text::ToUtf16(input);
    units[0] = text::ToLowerInvariant(units[0]);
    return text::ToUtf8(units);
}

std::string StringExtension::ToUpperFirstChar(std::string_view input) {
    if (input.empty()) throw std::invalid_argument("ToUpperFirstChar: the text is empty.");
    std::u16string units = text::ToUtf16(input);
    units[0] = text::ToUpperInvariant(units[0]);
    return text::ToUtf8(units);
}

std::string StringExtension::ToUpperSeparated(std::string_view original, std::string_view separationCharacter) {
    const std::u16string separator = text::ToUtf16(separationCharacter);
    std::u16string out;
    // Starts as true so that a leading capital gets no separator in front.
    bool previousUpper = true;
    for (char16_t c : text::ToUtf16(original)) {
        const char16_t upper = text::ToUpperInvariant(c);
        // Anything that upper-casing leaves alone counts as upper, digits and punctuation
        // included: "level2Boss" becomes "LEVEL_2BOSS", with a separator before the 2 but none
        // before the B.
        const bool isUpper = upper == c;
        if (isUpper && !previousUpper) out += separator;
        out += upper;
        previousUpper = isUpper;
    }
    return text::ToUtf8(out);
}

// Unsigned arithmetic makes the overflow wrap in a defined way. The constants, the order of the
// units and the final mix all decide the result, so changing one breaks hashes already stored. An
// empty text hashes from the start values alone.
int StringExtension::GetStableHashCode(std::string_view str) {
    uint32_t h1 = (5381u << 16) + 5381u;
    uint32_t h2 = h1;
    size_t position = 0;
    text::DecodeUtf8(str, [&](char16_t u) {
        if (position++ % 2 == 0) h1 = (h1 * 33u) ^ u;
        else h2 = (h2 * 33u) ^ u;
    });
    return static_cast<int>(h1 + h2 * 1'566'083'941u);
}

}  // namespace zorv
