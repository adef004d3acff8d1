/*
 * Moves content inside a viewport by drag, spring and inertia. The drag handlers place the content
 * straight from the pointer, while StepUI() springs it back or lets it coast after release,
 * samples the velocity during a drag and reports changes. Both rely on updateBounds(), which
 * measures viewport and content in the viewport's local space; it must run before
 * calculateOffset(), which reads those boxes to find how far the content is off an edge.
 */
#include "engine/ui/UIScroll.h"

#include <cmath>

namespace engine {
namespace {
// Softens the pull past an edge: the result grows with the stretch but stays below the view size.
// A stretch of 100 on a view of 100 gives (1 - 1 / 1.55) x 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * math::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollView::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollView::updateBounds() {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v) return;
    Rect vr = v->rect();
    view_ = {vr.min(), vr.max()};
    if (!c) {
        content_ = {};
        return;
    }
    // Going through world space takes the content's scale and rotation into account; the result is
    // the axis-aligned box around the four corners.
    auto corners = c->GetWorldCorners();
    Vector2 mn{math::Infinity, math::Infinity}, mx{math::NegativeInfinity, math::NegativeInfinity};
    for (const Vector3& w : corners) {
        Vector3 l = v->transform().InverseTransformPoint(w);
        mn = Vector2::Min(mn, {l.x, l.y});
        mx = Vector2::Max(mx, {l.x, l.y});
    }
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
    Vector2 excess = view_.size() - size;
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // View 0 to 100, content 60 to 100, pivot 1: the excess is 60, the centre moves from
            // 80 to 50 and the box becomes 0 to 100, so calculateOffset() sees no gap.
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = view_.size()[a];
        }
    content_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction to add after moving by delta. With view 0 to 100 and content 0 to 300, a
// delta of 20 opens a gap at the low edge and gives -20; a delta of -220 leaves the high edge at
// 80 and gives 20.
Vector2 ScrollView::calculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType == static_cast<int>(ScrollMovement::Unrestricted)) return offset;
    Vector2 mn = content_.min, mx = content_.max;
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal : !vertical) continue;
        mn[a] += delta[a];
        mx[a] += delta[a];
        float maxOffset = view_.max[a] - mx[a];
        float minOffset = view_.min[a] - mn[a];
        if (minOffset < -0.001f) offset[a] = minOffset;
        else if (maxOffset > 0.001f) offset[a] = maxOffset;
    }
    return offset;
}

void ScrollView::setContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    // The bounds are measured again only after a real move, so the boxes keep matching the
    // content.
    if (p != now) {
        c->setAnchoredPosition(p);
        updateBounds();
    }
}

float ScrollView::horizontalNormalizedPosition() {
    updateBounds();
    float cs = content_.size().x, vs = view_.size().x;
    if (cs <= vs || math::Approximately(cs, vs)) return view_.min.x > content_.min.x ? 1.f : 0.f;
    // View 0 to 100 over content -50 to 250 reads 50 / 200 = 0.25. The branch above keeps the
    // divisor from being zero.
    return (view_.min.x - content_.min.x) / (cs - vs);
}

float ScrollView::verticalNormalizedPosition() {
    updateBounds();
    float cs = content_.size().y, vs = view_.size().y;
    if (cs <= vs || math::Approximately(cs, vs)) return view_.min.y > content_.min.y ? 1.f : 0.f;
    return (view_.min.y - content_.min.y) / (cs - vs);
}

// The value is not clamped, and the horizontal and vertical switches are not consulted. With view
// 0 to 100 and content 0 to 300, 0.25 puts the content's low edge at -50. Velocity on the axis is
// dropped so that inertia does not carry the content off again.
void ScrollView::setNormalized(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    float hidden = content_.size()[axis] - view_.size()[axis];
    float contentMin = view_.min[axis] - value * hidden;
    Vector2 ap = c->anchoredPosition();
    float target = ap[axis] + contentMin - content_.min[axis];
    if (std::fabs(ap[axis] - target) > 0.01f) {
        ap[axis] = target;
        c->setAnchoredPosition(ap);
        velocity[axis] = 0;
        updateBounds();
    }
}

void ScrollView::updatePrevious() {
    prevPosition_ = content.get() ? content->anchoredPosition() : Vector2();
    prevView_ = view_;
    prevContent_ = content_;
}

void ScrollView::OnEnable() {
    updateBounds();
    updatePrevious();
    // OnDisable() leaves registered_ set and StepUI() clears it, so switching off and on between
    // two steps does not register twice.
    if (!registered_) {
        registered_ = true;
        UI().Animate(*this);
    }
}

bool ScrollView::StepUI(float dt) {
    if (!isActiveAndEnabled()) {
        registered_ = false;
        return false;
    }
    RectTransform* c = content.get();
    if (!c) return true;
    updateBounds();
    Vector2 offset = calculateOffset({});
    if (!dragging_ && (offset != Vector2() || velocity != Vector2())) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == static_cast<int>(ScrollMovement::Elastic) && offset[a] != 0) {
                float speed = velocity[a];
                pos[a] = math::SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, math::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[a] = speed;
            } else if (inertia) {
                // Scaling by a power of dt makes the decay independent of frame rate: at 0.135, a
                // speed of 200 falls to 27 after one second.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        // The limit is applied to the planned position, before the content is moved.
        if (movementType == static_cast<int>(ScrollMovement::Clamped)) pos += calculateOffset(pos - c->anchoredPosition());
        setContentAnchoredPosition(pos);
    }
    // Must precede updatePrevious(), which would erase the distance moved. A pointer held still
    // feeds in zero, so the velocity fades before release.
    if (dragging_ && inertia && dt > 0) {
        Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity = Vector2::LerpUnclamped(velocity, fresh, math::Min(dt * 10, 1.f));
    }
    if (!(view_ == prevView_) || !(content_ == prevContent_) || c->anchoredPosition() != prevPosition_) {
        // The baseline is stored before the callbacks run, so content moved by a handler counts as
        // a change in the next step.
        updatePrevious();
        onValueChanged.Invoke(normalizedPosition());
    }
    return true;
}

void ScrollView::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    velocity = {};
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !content) return;
    RectTransform* v = viewRect();
    if (!v) return;
    updateBounds();
    // Stays zero if the pointer's ray misses the viewport's plane.
    pointerStart_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera.get(), pointerStart_);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !isActiveAndEnabled() || !content) return;
    RectTransform* v = viewRect();
    Vector2 local;
    if (!v || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera.get(), local))
        return;
    updateBounds();
    // Measured from the start of the drag, not from the last event, so corrections at the edges do
    // not add up.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 offset = calculateOffset(pos - content->anchoredPosition());
    pos += offset;
    // The offset has already put the content at the edge; this lets it past by the softened
    // amount. Pulled 20 too far on a view of 100, it shows about 9.9.
    if (movementType == static_cast<int>(ScrollMovement::Elastic))
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], view_.size()[a]);
    setContentAnchoredPosition(pos);
}

void ScrollView::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    // Velocity is kept, so StepUI() goes on from the drag's last speed.
    dragging_ = false;
}

}  // namespace engine
