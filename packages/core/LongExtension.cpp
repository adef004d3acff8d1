/*
 * Sets, clears and tests single bits in unsigned arithmetic, with a random pick of a set bit built
 * on the test.
 */
#include "packages/core/LongExtension.h"

#include "engine/core/Random.h"

namespace zorv {

namespace {
uint64_t Bit(int bitIndex) { return uint64_t{1} << (static_cast<uint32_t>(bitIndex) & 63u); }
}  // namespace

int64_t LongExtension::AddBit(int64_t flags, int bitIndex) {
    return static_cast<int64_t>(static_cast<uint64_t>(flags) | Bit(bitIndex));
}
int64_t LongExtension::RemoveBit(int64_t flags, int bitIndex) {
    return static_cast<int64_t>(static_cast<uint64_t>(flags) & ~Bit(bitIndex));
}
bool LongExtension::HasBit(int64_t flags, int bitIndex) { return (static_cast<uint64_t>(flags) & Bit(bitIndex)) != 0; }

int LongExtension::RandomBit(int64_t bits) {
    // Without this the loop below would never end. With bits 3 and 5 set, a draw of 3 passes 3 and
    // 5, wraps and returns 3.
    if (bits == 0) return -1;
    const int count = engine::Random::Range(0, 64);
    const int target = count == 0 ? 1 : count;
    int seen = 0;
    for (int i = 0;; i = (i + 1) & 63)
        if (HasBit(bits, i) && ++seen == target) return i;
}

}  // namespace zorv
