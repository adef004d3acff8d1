/*
 * Keeps each root canvas sized and placed for the screen and lays out the UI under it, redoing
 * only what changed. Change notices mark canvases dirty, objects outside a canvas go to a loose
 * list, and text that no layout measures is queued. UpdateCanvases then handles loose objects,
 * canvases and queued texts in that order, comparing stored digests to find field writes that sent
 * no notice. While it moves things itself, rebuilding_ turns notices into a count, which decides
 * whether another pass is needed. A running hit version tells pointer code when earlier results no
 * longer hold.
 */
#include "engine/core/Guarded.h"
#include "engine/ui/UICanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIText.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

// Treats the first component with a reflected fieldOfView as the camera, so no camera type is
// needed here. A value of the wrong JSON kind leaves that member of v as the caller had it, and
// the result is still true.
bool ReadViewFromFields(const SceneObject& o, UICameraView& v) {
    for (auto& c : o.components()) {
        const TypeInfo* t = c->type();
        if (!t) continue;
        const FieldInfo* fov = t->FindField("fieldOfView");
        if (!fov) continue;
        const void* self = static_cast<const Object*>(c.get());
        Json f = fov->write(self);
        if (f.is_number()) v.fieldOfView = static_cast<float>(f.get<double>());
        if (const FieldInfo* ortho = t->FindField("orthographic")) {
            Json b = ortho->write(self);
            if (b.is_boolean()) v.orthographic = b.get<bool>();
        }
        if (const FieldInfo* size = t->FindField("orthographicSize")) {
            Json s = size->write(self);
            if (s.is_number()) v.orthographicSize = static_cast<float>(s.get<double>());
        }
        v.position = o.transform().position();
        v.rotation = o.transform().rotation();
        return true;
    }
    return false;
}

}  // namespace

UISystem& UI() { return Runtime::current().system<UISystem>(); }

// Without a runtime the answer is a fixed 2400 x 1080, so sizes can still be computed.
Vector2 UIScreenSize() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return {2400, 1080};
    return rt->system<UISystem>().screenSize();
}

// An installed cameraViewSource decides alone, even when it returns false; the reflected fields
// are read only when there is no source.
bool UICameraViewOf(const SceneObject* camera, UICameraView& out) {
    if (!camera) return false;
    Runtime* rt = Runtime::currentOrNull();
    UISystem* ui = rt ? rt->findSystem<UISystem>() : nullptr;
    if (ui && ui->cameraViewSource) return ui->cameraViewSource(*camera, out);
    return ReadViewFromFields(*camera, out);
}

// ---------------- canvas ----------------
void Canvas::OnAddedToObject() {
    // If the UI system does not exist yet nothing is registered here; attach() collects such
    // canvases later.
    if (Runtime* rt = sceneObject().runtime())
        if (UISystem* ui = rt->findSystem<UISystem>()) ui->AddCanvas(*this);
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !p->sceneObject().GetComponentInParent<Canvas>(true);
}

// Climbs to the top without stopping, so the last canvas found wins: for C inside B inside A the
// result is A.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->sceneObject().GetComponent<Canvas>()) root = c;
    return root;
}

// A nested canvas reports its root's scale. For a root in screen space this is the value stored by
// the last place(), so it lags behind a scaler change until the next pass.
float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (rendersInWorldSpace()) return 1;
    return scale_;
}

// Without overrideSorting a nested canvas takes its order from the nearest canvas above,
// recursively: order 5 under a root of order 2 gives 2.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    Transform* p = transform().parent();
    Canvas* up = p ? p->sceneObject().GetComponentInParent<Canvas>(true) : nullptr;
    return up ? up->effectiveSortingOrder() : sortingOrder;
}

void Canvas::Layout() {
    if (!isRootCanvas() || rendersInWorldSpace()) return;
    place(UIScreenSize());
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->ForceUpdateRectTransforms();
}

