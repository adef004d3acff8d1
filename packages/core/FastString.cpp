/*
 * Builds text in one growing buffer of UTF-16 units, of which the first Length_ are the text.
 * UTF-8 input is decoded on the way in and ToString encodes it again. The Append family reserves
 * room through EnsureCapacity, writes at Length_ and then advances it; ReplaceFormat edits
 * numbered placeholders in place. Get hands out one shared builder and empties it, and the Format
 * overloads use that same builder, so text being built there must be taken out before the next Get
 * or Format.
 */
#include "packages/core/FastString.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "packages/core/FloatExtension.h"
#include "packages/core/IntExtension.h"
#include "packages/core/Utf16Text.h"

namespace zorv {
namespace {

using text::DecodeUtf8;
using text::EncodeUtf8;
using text::ToLowerInvariant;
using text::Utf16Length;

constexpr int kBlockCopyAbove = 24;       // shorter texts are copied unit by unit
constexpr int64_t kMaxCapacity = 1 << 30;  // the buffer's size must stay a 32-bit count
constexpr int kNumberRoom = 48;           // the longest number text fits easily

constexpr double kMaxWhole = 2147483647.0;

// Characters of the whole part as a 32-bit integer, sign included.
int WholeLengthOf(double number) {
    // The length is that of the value cut toward zero: -123.9 becomes -123 and counts 4. Values
    // past the 32-bit range are held at its edge, so 1e12 counts as 2147483647, 10 characters. The
    // limits come before the cast because casting a double outside the int64_t range is undefined.
    if (!std::isfinite(number)) return 1;
    const double t = std::trunc(number);
    if (t >= kMaxWhole) return detail::DecimalLength(static_cast<int64_t>(kMaxWhole));
    if (t <= -kMaxWhole) return detail::DecimalLength(-static_cast<int64_t>(kMaxWhole));
    return detail::DecimalLength(static_cast<int64_t>(t));
}

std::span<char16_t> Room(char16_t* table, int size) { return {table, static_cast<size_t>(size)}; }

// '0' plus the value, wrapping like a 16-bit character cast.
char16_t DigitChar(int64_t v) { return static_cast<char16_t>((static_cast<uint64_t>(v) + 48u) & 0xFFFFu); }

int64_t FloorToInt(float v) {
    const double f = std::floor(static_cast<double>(v));
    // NaN and values near or past the 64-bit limits are settled here, as the cast below is
    // undefined for them.
    if (std::isnan(f)) return 0;
    if (f > 9.0e18) return INT64_MAX;
    if (f < -9.0e18) return INT64_MIN;
    return static_cast<int64_t>(f);
}

}  // namespace

// ---------------------------------------------------------------- the shared builder

FastString::FastString() : Buffer_(new char16_t[INITIAL_CAPACITY]()) {}

// A function-local static is made on first use, so the builder does not depend on the order in
// which other statics are set up.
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
    // The buffer keeps its grown size, so repeated use of the shared builder stops allocating once
    // it is large enough.
    s.Length_ = 0;
    return s;
}

// The old builder is destroyed, so references taken earlier from Get or Instance must not be used
// afterwards.
void FastString::ResetStatics() { instanceSlot() = std::make_unique<FastString>(); }

FastString& FastString::Clear() {
    Length_ = 0;
    return *this;
}

