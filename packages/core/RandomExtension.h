#pragma once
// Percent chances, coin tosses, draws from two intervals or around excluded numbers, and plain range draws,
// all on engine::Random (integers: min included, max excluded; floats: both included).
#include <vector>

#include "engine/core/Math.h"

namespace zorv {

class RandomExtension {
public:
    RandomExtension() = default;

    // A float draw in [0, 100] strictly below `percentage`.
    static bool Percentage(float percentage);
    static bool Boolean();
    // 1 or -1.
    static int Sign();

    // A draw from [min, minceil] or [maxfloor, max], each interval chosen half of the time whatever its
    // length; an interval with its ends reversed is not used, and 0 when neither is usable.
    static float Union(float min, float minceil, float maxfloor, float max);

    // An integer of [min, max) other than `excludedNumber`; the part below and the part above it are each
    // chosen half of the time.
    static int Exclude(int min, int max, int excludedNumber);
    // Draws in [min, max) until one is not in the list. A list that leaves no number to draw is the argument
    // error, raised before any draw.
    static int Exclude(int min, int max, const std::vector<int>& excludedNumbers);

    static int Range(int min, int max);
    static float Range(float min, float max);
    // Between v.x and v.y.
    static float Range(const engine::Vector2& v);
};

}  // namespace zorv
