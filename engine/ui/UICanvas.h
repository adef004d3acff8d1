#pragma once
// Canvases, their scaler, canvas groups, and the UI system that lays canvases out every frame.
//
// Canvas-to-world mapping (one rule for every canvas):
//  - A root screen-space overlay canvas covers the screen: its rectangle is screen size / scale factor, its
//    pivot sits at (screen width / 2, screen height / 2, 0) and its scale is the scale factor, so a UI
//    element's world x and y are its screen pixels.
//  - A root camera-space canvas (render mode 1) with a camera stands planeDistance in front of that camera,
//    turned like it and scaled to fill its view (orthographic: 2 x size high; perspective: the frustum's
//    height at that distance). Without a camera, or one whose view cannot be read, it is placed as an overlay.
//  - World-space canvases (render mode 2) stay where their Transform puts them.
// A rectangle's world position is its pivot transformed by the Transform hierarchy. The HUD canvases are
// camera-space canvases in front of the UI camera, so items can fly to a HUD element's world position.
// The layout runs in the render pass (after late steps) and on Canvas::ForceUpdateCanvases(), for the root
// canvases where something changed since (a rectangle, a text, an object's active state, a component added,
// enabled, disabled or destroyed, a layout field, a new parent, the screen or the scaler); the rest only
// follow the screen and their camera.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/loop/Runtime.h"
#include "engine/ui/UIRect.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
inline EnumNameList EnumNames(CanvasRenderMode) {
    static constexpr EnumName names[] = {
        {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}, {"WorldSpace", CanvasRenderMode::WorldSpace}};
    return names;
}

class Graphic;
class Text;
class UISystem;

class Canvas : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }
    void OnAddedToObject() override;

public:
    static constexpr const char* TypeName = "Canvas";
    int renderMode = 0;                 // CanvasRenderMode
    Ref<SceneObject> worldCamera;       // the object carrying the camera (camera space; event camera of world space)
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;

    CanvasRenderMode mode() const { return static_cast<CanvasRenderMode>(renderMode); }
    bool rendersInWorldSpace() const { return mode() == CanvasRenderMode::WorldSpace; }
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit, from the root canvas's scaler (1 without one; 1 in world space).
    float scaleFactor() const;
    // The sort order in force: its own when root or overriding, else the parent canvas's.
    int effectiveSortingOrder() const;

    // Places this root canvas against the screen now (nothing for nested and world-space canvases).
    void Layout();
    // Lays out every canvas, rebuilds layouts and texts now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override { Layout(); }

    static void Describe(TypeTable<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode)
         .Field("worldCamera", &Canvas::worldCamera)
         .Field("planeDistance", &Canvas::planeDistance)
         .Field("sortingOrder", &Canvas::sortingOrder)
         .Field("overrideSorting", &Canvas::overrideSorting);
    }

private:
    friend class UISystem;
    // Places the canvas against this screen; false when its rectangle stayed as it was.
    bool place(const Vector2& screen);
    float scale_ = 1;

    // What the UI pass keeps of a root canvas between passes.
    struct Watched {
        const Component* component;
        uint64_t (*digest)(const Component&);
        uint64_t last;
    };
    bool layoutDirty_ = true;  // something under it changed since its last layout
    bool listsStale_ = true;   // the lists below need gathering again
    std::vector<RectTransform*> rects_;       // every rectangle below, depth-first
    std::vector<Text*> texts_;                // every text below
    std::vector<SceneObject*> targets_;       // objects below with a graphic, for pointer hits
    std::vector<Watched> watched_;            // fields a layout reads that have no setter to tell us
    std::vector<Watched> groups_;             // canvas groups below, by their raycast fields
    // The sprite handles of the images a layout measures, by their bits (a handle is two plain words).
    struct SpriteWatch {
        const void* handle;
        uint64_t last;
    };
    std::vector<SpriteWatch> sprites_;
    // What the last placement saw, for a root overlay canvas with no parent: the same again places nothing.
    Vector2 placedScreen_{-1, -1};
    uint64_t placedKey_ = 0;
    uint64_t placementKey() const;
};

