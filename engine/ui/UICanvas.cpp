#include "engine/core/Guarded.h"
#include "engine/ui/UICanvas.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIText.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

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

Vector2 UIScreenSize() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return {2400, 1080};
    return rt->system<UISystem>().screenSize();
}

bool UICameraViewOf(const SceneObject* camera, UICameraView& out) {
    if (!camera) return false;
    Runtime* rt = Runtime::currentOrNull();
    UISystem* ui = rt ? rt->findSystem<UISystem>() : nullptr;
    if (ui && ui->cameraViewSource) return ui->cameraViewSource(*camera, out);
    return ReadViewFromFields(*camera, out);
}

// ---------------- canvas ----------------
void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !p->sceneObject().GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* c = p->sceneObject().GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (rendersInWorldSpace()) return 1;
    return scale_;
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    Transform* p = transform().parent();
    Canvas* up = p ? p->sceneObject().GetComponentInParent<Canvas>(true) : nullptr;
    return up ? up->effectiveSortingOrder() : sortingOrder;
}

void Canvas::Layout() {
    if (!isRootCanvas() || rendersInWorldSpace()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = sceneObject().AddComponent<RectTransform>();
    Vector2 screen = UIScreenSize();
    float s = 1;
    if (auto* scaler = GetComponent<CanvasScaler>()) s = scaler->ComputeScale(screen);
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    scale_ = s;
    Vector2 size = screen / s;
    if (rt->anchorMin() != Vector2() || rt->anchorMax() != Vector2()) rt->setAnchors({}, {});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta(size);

    Transform& t = transform();
    UICameraView view;
    Vector3 pos{screen.x * 0.5f, screen.y * 0.5f, 0};
    Quaternion rot = Quaternion::identity();
    float k = s;
    if (mode() == CanvasRenderMode::ScreenSpaceCamera && worldCamera && UICameraViewOf(worldCamera.get(), view)) {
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
    if (Transform* p = t.parent()) {
        Vector3 ps = p->lossyScale();
        want = {ps.x != 0 ? k / ps.x : k, ps.y != 0 ? k / ps.y : k, ps.z != 0 ? k / ps.z : k};
    }
    if (t.localScale() != want) t.setLocalScale(want);
    rt->ForceUpdateRectTransforms();
}

void Canvas::ForceUpdateCanvases() {
    if (Runtime* rt = Runtime::currentOrNull()) rt->system<UISystem>().UpdateCanvases();
}

// ---------------- scaler ----------------
float CanvasScaler::ComputeScale(const Vector2& screen) const {
    switch (uiScaleMode) {
        case 1: {
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
            if (screenMatchMode == 1)
                return math::Min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
            if (screenMatchMode == 2)
                return math::Max(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
            float lw = std::log2(screen.x / referenceResolution.x);
            float lh = std::log2(screen.y / referenceResolution.y);
            float w = math::LerpUnclamped(lw, lh, math::Clamp01(matchWidthOrHeight));
            return std::pow(2.f, w);
        }
        case 2: return defaultDpi > 0 && physicalDpi > 0 ? physicalDpi / defaultDpi : 1;
        default: return scaleFactor;
    }
}

// ---------------- groups ----------------
namespace {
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
    if (!(s.x >= 0)) s.x = 0;
    if (!(s.y >= 0)) s.y = 0;
    return s;
}

void UISystem::Animate(Component& c) {
    for (auto& r : animated_)
        if (r.get() == &c) return;
    animated_.push_back(&c);
}

void UISystem::OnAnimate(float) {
    float dt = Time::unscaledDeltaTime();
    auto list = animated_;
    std::vector<Ref<Component>> keep;
    for (auto& r : list) {
        Component* c = r.get();
        auto* a = dynamic_cast<UIAnimated*>(c);
        if (!a) continue;
        bool more = true;
        Guarded([&] { more = a->StepUI(dt); });
        if (more && r.get()) keep.push_back(r);
    }
    // Entries added while stepping are kept too.
    for (size_t i = list.size(); i < animated_.size(); ++i) keep.push_back(animated_[i]);
    animated_ = std::move(keep);
}

void UISystem::UpdateCanvases() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return;
    std::vector<Ref<Canvas>> roots;
    std::vector<Ref<Text>> texts;
    std::vector<Ref<RectTransform>> rects;
    for (auto& owned : rt->allObjects()) {
        SceneObject* o = owned.get();
        if (o->isTemplate() || !(o->kinds() & kKindUI)) continue;
        if (auto* r = o->GetComponent<RectTransform>()) rects.push_back(r);
        if (!o->activeInHierarchy()) continue;
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
        for (Text* t : o->GetComponents<Text>())
            if (t->isActiveAndEnabled()) texts.push_back(t);
    }
    // Re-parented or moved elements first, so layouts see where everything is.
    for (auto& r : rects)
        if (RectTransform* p = r.get()) p->anchoredPosition();
    for (auto& c : roots)
        if (Canvas* cv = c.get()) {
            cv->Layout();
            if (auto* r = cv->GetComponent<RectTransform>()) Guarded([&] { LayoutRebuilder::ForceRebuildLayoutImmediate(*r); });
        }
    for (auto& t : texts)
        if (Text* tx = t.get()) Guarded([&] { tx->UpdateIfDirty(); });
}

}  // namespace engine