// Sizes the rectangle in canvas units and sets the transform that maps it to the screen or the
// camera plane. The result is true only if anchors, pivot or size changed; a mere move or rescale
// returns false, because the children's layout does not depend on it.
bool Canvas::place(const Vector2& screen) {
    if (rendersInWorldSpace()) return false;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = sceneObject().AddComponent<RectTransform>();
    const Vector2 min0 = rt->anchorMin(), max0 = rt->anchorMax(), pivot0 = rt->pivot(), size0 = rt->sizeDelta();
    float s = 1;
    if (auto* scaler = GetComponent<CanvasScaler>()) s = scaler->ComputeScale(screen);
    // The negated test also catches NaN. A zero or broken scale would otherwise reach the division
    // below.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    scale_ = s;
    // A 2400 x 1080 screen at scale 1.5 gives a canvas of 1600 x 720 units.
    Vector2 size = screen / s;
    if (rt->anchorMin() != Vector2() || rt->anchorMax() != Vector2()) rt->setAnchors({}, {});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta(size);

    Transform& t = transform();
    UICameraView view;
    Vector3 pos{screen.x * 0.5f, screen.y * 0.5f, 0};
    Quaternion rot = Quaternion::identity();
    float k = s;
    // With no camera, or none whose view can be read, the canvas keeps the overlay placement
    // computed above.
    if (mode() == CanvasRenderMode::ScreenSpaceCamera && worldCamera && UICameraViewOf(worldCamera.get(), view)) {
        // World height visible at planeDistance. With a 60 degree view at distance 100 it is 2 *
        // 100 * tan(30) = 115.5, so a canvas 720 units high gets a scale of about 0.16 and fills
        // the view vertically.
        float height = view.orthographic
                           ? 2 * view.orthographicSize
                           : 2 * planeDistance * std::tan(view.fieldOfView * 0.5f * math::Deg2Rad);
        k = size.y > 0 ? height / size.y : 1;
        pos = view.position + (view.rotation * Vector3::forward()) * planeDistance;
        rot = view.rotation;
    }
    if (t.position() != pos) t.setPosition(pos);
    if (t.rotation() != rot) t.setRotation(rot);
    Vector3 want{k, k, k};
    // k is the wanted world scale, so the parent's scale is divided out: k 1.5 under a parent of
    // scale 2 gives 0.75 locally. An axis with parent scale 0 keeps k to avoid dividing by zero.
    if (Transform* p = t.parent()) {
        Vector3 ps = p->lossyScale();
        want = {ps.x != 0 ? k / ps.x : k, ps.y != 0 ? k / ps.y : k, ps.z != 0 ? k / ps.z : k};
    }
    if (t.localScale() != want) t.setLocalScale(want);
    return rt->anchorMin() != min0 || rt->anchorMax() != max0 || rt->pivot() != pivot0 || rt->sizeDelta() != size0;
}

// Folds the render mode and the scaler fields read by ComputeScale into one number, so
// UpdateCanvases can tell that placing an overlay canvas again would change nothing. A new scaler
// field that affects the scale must be added here too.
uint64_t Canvas::placementKey() const {
    auto mix = [](uint64_t h, uint32_t w) { return (h ^ w) * 0x100000001B3ull; };
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    uint64_t h = mix(0x9E3779B97F4A7C15ull, static_cast<uint32_t>(renderMode));
    if (const auto* s = GetComponent<CanvasScaler>()) {
        // The bit at 16 records that a scaler is present, so one with both modes 0 is hashed
        // differently from none.
        h = mix(h, static_cast<uint32_t>(s->uiScaleMode) | (static_cast<uint32_t>(s->screenMatchMode) << 8) | 1u << 16);
        for (float f : {s->scaleFactor, s->referenceResolution.x, s->referenceResolution.y, s->matchWidthOrHeight,
                        s->physicalDpi, s->defaultDpi})
            h = mix(h, bits(f));
    }
    return h;
}

void Canvas::ForceUpdateCanvases() {
    if (Runtime* rt = Runtime::currentOrNull()) rt->system<UISystem>().RebuildAll();
}