class CanvasScaler : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }
    static constexpr const char* TypeName = "CanvasScaler";
    int uiScaleMode = 0;  // 0 constant pixel size, 1 scale with screen size, 2 constant physical size
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    int screenMatchMode = 0;  // 0 match width or height, 1 expand, 2 shrink
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
    float physicalDpi = 160;   // the screen's dots per inch for constant physical size
    float defaultDpi = 96;

    // The scale factor for a screen of this size.
    float ComputeScale(const Vector2& screen) const;

    static void Describe(TypeTable<CanvasScaler>& t) {
        t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
         .Field("scaleFactor", &CanvasScaler::scaleFactor)
         .Field("referenceResolution", &CanvasScaler::referenceResolution)
         .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
         .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
         .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
         .Field("physicalDpi", &CanvasScaler::physicalDpi)
         .Field("defaultDpi", &CanvasScaler::defaultDpi);
    }
};

class CanvasGroup : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }

public:
    static constexpr const char* TypeName = "CanvasGroup";
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Walks the object and its ancestors: enabled groups decide; a group ignoring its parents ends the walk.
    static bool AllowsInteraction(const SceneObject& o);
    static bool AllowsRaycasts(const SceneObject& o);
    static float GroupAlpha(const SceneObject& o);

    static void Describe(TypeTable<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
         .Field("interactable", &CanvasGroup::interactable)
         .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
         .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

// Something the UI system steps every frame on unscaled time (fades, scroll inertia).
class UIAnimated {
public:
    virtual ~UIAnimated() = default;
    // False when done: the system forgets it.
    virtual bool StepUI(float unscaledDt) = 0;
};

class UISystem : public RuntimeSystem {
public:
    // The screen the UI lays out against; the default stands in for a landscape phone.
    std::function<Vector2()> screenSizeSource;
    Vector2 fixedScreenSize{2400, 1080};
    Vector2 screenSize() const;
    // How a camera object looks to the UI. The default reads the first component of the object whose type
    // table has a "fieldOfView" field (and "orthographic", "orthographicSize" when present) and the object's
    // pose; an object with none has no view.
    std::function<bool(const SceneObject&, UICameraView&)> cameraViewSource;
    // Lays every canvas out on every pass, changed or not: the reference the by-change pass is held to.
    bool rebuildEveryPass = false;

    void UpdateCanvases();
    // Lays every canvas out again, changed or not.
    void RebuildAll();
    void OnAnimate(float dt) override;
    void OnRender() override { UpdateCanvases(); }
    void OnObjectChanged(SceneObject& o) override;
    // A text's content or settings changed. When a layout measures it (under a layout group, or with a fitter of
    // its own) its canvas is laid out again; else the text alone is laid out in the next pass.
    void TextChanged(Text& t);
    void OnObjectDestroyed(Object& o) override;

    void Animate(Component& c);  // c must be a UIAnimated

    // Calls f(object) for every object with a graphic under an active root canvas, root canvases in the
    // order they were made, each depth-first.
    template <class F>
    void ForEachPointerTarget(F&& f);
    // Moves on whenever something that could change what lies under a still pointer changes; a canvas in
    // camera or world space moves it on every pass (its camera may have moved).
    // Canvas groups' raycast fields have no setter to tell of a change; they are compared here.
    uint64_t HitVersion();

    void AddCanvas(Canvas& c);
    // Listens for changes in this runtime and takes over the canvases already made (the UI module's
    // registration does it as the runtime starts).
    void attach(Runtime& rt);

private:
    void gather(Canvas& c);
    void layOut(Canvas& c, const Vector2& screen, bool active);
    void walkLoose(SceneObject& o);
    bool markCanvases(SceneObject& o, bool restructured);
    std::vector<Ref<Component>> animated_;
    std::vector<Ref<Canvas>> canvases_;  // every canvas made, in that order
    std::vector<Ref<SceneObject>> loose_;  // changed objects under no canvas
    std::vector<Ref<Text>> texts_;         // changed texts no layout measures
    bool attached_ = false;
    bool rebuilding_ = false;  // changes now are the layout's own
    int ownChanges_ = 0;
    uint64_t hitVersion_ = 0;
};

template <class F>
void UISystem::ForEachPointerTarget(F&& f) {
    if (!attached_)
        if (Runtime* rt = Runtime::currentOrNull()) attach(*rt);
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].get();
        if (!c || !c->sceneObject().activeInHierarchy() || !c->isRootCanvas()) continue;
        if (c->listsStale_) gather(*c);
        for (SceneObject* o : c->targets_) f(*o);
    }
}

UISystem& UI();

}  // namespace engine
