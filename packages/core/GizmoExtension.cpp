/*
 * Draws a rectangle as four separate gizmo lines between the corners given by its smallest and
 * largest x and y, leaving the inside unfilled.
 */
#include "packages/core/GizmoExtension.h"

#include "engine/rendering/RenderSettings.h"

namespace zorv {

void GizmoExtension::DrawRect(const engine::Rect& rect) {
    using engine::Gizmos;
    using engine::Vector3;
    const float x0 = rect.xMin(), x1 = rect.xMax(), y0 = rect.yMin(), y1 = rect.yMax();
    Gizmos::DrawLine(Vector3(x0, y0, 0), Vector3(x1, y0, 0));
    Gizmos::DrawLine(Vector3(x0, y0, 0), Vector3(x0, y1, 0));
    Gizmos::DrawLine(Vector3(x0, y1, 0), Vector3(x1, y1, 0));
    Gizmos::DrawLine(Vector3(x1, y0, 0), Vector3(x1, y1, 0));
}

}  // namespace zorv
