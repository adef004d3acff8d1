#pragma once
// Text as the library counts it: 16-bit code units. Texts arrive as UTF-8 std::string and are converted here,
// once for the whole library; case changes use one invariant table.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::text {

// Calls emit(unit) for every UTF-16 unit of the UTF-8 text; a malformed sequence gives U+FFFD per bad byte.
template <class Emit>
void DecodeUtf8(std::string_view s, Emit&& emit) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            emit(static_cast<char16_t>(b0));
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; minimum = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; minimum = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; minimum = 0x10000; }
        else { emit(u'\uFFFD'); ++i; continue; }
        if (i + static_cast<size_t>(extra) >= n) {  // cut short at the end
            emit(u'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            emit(u'\uFFFD');
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            emit(static_cast<char16_t>(0xD800 + (cp >> 10)));
            emit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            emit(static_cast<char16_t>(cp));
        }
    }
}

// The number of UTF-16 units the UTF-8 text decodes to.
int Utf16Length(std::string_view s);
std::u16string ToUtf16(std::string_view s);
// A lone surrogate (a pair cut in two) has no UTF-8 form and comes out as U+FFFD.
std::string EncodeUtf8(const char16_t* units, int count);
std::string ToUtf8(std::u16string_view units);

// Invariant case of one code unit: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic.
char16_t ToLowerInvariant(char16_t c);
char16_t ToUpperInvariant(char16_t c);

}  // namespace zorv::text
