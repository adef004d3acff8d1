#pragma once
// Bit operations over 64-bit sets; bit indices are taken modulo 64.
#include <cstdint>

namespace zorv {

class LongExtension {
public:
    static int64_t AddBit(int64_t flags, int bitIndex);
    static int64_t RemoveBit(int64_t flags, int bitIndex);
    static bool HasBit(int64_t flags, int bitIndex);
    // The index of a set bit: a draw in [0, 64) counts set bits round and round from bit 0; -1 for no bits.
    static int RandomBit(int64_t bits);
};

}  // namespace zorv
