#pragma once
// 32-bit integers as text, fast: cached texts for 0 to 999, a digit count by comparisons, digits written
// straight into a caller's array of 16-bit characters, a plain parser, bit and flag operations, a random set
// bit and a cyclic increment.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packages/core/Culture.h"

namespace zorv {

class IntExtension {
public:
    // From the cache for 0 to 999, otherwise converted.
    static std::string ToStringFast(int number);
    static std::string ToStringFast(int number, const Culture& format);
    // Through StringExtension.Format's cache.
    static std::string ToStringFast(int n, std::string_view format);

    // Characters of the decimal text, minus sign included (11 for the most negative int).
    static int GetLength(int i);
    // Digits of a value that is not negative.
    static int GetLengthPositive(int i);

    // The decimal text written at `index`; returns the position after it. The array is never grown: a text
    // that does not fit is the index error.
    static int Fill(int number, std::span<char16_t> table, int index = 0);
    // The same for a value that is not negative (a negative one is the argument error).
    static int FillPositive(int number, std::span<char16_t> table, int index = 0);

    // An optional '-' and digits, value * 10 + (unit - '0') per character, wrapping and unchecked: only plain
    // digit texts give meaningful results. The empty text is 0.
    static int ToInt32(std::string_view value);
    static int ToInt32Impl(std::string_view value, int startIndex = 0);
    static std::vector<int> ToIntArray(const std::vector<uint16_t>& array);

    // Bit indices are taken modulo 32.
    static int AddBit(int flags, int bitIndex);
    static int RemoveBit(int flags, int bitIndex);
    static bool HasBit(int flags, int bitIndex);
    static int AddFlag(int flags, int flag);
    static int RemoveFlag(int flags, int flag);
    // Any common bit.
    static bool HasFlag(int flags, int flag);

    // The index of a set bit: a draw in [0, 32) counts set bits round and round from bit 0 (so it is not
    // uniform over the set bits); -1 for no bits.
    static int RandomBit(int bits);

    // i + incrementValue, wrapped back by (max - defaultValue) while it is max or more. A defaultValue of max
    // or more could never bring it below max: the argument error.
    static int IncrementCeil(int i, int max, int incrementValue = 1, int defaultValue = 0);

    static const std::string& Cached(int number);  // 0 to 999
};

namespace detail {
// The decimal text of any 64-bit value, for the fills that carry past 32 bits.
int DecimalLength(int64_t v);
int FillDecimal(int64_t v, std::span<char16_t> table, int index);
}  // namespace detail

}  // namespace zorv
