/*
 * Writes integers as text, parses them, and works on their bits. The fills share one path:
 * Magnitude removes the sign, a digit count fixes where the text ends, and FillMagnitude writes
 * backwards from there. The functions in detail do the same for 64-bit values, so other number
 * code can use them. Texts for small numbers come from a table built on first use.
 */
#include "packages/core/IntExtension.h"

#include <array>
#include <climits>
#include <stdexcept>

#include "packages/core/LibrarySupport.h"
#include "packages/core/RandomExtension.h"
#include "packages/core/StringExtension.h"
#include "packages/core/Utf16Text.h"

namespace zorv {

namespace {

// Adding 1 before negating avoids overflow for the lowest int64_t, whose positive value does not
// fit the type. For -5 this is 4 + 1.
uint64_t Magnitude(int64_t v) { return v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v); }

// The decision tree: comparisons only, no loop.
int DigitCount(uint64_t v) {
    // Right only up to ten digits, so DecimalLength sends larger values elsewhere. 1234567 takes 4
    // + DigitCount(123), then 2 + DigitCount(1), which makes 7.
    if (v >= 100'000'000) return v / 100'000'000 > 9 ? 10 : 9;
    if (v >= 10'000) return 4 + DigitCount(v / 10'000);
    if (v >= 100) return 2 + DigitCount(v / 100);
    return v >= 10 ? 2 : 1;
}

void Put(std::span<char16_t> table, long long position, char16_t c) {
    if (position < 0 || position >= static_cast<long long>(table.size()))
        detail::ThrowIndex(position, static_cast<long long>(table.size()));
    table[static_cast<size_t>(position)] = c;
}

int FillMagnitude(uint64_t m, int digits, std::span<char16_t> table, int index) {
    // The last digit goes first, so a text running past the end of the array fails before any
    // digit is written. The digits argument must match m: too few would cut leading digits, too
    // many would add zeros in front.
    for (long long p = static_cast<long long>(index) + digits - 1; p >= index; --p) {
        Put(table, p, static_cast<char16_t>(u'0' + m % 10));
        m /= 10;
    }
    return index + digits;
}

}  // namespace

namespace detail {
int DecimalLength(int64_t v) {
    const uint64_t m = Magnitude(v);
    const int n = m > 9'999'999'999ULL ? static_cast<int>(std::to_string(m).size()) : DigitCount(m);
    return n + (v < 0 ? 1 : 0);
}

int FillDecimal(int64_t v, std::span<char16_t> table, int index) {
    if (v < 0) Put(table, index++, u'-');
    const uint64_t m = Magnitude(v);
    // The sign is already written, so the length is asked for the magnitude alone. The lowest
    // int64_t has a magnitude one above INT64_MAX; capping it is harmless because both have 19
    // digits.
    return FillMagnitude(m, DecimalLength(static_cast<int64_t>(m > INT64_MAX ? INT64_MAX : m)), table, index);
}
}  // namespace detail

const std::string& IntExtension::Cached(int number) {
    static const std::array<std::string, 1000> intCache = [] {
        std::array<std::string, 1000> cache;
        for (int i = 0; i < 1000; ++i) cache[static_cast<size_t>(i)] = std::to_string(i);
        return cache;
    }();
    // A number outside the table, negative ones included, makes at() throw std::out_of_range.
    return intCache.at(static_cast<size_t>(number));
}

std::string IntExtension::ToStringFast(int number) {
    if (number >= 0 && number < 1000) return Cached(number);
    return std::to_string(number);
}

// An integer's plain text has no separators, so every culture writes it the same.
std::string IntExtension::ToStringFast(int number, const Culture&) { return ToStringFast(number); }

std::string IntExtension::ToStringFast(int n, std::string_view format) { return StringExtension::Format(format, n); }

int IntExtension::GetLength(int i) { return detail::DecimalLength(i); }

// A negative value gives 1 rather than an error, unlike FillPositive.
int IntExtension::GetLengthPositive(int i) { return i < 0 ? 1 : DigitCount(static_cast<uint64_t>(i)); }

