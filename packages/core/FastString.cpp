#include "packages/core/FastString.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace zorv {
namespace {

constexpr int kBlockCopyAbove = 24;       // shorter texts are copied unit by unit
constexpr int64_t kMaxCapacity = 1 << 30;  // the buffer's size must stay a 32-bit count
constexpr int kNumberRoom = 48;           // the longest number text fits easily

// ---- UTF-8 <-> UTF-16 ----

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

int Utf16Length(std::string_view s) {
    bool ascii = true;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    if (ascii) return static_cast<int>(s.size());
    int64_t count = 0;
    DecodeUtf8(s, [&](char16_t) { ++count; });
    return static_cast<int>(count);
}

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

// A lone surrogate (a pair cut in two) has no UTF-8 form and comes out as U+FFFD.
std::string EncodeUtf8(const char16_t* units, int count) {
    std::string out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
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

// Invariant lower case of one code unit: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic capitals.
char16_t ToLowerInvariant(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c < 0xC0) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (c == 0x178) return 0xFF;
        const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (evenUpper) return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
        return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;  // 0x139..0x148 and 0x179..0x17E
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

// ---- digits ----

// Decimal digit count of a magnitude, by comparisons only.
int DigitCount(uint64_t v) {
    if (v >= 100'000'000) return v / 100'000'000 > 9 ? 10 : 9;
    if (v >= 10'000) return 4 + DigitCount(v / 10'000);
    if (v >= 100) return 2 + DigitCount(v / 100);
    return v >= 10 ? 2 : 1;
}

uint64_t Magnitude(int64_t v) { return v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v); }

int IntLength(int64_t v) {
    const uint64_t m = Magnitude(v);
    // Whole parts above 32 bits only arise from a carry; count them plainly.
    int n = m > 9'999'999'999ULL ? 11 : DigitCount(m);
    return n + (v < 0 ? 1 : 0);
}

// Writes the decimal text of v at index, returns the position after it.
int FillInt(int64_t v, char16_t* table, int index) {
    if (v < 0) table[index++] = u'-';
    uint64_t m = Magnitude(v);
    int n = 0;
    for (uint64_t t = m; ; t /= 10) {
        ++n;
        if (t < 10) break;
    }
    for (int p = index + n - 1; p >= index; --p) {
        table[p] = static_cast<char16_t>(u'0' + m % 10);
        m /= 10;
    }
    return index + n;
}

// Nearest integer, ties to even; x is finite and not negative.
int64_t RoundHalfEven(double x) {
    double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return static_cast<int64_t>(f);
}

// The whole part, then '.' and the decimals down to the last non-zero one (none when they are all zero).
int FillWholeAndDecimals(int64_t whole, int64_t decimals, int digits, char16_t* table, int index) {
    int p = FillInt(whole, table, index);
    int last = 0;  // how many decimals are written
    int64_t t = decimals;
    for (int k = digits; k >= 1; --k) {
        const int d = static_cast<int>(t % 10);
        t /= 10;
        if (last == 0 && d != 0) last = k;
        if (last != 0) table[p + k] = static_cast<char16_t>(u'0' + d);
    }
    if (last == 0) return p;
    table[p] = u'.';
    return p + last + 1;
}

int FillNonFinite(double v, char16_t* table, int index) {
    const char* text = std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
    for (; *text; ++text) table[index++] = static_cast<char16_t>(*text);
    return index;
}

constexpr double kMaxWhole = 2147483647.0;

// Up to `digits` decimals of a number, computed in the precision of T (float or double). A fraction that rounds
// up to a whole unit carries into the whole part, so 1.9996 reads 2 and not 1.
template <class T>
int FillReal(T number, int digits, char16_t* table, int index) {
    if (!std::isfinite(number)) return FillNonFinite(static_cast<double>(number), table, index);
    if (number < 0) {
        table[index++] = u'-';
        number = -number;
    }
    if (static_cast<double>(number) >= kMaxWhole + 1.0) return FillInt(static_cast<int64_t>(kMaxWhole), table, index);
    const int64_t whole = static_cast<int64_t>(number);  // truncation
    if (digits <= 0) return FillInt(whole, table, index);
    int64_t multiplier = 1;
    for (int k = 0; k < digits; ++k) multiplier *= 10;
    const T fraction = (number - static_cast<T>(whole)) * static_cast<T>(multiplier);
    int64_t decimals = RoundHalfEven(static_cast<double>(fraction));
    int64_t w = whole;
    if (decimals >= multiplier) {
        decimals -= multiplier;
        ++w;
    }
    return FillWholeAndDecimals(w, decimals, digits, table, index);
}

int WholeLengthOf(double number) {
    if (!std::isfinite(number)) return 1;
    const double t = std::trunc(number);
    if (t >= kMaxWhole) return IntLength(static_cast<int64_t>(kMaxWhole));
    if (t <= -kMaxWhole) return IntLength(-static_cast<int64_t>(kMaxWhole));
    return IntLength(static_cast<int64_t>(t));
}

// '0' plus the value, wrapping like a 16-bit character cast.
char16_t DigitChar(int64_t v) { return static_cast<char16_t>((static_cast<uint64_t>(v) + 48u) & 0xFFFFu); }

int64_t FloorToInt(float v) {
    const double f = std::floor(static_cast<double>(v));
    if (std::isnan(f)) return 0;
    if (f > 9.0e18) return INT64_MAX;
    if (f < -9.0e18) return INT64_MIN;
    return static_cast<int64_t>(f);
}

}  // namespace

