/*
 * Converts between UTF-8 and UTF-16 and maps the case of single code units. Everything that reads
 * UTF-8 goes through DecodeUtf8, so the length and the converted text agree on malformed input
 * too. The case functions are chains of range checks in which exceptions come before the range
 * that would mishandle them.
 */
#include "packages/core/Utf16Text.h"

namespace zorv::text {

namespace {
// The lead byte tells the length and each later byte holds six bits: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

int Utf16Length(std::string_view s) {
    bool ascii = true;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // In pure ASCII one byte is one unit, so no decoding is needed.
    if (ascii) return static_cast<int>(s.size());
    int64_t count = 0;
    DecodeUtf8(s, [&](char16_t) { ++count; });
    return static_cast<int>(count);
}

std::u16string ToUtf16(std::string_view s) {
    std::u16string units;
    // Enough for any input: no sequence yields more units than it has bytes.
    units.reserve(s.size());
    DecodeUtf8(s, [&](char16_t u) { units.push_back(u); });
    return units;
}

std::string EncodeUtf8(const char16_t* units, int count) {
    std::string out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra increment then
            // skips the low half.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (static_cast<uint32_t>(units[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view units) { return EncodeUtf8(units.data(), static_cast<int>(units.size())); }

char16_t ToLowerInvariant(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c < 0xC0) return c;
    // 0xD7 is the multiplication sign and has no case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (c == 0x178) return 0xFF;
        // Pairs are neighbours, but which one is the capital changes: 0x100 goes to 0x101, while
        // in the odd blocks 0x141 goes to 0x142.
        const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (evenUpper) return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
        return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;  // 0x139..0x148 and 0x179..0x17E
    }
    // 0x3A2 is an unassigned gap among the Greek capitals.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

char16_t ToUpperInvariant(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c < 0xB5) return c;
    // Not reversible: 0x39C lowers to 0x3BC, not back to 0xB5.
    if (c == 0xB5) return 0x39C;  // micro sign
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    // Already a capital; the parity rule below would turn it into 0x177.
    if (c == 0x178) return c;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x138 || c == 0x149) return c;
        if (c == 0x131) return u'I';
        if (c == 0x17F) return u'S';
        const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (evenUpper) return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
        return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
    }
    // Must precede the range below, which would give the unassigned 0x3A2.
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x3B1 && c <= 0x3CB) return static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
    return c;
}

}  // namespace zorv::text
