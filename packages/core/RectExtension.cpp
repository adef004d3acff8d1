/*
 * Derives new rectangles by shifting, resizing or moving one edge, and draws random points inside
 * them. Results are returned as new values, leaving the caller's rectangle alone. The edge
 * functions go through FromEdges, which turns four edges back into a corner and a size.
 */
#include "packages/core/RectExtension.h"

#include <cmath>

#include "engine/core/Random.h"
#include "packages/core/LibrarySupport.h"

namespace zorv::Extensions {

using engine::Rect;

namespace {
// Takes both x edges and then both y edges, unlike Rect's own x, y, width, height. Nothing is
// clamped, so crossed edges give a negative size.
Rect FromEdges(float xMin, float xMax, float yMin, float yMax) { return {xMin, yMin, xMax - xMin, yMax - yMin}; }
}  // namespace

float RectExtension::GetRightSide(const Rect& r) { return r.x + r.width; }
float RectExtension::GetRightSide(const Rect& r, float additionalValue) { return r.x + r.width + additionalValue; }

bool RectExtension::Intersect(const Rect& r, const Rect& rectB) {
    return std::fabs(r.x - rectB.x) < std::fabs(r.width + rectB.width) * 0.5f &&
           std::fabs(r.y - rectB.y) < std::fabs(r.height + rectB.height) * 0.5f;
}
bool RectExtension::isIntersect(const Rect& r, const Rect& rectB) { return Intersect(r, rectB); }

Rect RectExtension::AddXY(Rect r, float x, float y) { return {r.x + x, r.y + y, r.width, r.height}; }
Rect RectExtension::Add(Rect r, const engine::Vector3& position) { return AddXY(r, position.x, position.y); }
Rect RectExtension::AddX(Rect r, float x) { return {r.x + x, r.y, r.width, r.height}; }
Rect RectExtension::AddY(Rect r, float y) { return {r.x, r.y + y, r.width, r.height}; }
Rect RectExtension::AddWidth(Rect r, float width) { return {r.x, r.y, r.width + width, r.height}; }
Rect RectExtension::AddHeight(Rect r, float height) { return {r.x, r.y, r.width, r.height + height}; }

// Moving one edge keeps the opposite one in place, so the size changes too: x from 0 to 10 with 3
// added to its minimum becomes x 3 and width 7, whereas AddX keeps the width.
Rect RectExtension::AddXMin(const Rect& r, float x) { return FromEdges(r.xMin() + x, r.xMax(), r.yMin(), r.yMax()); }
Rect RectExtension::AddXMax(const Rect& r, float x) { return FromEdges(r.xMin(), r.xMax() + x, r.yMin(), r.yMax()); }
Rect RectExtension::AddYMin(const Rect& r, float y) { return FromEdges(r.xMin(), r.xMax(), r.yMin() + y, r.yMax()); }
Rect RectExtension::AddYMax(const Rect& r, float y) { return FromEdges(r.xMin(), r.xMax(), r.yMin(), r.yMax() + y); }
Rect RectExtension::SetXMin(const Rect& r, float x) { return FromEdges(x, r.xMax(), r.yMin(), r.yMax()); }
Rect RectExtension::SetXMax(const Rect& r, float x) { return FromEdges(r.xMin(), x, r.yMin(), r.yMax()); }
Rect RectExtension::SetYMin(const Rect& r, float y) { return FromEdges(r.xMin(), r.xMax(), y, r.yMax()); }
Rect RectExtension::SetYMax(const Rect& r, float y) { return FromEdges(r.xMin(), r.xMax(), r.yMin(), y); }

engine::Vector2 RectExtension::RandomV2(const Rect& r) {
    // Drawn in separate statements to fix the order, x before y; swapping them would change the
    // points a given random sequence produces.
    const float x = engine::Random::Range(r.xMin(), r.xMax());
    const float y = engine::Random::Range(r.yMin(), r.yMax());
    return {x, y};
}
engine::Vector3 RectExtension::RandomV3(const Rect& r) {
    const engine::Vector2 p = RandomV2(r);
    return {p.x, p.y, 0.0f};
}

float RectExtension::GetHorizontalAverage(const engine::RectOffset& offset) {
    // The sum is halved as a float, so left 3 and right 4 give 3.5, not 3.
    return static_cast<float>(detail::WrapAdd(offset.left, offset.right)) * 0.5f;
}

}  // namespace zorv::Extensions
