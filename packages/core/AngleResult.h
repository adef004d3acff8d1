#pragma once
// The launch angles that hit a point: both roots of the ballistic equation, in degrees and radians.
#include <string>

namespace zorv {

struct AngleResult {
    bool HasResult = false;  // false when the point is out of reach at that speed
    float AngleLower = 0;    // degrees of the minus-root angle
    float AngleHigher = 0;   // degrees of the plus-root angle
    float AngleLowerRadian = 0;
    float AngleHigherRadian = 0;

    std::string ToString() const;
};

}  // namespace zorv
