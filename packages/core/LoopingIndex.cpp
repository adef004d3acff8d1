/*
 * Keeps a ring position, wrapped by one Capacity, beside an unclamped step count. Next and
 * Previous move both, while Set restarts the count from its argument.
 */
#include "packages/core/LoopingIndex.h"

#include "packages/core/LibrarySupport.h"

namespace zorv {

int LoopingIndex::NextIndex(int i) const {
    const int r = detail::WrapAdd(current, i);
    return r >= Capacity ? detail::WrapSub(r, Capacity) : r;
}

int LoopingIndex::PreviousIndex(int i) const {
    const int r = detail::WrapSub(current, i);
    return r < 0 ? detail::WrapAdd(r, Capacity) : r;
}

void LoopingIndex::Set(int index) {
    currentUnclampedIndex_ = index;
    // Only the upper edge wraps here: with Capacity 5, 6 becomes 1, but a negative index is stored
    // unchanged.
    current = index >= Capacity ? detail::WrapSub(index, Capacity) : index;
}

void LoopingIndex::Next(int i) {
    current = NextIndex(i);
    currentUnclampedIndex_ = detail::WrapAdd(currentUnclampedIndex_, i);
}

void LoopingIndex::Previous() {
    // At 0 the step is taken from Capacity, so 0 of 5 becomes 4.
    current = detail::WrapSub(current > 0 ? current : Capacity, 1);
    currentUnclampedIndex_ = detail::WrapSub(currentUnclampedIndex_, 1);
}

LoopingIndex LoopingIndex::next() const {
    LoopingIndex n(Capacity);
    n.Set(NextIndex(1));
    return n;
}

LoopingIndex LoopingIndex::previous() const {
    LoopingIndex p(Capacity);
    p.Set(PreviousIndex(1));
    return p;
}

int operator+(const LoopingIndex& index, int i) {
    // A negative i becomes a positive step the other way, so the helper wraps at the edge being
    // approached.
    return i > 0 ? index.NextIndex(i) : index.PreviousIndex(detail::WrapSub(0, i));
}

int operator-(const LoopingIndex& index, int i) {
    return i >= 0 ? index.PreviousIndex(i) : index.NextIndex(detail::WrapSub(0, i));
}

std::string LoopingIndex::ToString() const {
    return "[" + std::to_string(current) + ", (" + std::to_string(Capacity) + ")]";
}

}  // namespace zorv