// ---------------- scaler ----------------
float CanvasScaler::ComputeScale(const Vector2& screen) const {
    switch (uiScaleMode) {
        case 1: {
            // Ratios and logarithms below need positive sizes; anything else falls back to scale
            // 1.
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
            if (screenMatchMode == 1)
                return math::Min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
            if (screenMatchMode == 2)
                return math::Max(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
            // Blending logarithms makes opposite ratios cancel: 2 across and 0.5 down at match 0.5
            // give 1, where a plain average would give 1.25. Match 0 follows the width, 1 the
            // height.
            float lw = std::log2(screen.x / referenceResolution.x);
            float lh = std::log2(screen.y / referenceResolution.y);
            float w = math::LerpUnclamped(lw, lh, math::Clamp01(matchWidthOrHeight));
            return std::pow(2.f, w);
        }
        case 2: return defaultDpi > 0 && physicalDpi > 0 ? physicalDpi / defaultDpi : 1;
        // Returned unchecked; place() replaces a value that is not positive and finite with 1.
        default: return scaleFactor;
    }
}

// ---------------- groups ----------------
namespace {
// Visits enabled groups from the object upwards. A visitor returning false or a group with
// ignoreParentGroups ends the climb, but only after the other groups on the same object were
// visited. A disabled group counts for nothing, its ignoreParentGroups included.
template <class F>
void WalkGroups(const SceneObject& o, F&& visit) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->sceneObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) stop = true;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

// One enabled group that is not interactable is enough to refuse, unless a group nearer to the
// object ignores its parents. With no groups the answer is true.
bool CanvasGroup::AllowsInteraction(const SceneObject& o) {
    bool ok = true;
    WalkGroups(o, [&](CanvasGroup& g) {
        if (!g.interactable) ok = false;
        return g.interactable;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& o) {
    bool ok = true;
    WalkGroups(o, [&](CanvasGroup& g) {
        if (!g.blocksRaycasts) ok = false;
        return g.blocksRaycasts;
    });
    return ok;
}

// Multiplies the alphas along the way: 0.5 inside 0.5 gives 0.25. The visitor never stops, so only
// ignoreParentGroups cuts the product short.
float CanvasGroup::GroupAlpha(const SceneObject& o) {
    float a = 1;
    WalkGroups(o, [&](CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

// ---------------- the UI pass ----------------
Vector2 UISystem::screenSize() const {
    Vector2 s = screenSizeSource ? screenSizeSource() : fixedScreenSize;
    // Written as a negation so that NaN becomes 0 as well. layOut relies on sizes never being
    // negative for its (-1, -1) mark.
    if (!(s.x >= 0)) s.x = 0;
    if (!(s.y >= 0)) s.y = 0;
    return s;
}

// Adding a listed component again does nothing, so it is stepped once per frame.
void UISystem::Animate(Component& c) {
    for (auto& r : animated_)
        if (r.get() == &c) return;
    animated_.push_back(&c);
}

void UISystem::OnAnimate(float) {
    float dt = Time::unscaledDeltaTime();
    // Steps a copy, since StepUI may call Animate and grow animated_, which would invalidate the
    // iteration.
    auto list = animated_;
    std::vector<Ref<Component>> keep;
    for (auto& r : list) {
        Component* c = r.get();
        auto* a = dynamic_cast<UIAnimated*>(c);
        if (!a) continue;
        bool more = true;
        Guarded([&] { more = a->StepUI(dt); });
        // The reference is read again because a step may destroy its own component. A component
        // calling Animate on itself during its step is already listed, so the value StepUI returns
        // decides whether it stays.
        if (more && r.get()) keep.push_back(r);
    }
    // Entries added while stepping are kept too.
    for (size_t i = list.size(); i < animated_.size(); ++i) keep.push_back(animated_[i]);
    animated_ = std::move(keep);
}

namespace {
// HandleBits copies eight raw bytes out of a sprite reference, which is valid only while the
// reference has that size and is trivially copyable.
static_assert(sizeof(Ref<Sprite>) == sizeof(uint64_t) && std::is_trivially_copyable_v<Ref<Sprite>>);
uint64_t HandleBits(const void* handle) {
    uint64_t bits;
    std::memcpy(&bits, handle, sizeof bits);
    return bits;
}

// Holds just the two flags that decide raycasts, so fading a group or changing interactable does
// not raise the hit version.
uint64_t GroupHitDigest(const Component& c) {
    auto& g = static_cast<const CanvasGroup&>(c);
    return (g.blocksRaycasts ? 1u : 0u) | (g.ignoreParentGroups ? 2u : 0u);
}
}  // namespace

// The number changes when what lies under a pointer may have changed. Group flags are compared
// here, at the time of asking, so a write made after the last UI pass still counts.
uint64_t UISystem::HitVersion() {
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || c->listsStale_) continue;  // gathered again before the next hit test
        for (auto& w : c->groups_) {
            uint64_t now = w.digest(*w.component);
            if (now != w.last) {
                w.last = now;
                ++hitVersion_;
            }
        }
    }
    return hitVersion_;
}

void UISystem::attach(Runtime& rt) {
    // Made after objects were (a runtime without the UI module's registration): take over what exists.
    attached_ = true;
    rt.SetChangeListener(this);
    for (auto& o : rt.allObjects())
        for (Canvas* c : o->GetComponents<Canvas>()) AddCanvas(*c);
}

void UISystem::AddCanvas(Canvas& c) {
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.push_back(&c);
}

// Notices caused by our own layout are only counted; marking the canvas for them would make each
// pass order the next.
void UISystem::OnObjectChanged(SceneObject& o) {
    if (rebuilding_) {
        ++ownChanges_;
        return;
    }
    if (o.isTemplate()) return;
    ++hitVersion_;
    markCanvases(o, true);
}

// A text sized by a layout group or its own fitter can move its neighbours, so its canvases are
// laid out again. Any other text is queued to be updated alone, which is far cheaper. Only
// consecutive repeats are dropped from the queue.
void UISystem::TextChanged(Text& t) {
    if (rebuilding_) {
        ++ownChanges_;
        return;
    }
    SceneObject& o = t.sceneObject();
    if (o.isTemplate()) return;
    Transform* p = o.transform().parent();
    bool measured = (p && p->sceneObject().GetComponent<LayoutGroup>()) || o.GetComponent<ContentSizeFitter>();
    if (!measured) {
        if (texts_.empty() || texts_.back().get() != &t) texts_.push_back(&t);
        return;
    }
    markCanvases(o, false);  // what lies under a pointer moves only if the layout moves it
}

// Marks every canvas from the object up to the top, since only the root's marks lead to a layout
// and the root is not known in advance. An object under no canvas goes to loose_.
bool UISystem::markCanvases(SceneObject& o, bool restructured) {
    bool found = false;
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (Canvas* c = t->sceneObject().GetComponent<Canvas>()) {
            c->layoutDirty_ = true;
            // Stale lists always come with a dirty layout. UpdateCanvases relies on this: it
            // follows the raw pointers in watched_ and sprites_ only when the layout is not dirty.
            if (restructured) c->listsStale_ = true;
            found = true;
        }
    if (!found && (loose_.empty() || loose_.back().get() != &o)) loose_.push_back(&o);
    return found;
}

void UISystem::OnObjectDestroyed(Object& obj) {
    auto* c = dynamic_cast<Component*>(&obj);
    if (!c || !(c->kindBits() & kKindUI)) return;
    if (auto* r = dynamic_cast<RectTransform*>(c)) r->InvalidateChildSizes();  // their parent rectangle is gone
    if (dynamic_cast<Canvas*>(c)) {
        // A canvas below may be a root now.
        for (auto& ref : canvases_) {
            // Emptied, not erased, so the indexes of an UpdateCanvases loop in progress stay
            // valid; a later sweep there removes the entry.
            if (ref.get() == c) ref.reset();
            else if (Canvas* other = ref.get()) other->layoutDirty_ = other->listsStale_ = true;
        }
        ++hitVersion_;
    }
}

// Collects in one walk what later passes need, nested canvases included, so that a pass without
// structural changes need not search the tree.
void UISystem::gather(Canvas& c) {
    c.rects_.clear();
    c.texts_.clear();
    c.targets_.clear();
    c.watched_.clear();
    c.groups_.clear();
    c.sprites_.clear();
    std::vector<Transform*> stack{&c.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = t->sceneObject();
        // An image or legacy text is measured by the layout under a group or with a fitter of its own.
        Transform* p = t->parent();
        bool measured = (p && p->sceneObject().GetComponent<LayoutGroup>()) || o.GetComponent<ContentSizeFitter>();
        bool graphic = false;
        for (auto& owned : o.components()) {
            Component& comp = *owned;
            if (!(comp.kindBits() & kKindUI)) continue;
            if (detail::IsComponentOf<RectTransform>(comp)) c.rects_.push_back(static_cast<RectTransform*>(&comp));
            if (detail::IsComponentOf<Graphic>(comp)) {
                graphic = true;
                if (detail::IsComponentOf<Text>(comp)) c.texts_.push_back(static_cast<Text*>(&comp));
            }
            // A component without a digest does not affect the layout and is not watched. The
            // digest is stored at once as the value to compare with.
            if (LayoutDigest d = LayoutDigestOf(comp, measured)) c.watched_.push_back({&comp, d, d(comp)});
            if (detail::IsComponentOf<CanvasGroup>(comp)) c.groups_.push_back({&comp, GroupHitDigest, GroupHitDigest(comp)});
            if (measured && detail::IsComponentOf<Image>(comp)) {
                const void* handle = &static_cast<Image&>(comp).sprite;
                c.sprites_.push_back({handle, HandleBits(handle)});
            }
        }
        if (graphic) c.targets_.push_back(&o);
        const auto& kids = t->children();
        // Pushed in reverse so the stack yields children in sibling order, which keeps targets_ in
        // hierarchy order, parents before children.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    c.listsStale_ = false;
}

// Gathers, places, lays out and then updates texts, in that order, because each step uses the
// results of the one before. An inactive canvas is not placed or rebuilt, but its lists and
// anchored positions are brought up to date.
void UISystem::layOut(Canvas& c, const Vector2& screen, bool active) {
    if (c.listsStale_) gather(c);
    rebuilding_ = true;
    ownChanges_ = 0;
    // Re-parented or moved elements first, so layouts see where everything is.
    for (RectTransform* r : c.rects_) r->anchoredPosition();
    int moved = ownChanges_;
    ownChanges_ = 0;
    if (active) {
        c.place(screen);
        moved += ownChanges_;
        // An overlay canvas without a parent depends only on the screen and its key, so both are
        // remembered. Any other gets (-1, -1), which no screen size equals, and is placed on every
        // pass.
        bool fixed = c.mode() == CanvasRenderMode::ScreenSpaceOverlay && !c.transform().parent();
        c.placedScreen_ = fixed ? screen : Vector2(-1, -1);
        c.placedKey_ = fixed ? c.placementKey() : 0;
        ownChanges_ = 0;  // placing it is no reason to lay it out once more
        if (auto* r = c.GetComponent<RectTransform>()) {
            r->ForceUpdateRectTransforms();
            Guarded([&] { LayoutRebuilder::ForceRebuildLayoutImmediate(*r); });
        }
    }
    // Cleared before the texts are updated, so a change made by a text's handler is a normal
    // notice and marks the canvas for the next pass.
    rebuilding_ = false;
    if (moved > 0 || ownChanges_ > 0) ++hitVersion_;
    // A pass that still moved something runs again next time, until the layout settles as a rebuild on
    // every pass would have it.
    c.layoutDirty_ = ownChanges_ > 0;
    // Taken after the layout, so neither the change that caused this pass nor the layout's own
    // writes look new next time.
    for (auto& w : c.watched_) w.last = w.digest(*w.component);
    for (auto& w : c.sprites_) w.last = HandleBits(w.handle);
    // Texts raise their pre-render event here, and handlers may change the tree: walk a copy.
    std::vector<Text*> texts = c.texts_;
    for (Text* t : texts)
        if (t->isActiveAndEnabled()) Guarded([&] { t->UpdateIfDirty(); });
}

// Handles a changed tree whose top lies under no canvas. Canvases found inside are marked, and
// since this runs before the canvas loop they are laid out in the same pass.
void UISystem::walkLoose(SceneObject& root) {
    std::vector<Ref<Text>> texts;
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = t->sceneObject();
        // Skips the whole subtree, as the children are pushed only further down.
        if (o.isTemplate()) continue;
        for (auto& owned : o.components()) {
            Component& comp = *owned;
            if (!(comp.kindBits() & kKindUI)) continue;
            if (detail::IsComponentOf<RectTransform>(comp)) static_cast<RectTransform&>(comp).anchoredPosition();
            if (detail::IsComponentOf<Text>(comp)) texts.push_back(static_cast<Text*>(&comp));
            if (detail::IsComponentOf<Canvas>(comp)) {
                auto& cv = static_cast<Canvas&>(comp);
                cv.layoutDirty_ = cv.listsStale_ = true;
            }
        }
        for (Transform* k : t->children()) stack.push_back(k);
    }
    // Held by reference because a handler run for one text may destroy another.
    for (auto& r : texts)
        if (Text* t = r.get(); t && t->isActiveAndEnabled()) Guarded([&] { t->UpdateIfDirty(); });
}

void UISystem::RebuildAll() {
    for (auto& r : canvases_)
        if (Canvas* c = r.get()) c->layoutDirty_ = true;
    UpdateCanvases();
}

void UISystem::UpdateCanvases() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return;
    if (!attached_) attach(*rt);
    if (rebuildEveryPass) {
        for (SceneObject* o : rt->RootObjects(true)) loose_.push_back(o);
        for (auto& r : canvases_)
            if (Canvas* c = r.get()) c->layoutDirty_ = c->listsStale_ = true;
    }
    if (!loose_.empty()) {
        // The list is moved out first, so objects that become loose during the walk are kept for
        // the next pass instead of disturbing this loop.
        auto list = std::move(loose_);
        loose_.clear();
        for (auto& r : list)
            if (SceneObject* o = r.get()) walkLoose(*o);
    }
    Vector2 screen = screenSize();
    bool gone = false;
    // Index loop: a text's handler may make a canvas.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].get();
        if (!c) {
            gone = true;
            continue;
        }
        SceneObject& o = c->sceneObject();
        // Nested canvases are skipped because their root's layout covers them.
        if (o.isTemplate() || !o.alive() || !c->isRootCanvas()) continue;
        if (c->mode() != CanvasRenderMode::ScreenSpaceOverlay) ++hitVersion_;  // its camera may have moved
        bool active = c->isActiveAndEnabled();
        // A hidden canvas is marked when it shows again (activation and enabling reach the listener).
        if (!c->layoutDirty_ && !active) continue;
        if (!c->layoutDirty_) {
            for (const auto& w : c->watched_)
                if (w.digest(*w.component) != w.last) {
                    c->layoutDirty_ = true;
                    break;
                }
            for (const auto& w : c->sprites_)
                if (HandleBits(w.handle) != w.last) {
                    c->layoutDirty_ = true;
                    break;
                }
        }
        if (!c->layoutDirty_) {
            // Nothing changed under it: it only follows the screen and its camera.
            bool fixed = c->mode() == CanvasRenderMode::ScreenSpaceOverlay && !c->transform().parent();
            uint64_t key = fixed ? c->placementKey() : 0;
            if (fixed && screen == c->placedScreen_ && key == c->placedKey_) continue;
            rebuilding_ = true;
            ownChanges_ = 0;
            // Going from 2400 x 1080 to 1200 x 540 with a 1600 x 720 reference halves the scale
            // from 1.5 to 0.75 but leaves the canvas at 1600 x 720 units, so no layout follows.
            bool resized = c->place(screen);
            rebuilding_ = false;
            if (ownChanges_ > 0) ++hitVersion_;
            c->placedScreen_ = fixed ? screen : Vector2(-1, -1);
            c->placedKey_ = key;
            if (!resized) continue;
        }
        layOut(*c, screen, active);
    }
    // Texts no layout measures, changed since the last pass: laid out alone, after the canvases as before.
    if (!texts_.empty()) {
        auto list = std::move(texts_);
        texts_.clear();
        for (auto& r : list)
            if (Text* t = r.get(); t && t->isActiveAndEnabled()) Guarded([&] { t->UpdateIfDirty(); });
    }
    // Empty entries are removed only after the index loop, where shifting the elements can no
    // longer skip a canvas.
    if (gone)
        canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& r) { return !r; }),
                        canvases_.end());
}

}  // namespace engine