// ---------------------------------------------------------------- the shared builder

FastString::FastString() : Buffer_(new char16_t[INITIAL_CAPACITY]()) {}

std::unique_ptr<FastString>& FastString::instanceSlot() {
    static std::unique_ptr<FastString> instance;
    return instance;
}

FastString& FastString::Instance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<FastString>();
    return *slot;
}

FastString& FastString::Get() {
    FastString& s = Instance();
    s.Length_ = 0;
    return s;
}

void FastString::ResetStatics() { instanceSlot() = std::make_unique<FastString>(); }

FastString& FastString::Clear() {
    Length_ = 0;
    return *this;
}

void FastString::EnsureCapacity(int length) {
    const int64_t needed = static_cast<int64_t>(Length_) + length;
    if (needed < capacity_) return;
    int64_t cap = capacity_;
    do cap *= 2;
    while (needed >= cap && cap <= kMaxCapacity);
    if (needed >= cap || cap > kMaxCapacity)
        throw std::length_error("FastString: room for " + std::to_string(needed) +
                                " characters was asked; the builder holds at most " + std::to_string(kMaxCapacity));
    std::unique_ptr<char16_t[]> grown(new char16_t[static_cast<size_t>(cap)]());
    if (Length_ > 0) std::memcpy(grown.get(), Buffer_.get(), static_cast<size_t>(Length_) * sizeof(char16_t));
    Buffer_ = std::move(grown);
    capacity_ = static_cast<int32_t>(cap);
}

void FastString::writeUnits(const char16_t* units, int count) {
    // Text taken from this builder's own buffer must be copied out before the buffer can grow.
    std::u16string own;
    if (count > 0 && units >= Buffer_.get() && units < Buffer_.get() + capacity_) {
        own.assign(units, static_cast<size_t>(count));
        units = own.data();
    }
    EnsureCapacity(count);
    if (count > kBlockCopyAbove) {
        std::memcpy(Buffer_.get() + Length_, units, static_cast<size_t>(count) * sizeof(char16_t));
    } else {
        for (int i = 0; i < count; ++i) Buffer_[Length_ + i] = units[i];
    }
    Length_ += count;
}

FastString& FastString::Append(char16_t c) {
    EnsureCapacity(1);
    Buffer_[Length_++] = c;
    return *this;
}

