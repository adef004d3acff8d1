#pragma once
// A forward-only cursor over a short JSON-like text, for a caller that knows the order and types of the
// fields: no tokens and no validation, each request moves the cursor to what it needs. Every key and value
// read is written to the log. Blanks are the space and the line feed only; texts have no escapes.
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

class FastStringReader {
public:
    explicit FastStringReader(std::string_view str);

    // Skips blanks and takes the next character; false at the end, with `c` the last blank read (or 0).
    bool Read(char16_t& c);
    // Skips blanks and takes the next character; the end of the text is the index error.
    char16_t ReadNext();
    // Reads until `r` has been read, or the text ends.
    void FindNext(char16_t r);
    void GoToNextValue();
    void GoToArrayStart();
    // The next non-blank character is not ']' (the cursor stays on it); false at the end.
    bool ArrayHasNextElement();
    void SkipChar();

    // The next quoted key; none when no further key exists.
    std::optional<std::string> ReadKey();
    // The next quoted text (the index error when no quote is left at all).
    void ReadNextValue(std::string& value);
    // The character right after the next colon: 't' is true, anything else false.
    void ReadNextValue(bool& value);
    // An optional '-' and digits after the next colon, up to ',' or '}', blanks skipped, wrapping.
    void ReadNextValue(int& value);
    // The same with an optional '.' and fraction digits.
    void ReadNextValue(float& value);

    int Position() const { return _index; }

private:
    std::string Slice(int from, int to) const;  // units [from, to) as UTF-8

    int _index = 0;
    std::u16string Buffer;
};

}  // namespace zorv
