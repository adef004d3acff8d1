#pragma once
// A shuffle bag: every value of a run is handed out once before any value repeats. The first value of a run
// may equal the last of the run before.
#include <vector>

namespace zorv {

class AntiRepeatRandom {
public:
    // `seed` values: offset, offset + 1, ..., offset + seed - 1. A negative count cannot be a bag (the
    // overflow error).
    AntiRepeatRandom(int seed, int offset);

    // An empty bag is the index error.
    int Next();

private:
    std::vector<int> values;  // the bag; its order changes as values are handed out
    int index = 0;            // values of the current run handed out so far
};

}  // namespace zorv
