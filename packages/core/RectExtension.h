#pragma once
// Rectangles moved, resized and edited edge by edge, an overlap test and random points inside.
#include "engine/core/Math.h"

namespace zorv::Extensions {

class RectExtension {
public:
    using Rect = engine::Rect;

    static float GetRightSide(const Rect& r);
    static float GetRightSide(const Rect& r, float additionalValue);

    // Compares x and y as if they were the rectangles' centres: (0, 0, 1, 1) and (1.2, 0, 4, 1) intersect
    // although their areas do not overlap.
    static bool Intersect(const Rect& r, const Rect& rectB);
    static bool isIntersect(const Rect& r, const Rect& rectB);

    static Rect AddXY(Rect r, float x, float y);
    static Rect Add(Rect r, const engine::Vector3& position);
    static Rect AddX(Rect r, float x);
    static Rect AddY(Rect r, float y);
    static Rect AddWidth(Rect r, float width);
    static Rect AddHeight(Rect r, float height);

    // One edge moved or set; the other three stay where they were.
    static Rect AddXMin(const Rect& r, float x);
    static Rect AddXMax(const Rect& r, float x);
    static Rect AddYMin(const Rect& r, float y);
    static Rect AddYMax(const Rect& r, float y);
    static Rect SetXMin(const Rect& r, float x);
    static Rect SetXMax(const Rect& r, float x);
    static Rect SetYMin(const Rect& r, float y);
    static Rect SetYMax(const Rect& r, float y);

    // x drawn first, then y.
    static engine::Vector2 RandomV2(const Rect& r);
    static engine::Vector3 RandomV3(const Rect& r);

    // Half of left + right.
    static float GetHorizontalAverage(const engine::RectOffset& offset);
};

}  // namespace zorv::Extensions