FastString& FastString::Append(char c) { return Append(static_cast<char16_t>(static_cast<unsigned char>(c))); }

FastString& FastString::Append(std::u16string_view str) {
    writeUnits(str.data(), static_cast<int>(str.size()));
    return *this;
}

FastString& FastString::Append(std::string_view str) {
    const int n = Utf16Length(str);
    EnsureCapacity(n);
    char16_t* out = Buffer_.get() + Length_;
    DecodeUtf8(str, [&](char16_t u) { *out++ = u; });
    Length_ += n;
    return *this;
}

FastString& FastString::Append(const char* str) {
    if (!str) {
        engine::Log::Error("FastString.Append: the text is null; nothing appended");
        return *this;
    }
    return Append(std::string_view(str));
}

FastString& FastString::Append(int i) {
    EnsureCapacity(IntLength(i));
    Length_ = FillInt(i, Buffer_.get(), Length_);
    return *this;
}

FastString& FastString::Append(bool i) { return Append(std::u16string_view(i ? u"true" : u"false")); }

FastString& FastString::Append(float f) {
    char16_t tmp[kNumberRoom];
    const int n = FillReal<float>(f, 3, tmp, 0);
    const int room = WholeLengthOf(f) + 4;
    EnsureCapacity(room > n ? room : n);
    for (int k = 0; k < n; ++k) Buffer_[Length_ + k] = tmp[k];
    Length_ += n;
    return *this;
}

FastString& FastString::Append(double f) {
    char16_t tmp[kNumberRoom];
    const int n = FillReal<double>(f, 3, tmp, 0);
    const int room = WholeLengthOf(f) + 4;
    EnsureCapacity(room > n ? room : n);
    for (int k = 0; k < n; ++k) Buffer_[Length_ + k] = tmp[k];
    Length_ += n;
    return *this;
}

FastString& FastString::Append(double f, int precision) {
    if (precision > 9) {
        engine::Log::Warning("FastString.Append: precision " + std::to_string(precision) +
                             " is more than the 9 decimals a 32-bit multiplier allows; 9 used");
        precision = 9;
    }
    // Precision 1 or less still multiplies by 10; 0 or less writes the whole part only.
    char16_t tmp[kNumberRoom];
    const int n = FillReal<double>(f, precision <= 0 ? 0 : precision, tmp, 0);
    const int wholeDigits = WholeLengthOf(f < 0 ? -f : f);
    const int room = 1 + wholeDigits + 1 + (precision > 0 ? precision : 0);
    EnsureCapacity(room > n ? room : n);
    for (int k = 0; k < n; ++k) Buffer_[Length_ + k] = tmp[k];
    Length_ += n;
    return *this;
}

// ---------------------------------------------------------------- clock texts

FastString& FastString::AppendSecondAsTime(int totalSeconds) {
    EnsureCapacity(5);
    char16_t* b = Buffer_.get() + Length_;
    b[0] = DigitChar(totalSeconds / 600);
    b[1] = DigitChar((totalSeconds / 60) % 10);
    b[2] = u':';
    b[3] = DigitChar((totalSeconds % 60) / 10);
    b[4] = DigitChar(totalSeconds % 60 % 10);
    Length_ += 5;
    return *this;
}

FastString& FastString::AppendTickAsTime(int64_t tick) {
    const float s = static_cast<float>(tick) * 0.0000001f;
    const float sec = std::fmod(s, 60.f);
    const float min = s / 60.f;
    EnsureCapacity(5);
    char16_t* b = Buffer_.get() + Length_;
    b[0] = DigitChar(FloorToInt(min / 10.f));
    b[1] = DigitChar(FloorToInt(std::fmod(min, 10.f)));
    b[2] = u':';
    b[3] = DigitChar(FloorToInt(sec / 10.f));
    b[4] = DigitChar(FloorToInt(std::fmod(sec, 10.f)));
    Length_ += 5;
    return *this;
}