// Makes room for `length` more units and may move the buffer, so pointers into Buffer_ have to be
// taken after this call. Throws before anything is changed when the limit is passed.
void FastString::EnsureCapacity(int length) {
    // The sum is taken in 64 bits because two large ints could overflow.
    const int64_t needed = static_cast<int64_t>(Length_) + length;
    // The test is strict, so one unit stays spare: with a capacity of 64 and 60 units used, asking
    // for 4 more already doubles to 128. A negative length returns here.
    if (needed < capacity_) return;
    int64_t cap = capacity_;
    do cap *= 2;
    while (needed >= cap && cap <= kMaxCapacity);
    if (needed >= cap || cap > kMaxCapacity)
        throw std::length_error("FastString: room for " + std::to_string(needed) +
                                " characters was asked; the builder holds at most " + std::to_string(kMaxCapacity));
    std::unique_ptr<char16_t[]> grown(new char16_t[static_cast<size_t>(cap)]());
    // Units past Length_ are not carried over; the new buffer holds zeros there.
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
    // The write address is worked out after EnsureCapacity, since growing replaces Buffer_.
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

// Going through unsigned char keeps a byte above 127 from being sign-extended where char is
// signed: 0xE9 becomes 0x00E9, not 0xFFE9. The byte is taken as one unit, not as part of a UTF-8
// sequence.
FastString& FastString::Append(char c) { return Append(static_cast<char16_t>(static_cast<unsigned char>(c))); }

FastString& FastString::Append(std::u16string_view str) {
    writeUnits(str.data(), static_cast<int>(str.size()));
    return *this;
}

FastString& FastString::Append(std::string_view str) {
    // Measuring first allows a single growth, after which `out` stays valid while decoding writes
    // straight into the buffer. The measured count must equal the units DecodeUtf8 emits, as
    // Length_ advances by it.
    const int n = Utf16Length(str);
    EnsureCapacity(n);
    char16_t* out = Buffer_.get() + Length_;
    DecodeUtf8(str, [&](char16_t u) { *out++ = u; });
    Length_ += n;
    return *this;
}

FastString& FastString::Append(const char* str) {
    // Building a string_view from a null pointer is undefined, so null ends here with a logged
    // error.
    if (!str) {
        engine::Log::Error("FastString.Append: the text is null; nothing appended");
        return *this;
    }
    return Append(std::string_view(str));
}

FastString& FastString::Append(int i) {
    EnsureCapacity(IntExtension::GetLength(i));
    // Fill writes from index Length_ and returns the index after its last character, which becomes
    // the new length.
    Length_ = IntExtension::Fill(i, Room(Buffer_.get(), capacity_), Length_);
    return *this;
}

// The explicit view matters: a bare char16_t pointer converts to bool in preference to a view, so
// this method would call itself without end.
FastString& FastString::Append(bool i) { return Append(std::u16string_view(i ? u"true" : u"false")); }

FastString& FastString::Append(float f) {
    char16_t tmp[kNumberRoom];
    const int n = FloatExtension::Fill(f, tmp, 0);
    // The number is written to `tmp` first because its real length is known only afterwards. The
    // estimate is the whole part plus 4, and the larger of the two is reserved, so the buffer may
    // grow a little before the text needs it.
    const int room = WholeLengthOf(f) + 4;
    EnsureCapacity(room > n ? room : n);
    for (int k = 0; k < n; ++k) Buffer_[Length_ + k] = tmp[k];
    Length_ += n;
    return *this;
}

FastString& FastString::Append(double f) {
    char16_t tmp[kNumberRoom];
    const int n = FloatExtension::Fill(f, tmp, 0);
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
    const int n = FloatExtension::Fill(f, tmp, 0, precision <= 0 ? 0 : precision);
    // The sign is left out here and counted by the leading 1 below. For -12.345 with precision 2
    // the room is 1 + 2 + 1 + 2 = 6, the length of a text like "-12.34".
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
    // 754 seconds give 754 / 600 = 1, 12 % 10 = 2, 34 / 10 = 3 and 34 % 10 = 4, so "12:34". The
    // first digit is not reduced modulo 10, so the range is 0 to 5999 seconds.
    b[0] = DigitChar(totalSeconds / 600);
    b[1] = DigitChar((totalSeconds / 60) % 10);
    b[2] = u':';
    b[3] = DigitChar((totalSeconds % 60) / 10);
    b[4] = DigitChar(totalSeconds % 60 % 10);
    Length_ += 5;
    return *this;
}

FastString& FastString::AppendTickAsTime(int64_t tick) {
    // A tick is 100 nanoseconds. 7,545,000,000 ticks are about 754.5 seconds and show as "12:34",
    // the fraction dropped by the floor. Float keeps about seven digits, so large tick counts are
    // rounded before they are split.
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
    // Hours are not wrapped at 24, unlike in the TimeSpan overload: 25 hours show as 25 here and
    // as 01 there.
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
    // Whole-number division avoids the float rounding of the tick overload. A span of 90,061
    // seconds gives 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second, so "01:01:01".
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
    // Reserving the text and both quotes together means the three appends below cause no further
    // growth.
    EnsureCapacity(Utf16Length(str) + 2);
    Append(u'"');
    Append(str);
    return Append(u'"');
}

// The view is needed as in Append(bool): a bare pointer would pick that overload and append
// "true".
FastString& FastString::AppendNull() { return Append(std::u16string_view(u"null")); }

FastString& FastString::AppendJsonKey(std::string_view str, bool firstCharacterToLower) {
    const int n = Utf16Length(str);
    EnsureCapacity(n + 3);
    Append(u'"');
    // Kept as an index, not a pointer, so it holds even if the buffer moves. It marks the first
    // unit after the quote, so "PlayerId" comes out as "playerId" when lowering is asked for.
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
    // The 20 possible units run from '0' to 'C', with the punctuation between '9' and 'A'
    // included.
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
    // A placeholder takes three units, so a shorter text cannot hold one.
    if (L < 3) return;
    // The replacement must not live in the buffer that is about to move.
    std::u16string own;
    if (repl >= Buffer_.get() && repl < Buffer_.get() + capacity_) {
        own.assign(repl, static_cast<size_t>(r));
        repl = own.data();
    }
    const char16_t digit = static_cast<char16_t>(u'0' + formatIndex);
    // Scanning from the end means a replacement shifts only the part already searched, so the
    // positions still to come stay right and inserted text is not searched again for this index.
    // Every occurrence is replaced.
    for (int p = L - 1; p >= 2; --p) {
        if (Buffer_[p] != END_SIGN || Buffer_[p - 1] != digit || Buffer_[p - 2] != START_SIGN) continue;
        // The net growth is r - 3; for a replacement shorter than the placeholder it is negative
        // and nothing is reserved.
        EnsureCapacity(r - 3);
        if (p < Length_) {
            const int tail = Length_ - (p + 1);
            // The tail moves before the replacement is written, or a longer replacement would
            // overwrite it; memmove is used because the ranges can overlap. With "a{0}b" and "xy",
            // p is 3, the tail "b" moves from 4 to 3, "xy" lands at 1, and the length becomes 4:
            // "axyb".
            std::memmove(Buffer_.get() + (p - 2 + r), Buffer_.get() + (p + 1), static_cast<size_t>(tail) * sizeof(char16_t));
            if (r > 0) std::memcpy(Buffer_.get() + (p - 2), repl, static_cast<size_t>(r) * sizeof(char16_t));
            Length_ += r - 3;
        }
        p -= 2;  // the placeholder's own '{' and digit are not looked at again
    }
}

FastString& FastString::ReplaceFormat(int formatIndex, int replacingNumber) {
    char16_t tmp[kNumberRoom];
    const int r = IntExtension::Fill(replacingNumber, tmp, 0);
    replaceUnits(formatIndex, tmp, r);
    return *this;
}

FastString& FastString::ReplaceFormat(int formatIndex, std::u16string_view replacingString) {
    replaceUnits(formatIndex, replacingString.data(), static_cast<int>(replacingString.size()));
    return *this;
}

FastString& FastString::ReplaceFormat(int formatIndex, std::string_view replacingString) {
    // `units` has to stay alive through the call, as replaceUnits receives a bare pointer.
    const std::u16string units = text::ToUtf16(replacingString);
    replaceUnits(formatIndex, units.data(), static_cast<int>(units.size()));
    return *this;
}

std::string FastString::Format(std::string_view input, std::string_view p0) {
    // Clears whatever the shared builder held. The result is a separate string, so later use of
    // the builder does not change it. A placeholder with no matching argument stays in the text.
    return Get().Append(input).ReplaceFormat(0, p0).ToString();
}
std::string FastString::Format(std::string_view input, std::string_view p0, std::string_view p1) {
    // Arguments go in one after another, so text inserted for {0} is itself searched for {1}: the
    // input "{0}" with "{1}" and "x" gives "x".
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

// Overwrites units at a fixed position within the present capacity. It neither grows the buffer
// nor changes Length_, so units written past Length_ do not appear in ToString.
void FastString::INTERNAL_SetString(std::u16string_view str, int startPosition, int length) {
    if (startPosition < 0 || length < 0 || static_cast<size_t>(length) > str.size() ||
        static_cast<int64_t>(startPosition) + length > capacity_) {
        engine::Log::Error("FastString.INTERNAL_SetString: " + std::to_string(length) + " characters at " +
                           std::to_string(startPosition) + " do not fit a text of " + std::to_string(str.size()) +
                           " in a buffer of " + std::to_string(capacity_) + "; nothing written");
        return;
    }
    if (length > kBlockCopyAbove) {
        // memmove allows `str` to be a view of this same buffer.
        std::memmove(Buffer_.get() + startPosition, str.data(), static_cast<size_t>(length) * sizeof(char16_t));
    } else {
        for (int i = 0; i < length; ++i) Buffer_[startPosition + i] = str[static_cast<size_t>(i)];
    }
}

void FastString::INTERNAL_SetStringLowerFirstChar(std::u16string_view str, int startPosition, int length) {
    INTERNAL_SetString(str, startPosition, length);
    // The checks are repeated because the call above reports a bad range only in the log. A length
    // of 0 leaves no first character to lower.
    if (length > 0 && startPosition >= 0 && static_cast<size_t>(length) <= str.size() &&
        static_cast<int64_t>(startPosition) + length <= capacity_)
        Buffer_[startPosition] = ToLowerInvariant(str[0]);
}

}  // namespace zorv
