#pragma once
// An index that steps around a ring of `Capacity` positions. Each wrap adds or subtracts the capacity once,
// so a step of a capacity or more can leave the ring.
#include <string>

namespace zorv {

class LoopingIndex {
public:
    int Capacity = 0;

    LoopingIndex() = default;
    explicit LoopingIndex(int capacity) : Capacity(capacity) {}

    // Steps taken, without wrapping.
    int currentUnclampedIndex() const { return currentUnclampedIndex_; }

    int NextIndex(int i) const;
    int PreviousIndex(int i) const;
    void Set(int index);
    void Next(int i);
    void Previous();

    // A new index one step on (or back), whose unclamped count is its new position.
    LoopingIndex next() const;
    LoopingIndex previous() const;

    friend int operator+(const LoopingIndex& index, int i);
    friend int operator-(const LoopingIndex& index, int i);
    operator int() const { return current; }

    // "[current, (Capacity)]"
    std::string ToString() const;

private:
    int current = 0;
    int currentUnclampedIndex_ = 0;
};

}  // namespace zorv