FastString& FastString::AppendTickAsTimeHH_MM_SS(int64_t tick) {
    const float s = static_cast<float>(tick) * 0.0000001f;
    const float sec = std::fmod(s, 60.f);
    const float min = s / 60.f;
    const float hours = min / 60.f;
    const float minutes = std::fmod(min, 60.f);
    EnsureCapacity(8);
    char16_t* b = Buffer_.get() + Length_;
    b[0] = DigitChar(FloorToInt(hours / 10.f));
    b[1] = DigitChar(FloorToInt(std::fmod(hours, 10.f)));
    b[2] = u':';
    b[3] = DigitChar(FloorToInt(minutes / 10.f));
    b[4] = DigitChar(FloorToInt(std::fmod(minutes, 10.f)));
    b[5] = u':';
    b[6] = DigitChar(FloorToInt(sec / 10.f));
    b[7] = DigitChar(FloorToInt(std::fmod(sec, 10.f)));
    Length_ += 8;
    return *this;
}

FastString& FastString::AppendTickAsTimeHH_MM_SS(TimeSpan span) {
    constexpr int64_t perSecond = 10'000'000;
    const int64_t ticks = span.count();
    const int64_t hours = (ticks / (perSecond * 3600)) % 24;  // days are not shown
    const int64_t minutes = (ticks / (perSecond * 60)) % 60;
    const int64_t seconds = (ticks / perSecond) % 60;
    EnsureCapacity(8);
    char16_t* b = Buffer_.get() + Length_;
    b[0] = DigitChar(hours / 10);
    b[1] = DigitChar(hours % 10);
    b[2] = u':';
    b[3] = DigitChar(minutes / 10);
    b[4] = DigitChar(minutes % 10);
    b[5] = u':';
    b[6] = DigitChar(seconds / 10);
    b[7] = DigitChar(seconds % 10);
    Length_ += 8;
    return *this;
}

// ---------------------------------------------------------------- text forms

FastString& FastString::AppendStringEscaped(std::string_view str) {
    EnsureCapacity(Utf16Length(str) + 2);
    Append(u'"');
    Append(str);
    return Append(u'"');
}

FastString& FastString::AppendNull() { return Append(std::u16string_view(u"null")); }

FastString& FastString::AppendJsonKey(std::string_view str, bool firstCharacterToLower) {
    const int n = Utf16Length(str);
    EnsureCapacity(n + 3);
    Append(u'"');
    const int start = Length_;
    Append(str);
    if (firstCharacterToLower && n > 0) Buffer_[start] = ToLowerInvariant(Buffer_[start]);
    Append(u'"');
    return Append(u':');
}

FastString& FastString::AppendLine(std::string_view str) {
    EnsureCapacity(Utf16Length(str) + 1);
    Append(str);
    return Append(u'\n');
}

FastString& FastString::Random(int length) {
    if (length <= 0) return *this;
    EnsureCapacity(length);
    for (int i = 0; i < length; ++i) Buffer_[Length_++] = static_cast<char16_t>(u'0' + engine::Random::Range(0, 20));
    return *this;
}

// ---------------------------------------------------------------- placeholders

void FastString::replaceUnits(int formatIndex, const char16_t* repl, int r) {
    if (formatIndex < 0 || formatIndex > 9) {
        engine::Log::Warning("FastString.ReplaceFormat: placeholder index " + std::to_string(formatIndex) +
                             " is outside 0..9; nothing replaced");
        return;
    }
    const int L = Length_;
    if (L < 3) return;
    // The replacement must not live in the buffer that is about to move.
    std::u16string own;
    if (repl >= Buffer_.get() && repl < Buffer_.get() + capacity_) {
        own.assign(repl, static_cast<size_t>(r));
        repl = own.data();
    }
    const char16_t digit = static_cast<char16_t>(u'0' + formatIndex);
    for (int p = L - 1; p >= 2; --p) {
        if (Buffer_[p] != END_SIGN || Buffer_[p - 1] != digit || Buffer_[p - 2] != START_SIGN) continue;
        EnsureCapacity(r - 3);
        if (p < Length_) {
            const int tail = Length_ - (p + 1);
            std::memmove(Buffer_.get() + (p - 2 + r), Buffer_.get() + (p + 1), static_cast<size_t>(tail) * sizeof(char16_t));
            if (r > 0) std::memcpy(Buffer_.get() + (p - 2), repl, static_cast<size_t>(r) * sizeof(char16_t));
            Length_ += r - 3;
        }
        p -= 2;  // the placeholder's own '{' and digit are not looked at again
    }
}

