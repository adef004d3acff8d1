/*
 * Walks a UTF-16 copy of the text with a single cursor, _index, which stands on the next unit to
 * take. FindNext jumps past a delimiter, Read and ReadNext step over blanks, and the key and value
 * readers are built from these, so calls must follow the order of the fields. Only
 * ArrayHasNextElement moves the cursor back, by the one character it looked at.
 */
#include "packages/core/FastStringReader.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "packages/core/LibrarySupport.h"
#include "packages/core/Utf16Text.h"

namespace zorv {

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\n'; }
}  // namespace

FastStringReader::FastStringReader(std::string_view str) : Buffer(text::ToUtf16(str)) {}

std::string FastStringReader::Slice(int from, int to) const {
    if (from < 0 || to < from || to > static_cast<int>(Buffer.size()))
        throw std::out_of_range("The reader ran past the end of its text.");
    return text::EncodeUtf8(Buffer.data() + from, to - from);
}

bool FastStringReader::Read(char16_t& c) {
    c = 0;
    while (_index < static_cast<int>(Buffer.size())) {
        c = Buffer[static_cast<size_t>(_index++)];
        if (!IsBlank(c)) return true;
    }
    return false;
}

char16_t FastStringReader::ReadNext() {
    while (true) {
        if (_index >= static_cast<int>(Buffer.size())) throw std::out_of_range("The reader ran past the end of its text.");
        const char16_t c = Buffer[static_cast<size_t>(_index++)];
        if (!IsBlank(c)) return c;
    }
}

// When `r` does not occur, the cursor stops at the end of the text and the caller gets no signal.
void FastStringReader::FindNext(char16_t r) {
    while (_index < static_cast<int>(Buffer.size()))
        if (Buffer[static_cast<size_t>(_index++)] == r) return;
}

void FastStringReader::GoToNextValue() { FindNext(u':'); }
void FastStringReader::GoToArrayStart() { FindNext(u'['); }

bool FastStringReader::ArrayHasNextElement() {
    char16_t c = 0;
    if (!Read(c)) return false;
    --_index;
    return c != u']';
}

void FastStringReader::SkipChar() { ++_index; }

std::optional<std::string> FastStringReader::ReadKey() {
    FindNext(u'"');
    const int start = _index;
    FindNext(u'"');
    // A closing quote moves the cursor by at least one, so an unmoved cursor means the text had
    // already ended. The key "" moves it by one and comes back as an empty text, not as none.
    if (_index == start) return std::nullopt;
    std::string key = Slice(start, _index - 1);
    engine::Log::Info("ReadKey " + key);
    return key;
}

void FastStringReader::ReadNextValue(std::string& value) {
    FindNext(u'"');
    const int start = _index;
    FindNext(u'"');
    // With no quote left, both searches stop at the end, so `to` is one less than `from` and Slice
    // throws.
    value = Slice(start, _index - 1);
    engine::Log::Info("ReadNextValue " + value);
}

void FastStringReader::ReadNextValue(bool& value) {
    FindNext(u':');
    if (_index >= static_cast<int>(Buffer.size())) throw std::out_of_range("The reader ran past the end of its text.");
    value = Buffer[static_cast<size_t>(_index)] == u't';
    // From the first letter, 3 steps reach the 'e' of true and 4 the 'e' of false.
    _index += value ? 3 : 4;
    engine::Log::Info(std::string("ReadNextValue ") + (value ? "True" : "False"));
}

void FastStringReader::ReadNextValue(int& value) {
    FindNext(u':');
    const int start = _index;
    char16_t c = 0;
    Read(c);
    const bool negative = c == u'-';
    if (negative) c = ReadNext();
    int result = 0;
    while (c != u',' && c != u'}') {
        // For "-42}" the result goes 0, 4, 42 and is negated after the loop. A text that ends
        // before ',' or '}' makes ReadNext throw with `value` untouched.
        result = detail::WrapAdd(detail::WrapMul(result, 10), static_cast<int>(c) - '0');
        c = ReadNext();
    }
    value = negative ? detail::WrapSub(0, result) : result;
    engine::Log::Info("ReadNextValue " + Slice(start, _index) + std::to_string(value));
}

void FastStringReader::ReadNextValue(float& value) {
    FindNext(u':');
    const int start = _index;
    char16_t c = ReadNext();
    const bool negative = c == u'-';
    if (negative) c = ReadNext();
    int whole = 0, fraction = 0;
    float divisor = 1;
    bool inFraction = false;
    while (c != u',' && c != u'}') {
        if (c == u'.') {
            inFraction = true;
        } else if (inFraction) {
            fraction = detail::WrapAdd(detail::WrapMul(fraction, 10), static_cast<int>(c) - '0');
            divisor *= 10;
        } else {
            whole = detail::WrapAdd(detail::WrapMul(whole, 10), static_cast<int>(c) - '0');
        }
        c = ReadNext();
    }
    // "-3.25," gives whole 3, fraction 25 and divisor 100, so 0.25 + 3. The sign comes last, so
    // "-0.5" keeps its minus although its whole part is 0.
    const float result = static_cast<float>(fraction) / divisor + static_cast<float>(whole);
    value = negative ? -result : result;
    engine::Log::Info("ReadNextValue " + Slice(start, _index) + engine::text::FloatToString(value));
}

}  // namespace zorv
