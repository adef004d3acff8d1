/*
 * Turns engine random draws into chances, signs and restricted ranges. The restricted forms either
 * pick one allowed interval and draw once, or draw repeatedly until a value is allowed.
 */
#include "packages/core/RandomExtension.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Random.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

// A percentage of 0 or less never succeeds, and anything above 100 always does.
bool RandomExtension::Percentage(float percentage) { return engine::Random::Range(0.0f, 100.0f) < percentage; }

bool RandomExtension::Boolean() { return engine::Random::value() > 0.5f; }

int RandomExtension::Sign() { return engine::Random::value() > 0.5f ? 1 : -1; }

float RandomExtension::Union(float min, float minceil, float maxfloor, float max) {
    // An interval with equal ends is usable and yields that single value.
    const bool lower = min <= minceil;
    const bool upper = maxfloor <= max;
    if (!lower && !upper) return 0;
    if (lower && upper) {
        if (engine::Random::Range(0, 100) < 50) return engine::Random::Range(min, minceil);
        return engine::Random::Range(maxfloor, max);
    }
    return lower ? engine::Random::Range(min, minceil) : engine::Random::Range(maxfloor, max);
}

// When excludedNumber sits at either end of the range, one draw covers the other side. Otherwise a
// coin picks the side, so numbers are not equally likely: for 0 to 10 without 1, the 0 comes up
// half of the time and each of 2 to 9 about one time in sixteen.
int RandomExtension::Exclude(int min, int max, int excludedNumber) {
    if (excludedNumber == min) return engine::Random::Range(detail::WrapAdd(min, 1), max);
    if (detail::WrapAdd(excludedNumber, 1) == max) return engine::Random::Range(min, excludedNumber);
    if (engine::Random::value() > 0.5f) return engine::Random::Range(min, excludedNumber);
    return engine::Random::Range(detail::WrapAdd(excludedNumber, 1), max);
}

int RandomExtension::Exclude(int min, int max, const std::vector<int>& excludedNumbers) {
    const auto excluded = [&](int v) {
        return std::find(excludedNumbers.begin(), excludedNumbers.end(), v) != excludedNumbers.end();
    };
    // What a draw can give: [min, max), or min alone when the range is empty. When the list holds all of it,
    // drawing again would never end.
    if (max <= min) {
        if (excluded(min)) throw std::invalid_argument("Every number of the range is excluded.");
    } else {
        std::vector<int> inside;
        for (int v : excludedNumbers)
            if (v >= min && v < max) inside.push_back(v);
        // Sorting puts duplicates side by side, which unique needs. For 0 to 3 and the list {2, 2,
        // 5}, inside is {2, 2} and distinct is 1, so two numbers remain to draw.
        std::sort(inside.begin(), inside.end());
        const auto distinct = std::unique(inside.begin(), inside.end()) - inside.begin();
        // The width is taken in 64 bits because max - min can exceed an int when the ends have
        // opposite signs.
        if (static_cast<int64_t>(distinct) >= static_cast<int64_t>(max) - static_cast<int64_t>(min))
            throw std::invalid_argument("Every number of the range is excluded.");
    }
    while (true) {
        const int v = engine::Random::Range(min, max);
        if (!excluded(v)) return v;
    }
}

int RandomExtension::Range(int min, int max) { return engine::Random::Range(min, max); }
float RandomExtension::Range(float min, float max) { return engine::Random::Range(min, max); }
float RandomExtension::Range(const engine::Vector2& v) { return engine::Random::Range(v.x, v.y); }

}  // namespace zorv
