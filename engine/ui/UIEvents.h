#pragma once
// Pointer events: down, up, click, enter, exit, begin drag, drag, end drag, delivered to the top UI element
// under a touch or the mouse.
//
// Each frame the event system reads the input state (touches as pointers with their finger ids, the mouse as
// pointer -1) and routes it in the frame's main-loop pass (after the per-frame steps), so handlers may do
// anything game code may. The top element is the graphic (image, text, ...) with raycast target on whose
// rectangle holds the point, on an active canvas, not blocked by a canvas group nor clipped by a mask:
// overlay canvases above camera-space ones above world-space ones, then higher sorting order, then nearer
// (camera and world space), then later in the hierarchy (drawn later). A handler is found from that element
// upward: the first object with an enabled component implementing the handler's interface gets the event,
// on every such component of it.
//  - press: down to the handler (the click handler is the pressed object when there is no down handler);
//  - release: up to the pressed object, then click when the click handler under the pointer is the pressed
//    object, then end drag;
//  - a drag begins once the pointer is 10 pixels from where it went down (begin drag, then drag on each move);
//  - enter and exit follow the element under the mouse; a touch enters on press and exits on release;
//  - a press and a release (not a cancel) that both hit no UI element, with the pointer still within the drag threshold of
//    where it went down, is a tap on the world: a ray from the main camera through the release point (its
//    culling mask, up to its far plane, the raycast layers) finds a collider, and the enabled behaviours of its
//    object, then of its body's object when that is another, get their click step (Behaviour::OnClicked).
// Handlers may also be called directly with an event, or with none (a default-made event).
#include <map>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/loop/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Graphic;

struct PointerEventData {
    int pointerId = -1;
    int button = 0;  // 0 left, 1 right, 2 middle
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> lastPress;
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> pointerCurrentRaycast;  // the element under the pointer
    Ref<SceneObject> pressEventCamera;       // camera object of the canvas pressed (none for overlay)
    Ref<SceneObject> enterEventCamera;
    std::vector<Ref<SceneObject>> hovered;
    bool dragging = false;
    bool eligibleForClick = false;
    bool pressOverUI = false;  // the last press hit a UI element
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

struct UIRaycastHit {
    Ref<SceneObject> object;
    Ref<SceneObject> camera;
    Vector3 worldPosition;
    int rank = 0;   // 2 overlay, 1 camera space, 0 world space
    int sortingOrder = 0;
    float distance = 0;
    int drawOrder = 0;
};

class UIEventSystem : public RuntimeSystem {
public:
    float dragThreshold = 10;  // pixels
    bool enabled = true;

    void OnFrameStart() override;
    void OnSceneUnloaded() override {}

    // Every element under a screen point, top first.
    std::vector<UIRaycastHit> RaycastAll(const Vector2& screen) const;
    SceneObject* TopElementAt(const Vector2& screen) const;
    // Whether the pointer (a finger id, or -1 for the mouse) is over a UI element now.
    bool IsPointerOverUI(int pointerId = -1) const;

    // Direct routing, at once (tests and tools): the same steps the frame's routing takes.
    void PointerDown(int pointerId, const Vector2& pos);
    void PointerMove(int pointerId, const Vector2& pos);
    void PointerUp(int pointerId, const Vector2& pos);
    // The pointer's state, none when unknown.
    const PointerEventData* pointer(int pointerId) const;
    // A tap on the world at a screen point: the click step of what the main camera sees there. False when the
    // ray hits nothing (or there is no main camera).
    static bool ClickWorldAt(const Vector2& screen);
    // The click step of every enabled behaviour of the object; false when it has none.
    static bool SendClicked(SceneObject& target);

    // The object from `from` upward with an enabled component implementing H; none when there is none.
    template <class H>
    static SceneObject* FindHandler(SceneObject* from);
    // Calls `call` on every enabled component of `target` implementing H, each guarded; false when none.
    template <class H, class F>
    static bool Execute(SceneObject* target, F&& call);

private:
    void route(const InputFrame& f);
    void press(PointerEventData& p, bool touch);
    void move(PointerEventData& p);
    void release(PointerEventData& p, bool touch, bool canceled = false);
    void enterExit(PointerEventData& p, SceneObject* target);
    PointerEventData& data(int id);
    void refresh(PointerEventData& p, const Vector2& pos);

    std::map<int, PointerEventData> pointers_;
    long routedFrame_ = -1;
    uint64_t mouseHitVersion_ = 0;
};

namespace detail {
bool ShouldSend(Component& c);
void ReportHandlerError(const std::exception* e);
}  // namespace detail

template <class H>
SceneObject* UIEventSystem::FindHandler(SceneObject* from) {
    for (SceneObject* o = from; o;) {
        for (auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && detail::ShouldSend(*c)) return o;
        Transform* p = o->transform().parent();
        o = p ? &p->sceneObject() : nullptr;
    }
    return nullptr;
}

template <class H, class F>
bool UIEventSystem::Execute(SceneObject* target, F&& call) {
    if (!target) return false;
    Ref<SceneObject> keep(target);
    bool any = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; keep && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        H* h = dynamic_cast<H*>(c);
        if (!h || !detail::ShouldSend(*c)) continue;
        any = true;
        try {
            call(*h);
        } catch (const std::exception& e) {
            detail::ReportHandlerError(&e);
        } catch (...) {
            detail::ReportHandlerError(nullptr);
        }
    }
    return any;
}

}  // namespace engine
