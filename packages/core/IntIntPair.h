#pragma once
// Two integers side by side, both 0 until set.
namespace zorv {

class IntIntPair {
public:
    int Key = 0;
    int Value = 0;
};

}  // namespace zorv