FastString& FastString::ReplaceFormat(int formatIndex, int replacingNumber) {
    char16_t tmp[kNumberRoom];
    const int r = FillInt(replacingNumber, tmp, 0);
    replaceUnits(formatIndex, tmp, r);
    return *this;
}

FastString& FastString::ReplaceFormat(int formatIndex, std::u16string_view replacingString) {
    replaceUnits(formatIndex, replacingString.data(), static_cast<int>(replacingString.size()));
    return *this;
}

FastString& FastString::ReplaceFormat(int formatIndex, std::string_view replacingString) {
    std::u16string units;
    units.reserve(replacingString.size());
    DecodeUtf8(replacingString, [&](char16_t u) { units.push_back(u); });
    replaceUnits(formatIndex, units.data(), static_cast<int>(units.size()));
    return *this;
}

std::string FastString::Format(std::string_view input, std::string_view p0) {
    return Get().Append(input).ReplaceFormat(0, p0).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view p0, std::string_view p1) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view p0, int p1) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view p0, std::string_view p1, std::string_view p2) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ReplaceFormat(2, p2).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view p0, int p1, std::string_view p2) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ReplaceFormat(2, p2).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view p0, std::string_view p1, int p2) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ReplaceFormat(2, p2).ToString();
}
std::string FastString::Format(std::string_view input, int p0) {
    return Get().Append(input).ReplaceFormat(0, p0).ToString();
}
std::string FastString::Format(std::string_view input, int p0, int p1) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ToString();
}
std::string FastString::Format(std::string_view input, int p0, std::string_view p1) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ToString();
}
std::string FastString::Format(std::string_view input, int p0, int p1, int p2) {
    return Get().Append(input).ReplaceFormat(0, p0).ReplaceFormat(1, p1).ReplaceFormat(2, p2).ToString();
}

// ---------------------------------------------------------------- out and in place

std::string FastString::ToString() const { return EncodeUtf8(Buffer_.get(), Length_); }

std::u16string FastString::ToU16String() const { return std::u16string(Buffer_.get(), static_cast<size_t>(Length_)); }

void FastString::INTERNAL_SetString(std::u16string_view str, int startPosition, int length) {
    if (startPosition < 0 || length < 0 || static_cast<size_t>(length) > str.size() ||
        static_cast<int64_t>(startPosition) + length > capacity_) {
        engine::Log::Error("FastString.INTERNAL_SetString: " + std::to_string(length) + " characters at " +
                           std::to_string(startPosition) + " do not fit a text of " + std::to_string(str.size()) +
                           " in a buffer of " + std::to_string(capacity_) + "; nothing written");
        return;
    }
    if (length > kBlockCopyAbove) {
        std::memmove(Buffer_.get() + startPosition, str.data(), static_cast<size_t>(length) * sizeof(char16_t));
    } else {
        for (int i = 0; i < length; ++i) Buffer_[startPosition + i] = str[static_cast<size_t>(i)];
    }
}

void FastString::INTERNAL_SetStringLowerFirstChar(std::u16string_view str, int startPosition, int length) {
    INTERNAL_SetString(str, startPosition, length);
    if (length > 0 && startPosition >= 0 && static_cast<size_t>(length) <= str.size() &&
        static_cast<int64_t>(startPosition) + length <= capacity_)
        Buffer_[startPosition] = ToLowerInvariant(str[0]);
}

}  // namespace zorv
