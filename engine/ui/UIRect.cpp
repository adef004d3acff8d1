/*
 * Keeps a UI element's 2D layout in step with its object's plain Transform, and converts between
 * screen points and rectangles. Sizes are computed on demand from the parent rectangle and cached.
 * Positions are reconciled lazily: sync() compares the Transform and the reference point with what
 * record() stored last, and so tells whether the element or its parent moved. Setters that change
 * the shape go through editRect(), which settles the element and its descendants before and after
 * the change. Values from content, copies or detached elements wait as pending until sync() can
 * place them.
 */
#include "engine/ui/UIRect.h"
#include "engine/core/Json.h"

#include <cmath>

namespace engine {

// ---------------- the anchored-position field ----------------
void FieldCodec<detail::AnchoredPositionField>::read(const Json& v, detail::AnchoredPositionField& out,
                                                     LoadContext& ctx) {
    Vector2 p;
    FieldCodec<Vector2>::read(v, p, ctx);
    out.value = p;
    // Pending hands the value to the next sync(); with fromCopy cleared, sync() uses it whatever x
    // and y the Transform holds.
    out.pending = true;
    out.fromCopy = false;
}

void FieldCodec<detail::AnchoredPositionField>::write(const detail::AnchoredPositionField& v, Json& out) {
    Vector2 p = v.owner ? v.owner->anchoredForCopy() : v.value;
    FieldCodec<Vector2>::write(p, out);
}

void FieldCodec<detail::AnchoredPositionField>::copy(const detail::AnchoredPositionField& s,
                                                     detail::AnchoredPositionField& d) {
    // Asking the source for its position may place it, so its local position is read only
    // afterwards. d.owner is left alone: it must keep pointing at the destination's own element,
    // because writing and copying read through it.
    d.value = s.owner ? s.owner->anchoredForCopy() : s.value;
    d.pending = true;
    d.fromCopy = s.owner && s.owner->sceneObjectPtr();
    if (d.fromCopy) d.copiedLocal = s.owner->transform().localPosition();
}

// ---------------- rectangle ----------------
RectTransform::RectTransform() {
    anchored_.owner = this;
    anchored_.pending = true;  // a new element sits at anchored (0, 0)
}

void RectTransform::Awake() { sync(); }

void RectTransform::OnAddedToObject() {
    transform().SetLocalListener(this);
    // This call returns at once while the size is still unknown, as it is on a new element, so the
    // children need a call of their own.
    InvalidateSize();
    InvalidateChildSizes();  // their parent rectangle was none until now
}

// A plain move keeps the cached size, which depends on the parent's rectangle and not on position;
// a new parent can change it.
void RectTransform::OnLocalTransformChanged(bool reparented) {
    if (reparented) InvalidateSize();
    sceneObject().notifyChanged();
}

void RectTransform::InvalidateSize() const {
    if (!sizeKnown_) return;
    sizeKnown_ = false;
    InvalidateChildSizes();
}

void RectTransform::InvalidateChildSizes() const {
    if (!sceneObjectPtr()) return;
    for (Transform* c : transform().children())
        if (auto* r = c->sceneObject().GetComponent<RectTransform>()) r->InvalidateSize();
}

RectTransform* RectTransform::parentRect() const {
    if (!sceneObjectPtr()) return nullptr;
    Transform* p = transform().parent();
    return p ? p->sceneObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRectValue() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect();
}

// With a parent 200 wide, anchors 0 to 1 and a size delta of -20, the width is 200 x 1 - 20 = 180.
// Equal anchors make the size delta the whole size.
Vector2 RectTransform::sizeIn(const Rect& parent) const {
    return Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

// With a parent spanning -100 to 100, anchors 0.25 and 0.75 and pivot 0, a is 0.25 and the
// reference point is -100 + 200 x 0.25 = -50.
Vector2 RectTransform::referencePoint(const Rect& parent) const {
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Vector2::Scale(parent.size(), a);
}

Vector2 RectTransform::size() const {
    if (sizeKnown_) return size_;
    Vector2 s = sizeIn(parentRectValue());
    // Without an object there is no parent to measure against, so the result is returned but not
    // cached.
    if (sceneObjectPtr()) {
        size_ = s;
        sizeKnown_ = true;
    }
    return s;
}

// A width of 100 with pivot 0.25 spans -25 to 75, so the pivot is at the local origin.
Rect RectTransform::rect() const {
    Vector2 s = size();
    return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

// Stores the baseline for the next sync(). It must run after the Transform is set, or that sync()
// would take the element's own placement for an outside move.
void RectTransform::record(const Vector2& ref) const {
    synced_ = true;
    Vector3 lp = transform().localPosition();
    lastLocal_ = {lp.x, lp.y};
    lastRef_ = ref;
}

void RectTransform::sync() const {
    if (!sceneObjectPtr()) return;
    Transform& t = transform();
    Vector2 ref = referencePoint(parentRectValue());
    Vector3 lp = t.localPosition();
    auto& a = anchored_;
    // A waiting value is placed before any comparison with the baseline, which does not describe
    // it yet.
    if (a.pending) {
        Vector2 v = a.value;
        // A copy placed somewhere on purpose (a world position, keeping the world pose) keeps that place.
        if (a.fromCopy && (lp.x != a.copiedLocal.x || lp.y != a.copiedLocal.y)) v = Vector2(lp) - ref;
        a.pending = false;
        a.fromCopy = false;
        t.setLocalPosition({ref.x + v.x, ref.y + v.y, lp.z});
        lastAnchored_ = v;
        record(ref);
        return;
    }
    // A Transform move is tested before a changed reference point, so when both happened the
    // element stays where it was put and its anchored position is recomputed. If only the
    // reference changed, say from 0 to 50, an anchored 10 is kept and local x goes from 10 to 60.
    if (!synced_) {
        lastAnchored_ = Vector2(lp) - ref;
    } else if (lp.x != lastLocal_.x || lp.y != lastLocal_.y) {
        lastAnchored_ = Vector2(lp) - ref;  // moved through the Transform
    } else if (ref != lastRef_) {
        t.setLocalPosition({ref.x + lastAnchored_.x, ref.y + lastAnchored_.y, lp.z});  // the parent changed
    }
    record(ref);
}

// Uses an explicit stack, visiting parents before children and siblings in order, and walks on
// through objects without a RectTransform to reach rectangles deeper down.
void RectTransform::syncDescendants() const {
    std::vector<Transform*> stack(transform().children().rbegin(), transform().children().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto* r = t->sceneObject().GetComponent<RectTransform>()) r->sync();
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
}

// Settling first matters: a pending Transform move, here or below, must be measured against the
// old rectangle, not the new one. The anchored position survives the change, so the visible shape
// may shift: with equal anchors and width 100, changing the pivot from 0.5 to 0 turns the span -50
// to 50 around the same local position into 0 to 100.
template <class F>
void RectTransform::editRect(F&& change) {
    if (!sceneObjectPtr()) {
        change();
        return;
    }
    sync();
    syncDescendants();
    Vector2 keep = lastAnchored_;
    change();
    InvalidateSize();
    Vector2 ref = referencePoint(parentRectValue());
    Vector3 lp = transform().localPosition();
    transform().setLocalPosition({ref.x + keep.x, ref.y + keep.y, lp.z});
    lastAnchored_ = keep;
    record(ref);
    syncDescendants();
    sceneObject().notifyChanged();
}

Vector2 RectTransform::anchoredPosition() const {
    if (!sceneObjectPtr()) return anchored_.value;
    sync();
    return lastAnchored_;
}

// A pending value is returned as it is, without sync(), so writing or copying an unplaced element
// does not place it.
Vector2 RectTransform::anchoredForCopy() const {
    if (anchored_.pending || !sceneObjectPtr()) return anchored_.value;
    return anchoredPosition();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, sceneObjectPtr() ? transform().localPosition().z : 0.f};
}

void RectTransform::setAnchoredPosition(const Vector2& v) {
    if (!sceneObjectPtr()) {
        anchored_.value = v;
        anchored_.pending = true;
        return;
    }
    // Clears any pending value and takes in earlier moves; otherwise a later sync() would put the
    // old pending value over v.
    sync();
    Vector2 ref = referencePoint(parentRectValue());
    Vector3 lp = transform().localPosition();
    Vector3 want{ref.x + v.x, ref.y + v.y, lp.z};
    if (want != lp) transform().setLocalPosition(want);  // layouts set the same place every pass
    lastAnchored_ = v;
    record(ref);
}

void RectTransform::setAnchoredPosition3D(const Vector3& v) {
    setAnchoredPosition({v.x, v.y});
    // Depth is stored only in the Transform, so a detached element keeps just x and y.
    if (!sceneObjectPtr()) return;
    Vector3 lp = transform().localPosition();
    transform().setLocalPosition({lp.x, lp.y, v.z});
}

// Unchanged values skip the walk over the children: layouts set the same anchors every frame.
void RectTransform::setAnchorMin(const Vector2& v) {
    if (v != anchorMin_) editRect([&] { anchorMin_ = v; });
}
void RectTransform::setAnchorMax(const Vector2& v) {
    if (v != anchorMax_) editRect([&] { anchorMax_ = v; });
}
void RectTransform::setAnchors(const Vector2& min, const Vector2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    editRect([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::setPivot(const Vector2& v) {
    if (v != pivot_) editRect([&] { pivot_ = v; });
}
void RectTransform::setSizeDelta(const Vector2& v) {
    if (v == sizeDelta_) return;
    editRect([&] { sizeDelta_ = v; });
}

void RectTransform::setOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    Vector2 ap = anchoredPosition() + Vector2::Scale(offset, Vector2(1, 1) - pivot_);
    setSizeDelta(sizeDelta_ - offset);
    setAnchoredPosition(ap);
}

// The mirror case: the upper-right corner moves, so the position shifts by the pivot's share and
// the size delta grows by the offset.
void RectTransform::setOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    Vector2 ap = anchoredPosition() + Vector2::Scale(offset, pivot_);
    setSizeDelta(sizeDelta_ + offset);
    setAnchoredPosition(ap);
}

// Solves sizeIn() for the size delta: size 150 in a parent 200 wide with anchors 0 to 1 needs 150
// - 200 = -50.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 sd = sizeDelta_;
    sd[i] = size - parentRectValue().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.f : 0.f;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
    amin[axis] = anchor;
    amax[axis] = anchor;
    sd[axis] = size;
    // One edit for all three values, so the descendants are not settled again for each.
    editRect([&] {
        anchorMin_ = amin;
        anchorMax_ = amax;
        sizeDelta_ = sd;
    });
    Vector2 ap = anchoredPosition();
    // The pivot's distance from the edge is the inset plus its share of the size. For the right
    // edge, inset 10, size 50 and pivot 0.5 give -10 - 25 = -35, which puts the element's right
    // side at -10.
    ap[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    setAnchoredPosition(ap);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    if (!sceneObjectPtr()) return c;
    anchoredPosition();  // places the element first
    for (auto& p : c) p = transform().TransformPoint(p);
    return c;
}

void RectTransform::ForceUpdateRectTransforms() {
    if (!sceneObjectPtr()) return;
    sync();
    syncDescendants();
}

// ---------------- screen points ----------------
UIRay ScreenPointToUIRay(const SceneObject* camera, const Vector2& screen) {
    UIRay ray;
    UICameraView view;
    if (!camera || !UICameraViewOf(camera, view)) {
        ray.origin = {screen.x, screen.y, 0};
        ray.direction = {0, 0, 1};
        ray.overlay = true;
        return ray;
    }
    Vector2 size = UIScreenSize();
    float w = size.x > 0 ? size.x : 1, h = size.y > 0 ? size.y : 1;
    float aspect = w / h;
    // Maps pixels to -1..1 with y growing upward: x = 600 on a screen 800 wide gives 0.5.
    float nx = screen.x / w * 2 - 1, ny = screen.y / h * 2 - 1;
    Vector3 fwd = view.rotation * Vector3::forward();
    Vector3 right = view.rotation * Vector3::right();
    Vector3 up = view.rotation * Vector3::up();
    ray.overlay = false;
    // Orthographic rays run parallel from shifted origins; perspective rays share the camera's
    // position and fan out by the tangent of half the vertical field of view.
    if (view.orthographic) {
        float hh = view.orthographicSize, hw = hh * aspect;
        ray.origin = view.position + right * (nx * hw) + up * (ny * hh);
        ray.direction = fwd;
    } else {
        float t = std::tan(view.fieldOfView * 0.5f * math::Deg2Rad);
        ray.origin = view.position;
        ray.direction = (fwd + right * (nx * t * aspect) + up * (ny * t)).normalized();
    }
    return ray;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const SceneObject* camera, Vector3& world) {
    if (!rect.sceneObjectPtr()) return false;
    rect.anchoredPosition();  // places it
    UIRay ray = ScreenPointToUIRay(camera, screen);
    Vector3 n = rect.transform().forward();
    float denom = Vector3::Dot(ray.direction, n);
    // A ray parallel to the rectangle's plane never meets it, and dividing by denom would blow up.
    if (std::fabs(denom) < 1e-8f) return false;
    float t = Vector3::Dot(rect.transform().position() - ray.origin, n) / denom;
    // Overlay rays start at z = 0, so an element with negative z is hit at a negative t and still
    // counts. For a camera it would lie behind the view.
    if (!ray.overlay && t < 0) return false;
    world = ray.origin + ray.direction * t;
    return true;
}

// On failure local is left untouched, so callers must check the result or set it beforehand.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                              const SceneObject* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    Vector3 l = rect.transform().InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen,
                                                        const SceneObject* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    return rect.rect().Contains(local);
}

// The reverse of ScreenPointToUIRay(); without a camera view, world x and y are the pixels
// themselves.
Vector2 RectTransformUtility::WorldToScreenPoint(const SceneObject* camera, const Vector3& world) {
    UICameraView view;
    if (!camera || !UICameraViewOf(camera, view)) return {world.x, world.y};
    Vector2 size = UIScreenSize();
    float w = size.x > 0 ? size.x : 1, h = size.y > 0 ? size.y : 1;
    float aspect = w / h;
    Vector3 l = Quaternion::Inverse(view.rotation) * (world - view.position);
    float nx, ny;
    if (view.orthographic) {
        float hh = view.orthographicSize > 0 ? view.orthographicSize : 1;
        nx = l.x / (hh * aspect);
        ny = l.y / hh;
    } else {
        float t = std::tan(view.fieldOfView * 0.5f * math::Deg2Rad);
        // Keeps the division finite for a point level with the camera.
        float z = std::fabs(l.z) > 1e-6f ? l.z : 1e-6f;
        nx = l.x / (z * t * aspect);
        ny = l.y / (z * t);
    }
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h};
}

}  // namespace engine