int IntExtension::Fill(int number, std::span<char16_t> table, int index) {
    return detail::FillDecimal(number, table, index);
}

int IntExtension::FillPositive(int number, std::span<char16_t> table, int index) {
    if (number < 0) throw std::invalid_argument("FillPositive takes a value that is not negative.");
    return FillMagnitude(static_cast<uint64_t>(number), DigitCount(static_cast<uint64_t>(number)), table, index);
}

int IntExtension::ToInt32(std::string_view value) {
    if (value.empty()) return 0;
    // The digits are read as a positive number from position 1 and then negated with wrapping; a
    // lone "-" gives 0.
    if (value[0] == '-') return detail::WrapSub(0, ToInt32Impl(value, 1));
    return ToInt32Impl(value);
}

// startIndex counts UTF-16 units, not bytes, and one at or past the end gives 0. "42" goes 4, then
// 4 * 10 + 2. Other characters are not rejected: "4a" gives 40 + 49 = 89.
int IntExtension::ToInt32Impl(std::string_view value, int startIndex) {
    const std::u16string units = text::ToUtf16(value);
    if (startIndex < 0) detail::ThrowIndex(startIndex, static_cast<long long>(units.size()));
    int result = 0;
    for (size_t i = static_cast<size_t>(startIndex); i < units.size(); ++i)
        result = detail::WrapAdd(detail::WrapMul(result, 10), static_cast<int>(units[i]) - '0');
    return result;
}

std::vector<int> IntExtension::ToIntArray(const std::vector<uint16_t>& array) {
    return std::vector<int>(array.begin(), array.end());
}

int IntExtension::AddBit(int flags, int bitIndex) {
    // The mask keeps the shift within 0 to 31, so index 33 means bit 1 and -1 means bit 31. The
    // unsigned type lets bit 31 be set without signed overflow.
    return static_cast<int>(static_cast<uint32_t>(flags) | (1u << (static_cast<uint32_t>(bitIndex) & 31u)));
}
int IntExtension::RemoveBit(int flags, int bitIndex) {
    return static_cast<int>(static_cast<uint32_t>(flags) & ~(1u << (static_cast<uint32_t>(bitIndex) & 31u)));
}
bool IntExtension::HasBit(int flags, int bitIndex) {
    return (static_cast<uint32_t>(flags) & (1u << (static_cast<uint32_t>(bitIndex) & 31u))) != 0;
}
int IntExtension::AddFlag(int flags, int flag) { return flags | flag; }
int IntExtension::RemoveFlag(int flags, int flag) { return flags & ~flag; }
// A flag of 0 has no bits to share and gives false.
bool IntExtension::HasFlag(int flags, int flag) { return (flags & flag) != 0; }

int IntExtension::RandomBit(int bits) {
    // Without a set bit the loop below would never end.
    if (bits == 0) return -1;
    const int count = RandomExtension::Range(0, 32);
    // A draw of 0 counts as 1. With bits 0 and 2 set and a target of 3, the walk sees 0, 2, then 0
    // again and returns 0.
    const int target = count == 0 ? 1 : count;
    int seen = 0;
    for (int i = 0;; i = (i + 1) & 31)
        if (HasBit(bits, i) && ++seen == target) return i;
}

int IntExtension::IncrementCeil(int i, int max, int incrementValue, int defaultValue) {
    if (defaultValue >= max)
        throw std::invalid_argument("IncrementCeil: a defaultValue of max or more never comes back below max.");
    // The sum itself wraps at the int range; 64 bits are for the step, since max - defaultValue
    // can exceed int.
    int64_t value = detail::WrapAdd(i, incrementValue);
    const int64_t step = static_cast<int64_t>(max) - defaultValue;  // what each wrap takes away, above 0
    // As many wraps as it takes, at once: the value ends in [defaultValue, max).
    if (value >= max) value -= ((value - max) / step + 1) * step;
    // With max 10 and defaultValue 2 the step is 8, so a sum of 27 loses three steps and ends at
    // 3. A sum below max is returned unchanged, even when it is under defaultValue.
    return static_cast<int>(value);
}

}  // namespace zorv
