#pragma once
// A rectangle's outline in the debug gizmo drawing.
#include "engine/core/Math.h"

namespace zorv {

class GizmoExtension {
public:
    // Four lines in the plane z = 0, in the current gizmo colour: bottom, left, top, right.
    static void DrawRect(const engine::Rect& rect);
};

}  // namespace zorv
