/*
 * Turns sampled touches and mouse input into handler calls on scene objects. OnFrameStart samples
 * the input and posts route, which brings a pointer's stored PointerEventData up to date with
 * refresh and then hands it to press, move or release. Those three share that record: press fills
 * in the pressed and dragged objects, move turns motion into a drag, and release delivers the end
 * events and clears the record. refresh has to come first, because the others act on the raycast
 * result, position and delta it leaves behind. The direct PointerDown, PointerMove and PointerUp
 * calls take the same path without waiting for a frame.
 */
#include "engine/ui/UIEvents.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

namespace detail {
// A Behaviour must be enabled as well as active; a component of another kind has no enabled switch
// here, so only its object's active state counts.
bool ShouldSend(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.sceneObject().activeInHierarchy();
}
// Null stands for something thrown that is not a std::exception. For the rest, typeid on the
// dereferenced pointer yields the thrown class, so the log names that class and not the base.
void ReportHandlerError(const std::exception* e) {
    if (e) Log::Exception(e->what(), DemangledName(typeid(*e)));
    else Log::Exception("unknown error", "Exception");
}
}  // namespace detail

namespace {

// Accepts null and returns null above a root, so the upward loops below need no check of their
// own.
SceneObject* Parent(SceneObject* o) {
    Transform* p = o ? o->transform().parent() : nullptr;
    return p ? &p->sceneObject() : nullptr;
}

// Tests the point against the rectangle of every active mask from the object itself up to its
// root; a single miss clips it. A mask on an object without a RectTransform clips nothing.
bool Clipped(const SceneObject& o, const Vector2& screen, const SceneObject* camera) {
    for (const SceneObject* a = &o; a; a = Parent(const_cast<SceneObject*>(a))) {
        bool masks = false;
        if (auto* m = a->GetComponent<Mask>()) masks |= m->isActiveAndEnabled();
        if (auto* m = a->GetComponent<RectMask2D>()) masks |= m->isActiveAndEnabled();
        if (!masks) continue;
        auto* r = a->GetComponent<RectTransform>();
        if (r && !RectTransformUtility::RectangleContainsScreenPoint(*r, screen, camera)) return true;
    }
    return false;
}

float UnscaledNow() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? static_cast<float>(rt->clocks().unscaledTime) : 0.f;
}

}  // namespace

// ---------------- raycasts ----------------
std::vector<UIRaycastHit> UIEventSystem::RaycastAll(const Vector2& screen) const {
    // Without a runtime or a UI system the list stays empty, which callers treat as a pointer over
    // nothing.
    std::vector<UIRaycastHit> hits;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return hits;
    UISystem* ui = rt->findSystem<UISystem>();
    if (!ui) return hits;
    // The candidates are the objects with a graphic the root canvases keep.
    ui->ForEachPointerTarget([&](SceneObject& target) {
        SceneObject* o = &target;
        if (o->isTemplate() || !o->activeInHierarchy()) return;
        // A graphic that fails a test only passes the turn to the next graphic on the same object;
        // the first that passes them all supplies the hit.
        for (Graphic* g : o->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
            RectTransform* r = g->rectTransform();
            // The nearest canvas decides the sorting order and whether the graphic takes part; its
            // root canvas decides the render mode and camera.
            Canvas* cv = o->GetComponentInParent<Canvas>();
            if (!r || !cv || !cv->isActiveAndEnabled()) continue;
            Canvas* root = cv->rootCanvas();
            UIRaycastHit h;
            h.object = o;
            h.sortingOrder = cv->effectiveSortingOrder();
            const SceneObject* cam = nullptr;
            UICameraView view;
            if (root->mode() == CanvasRenderMode::ScreenSpaceOverlay) {
                h.rank = 2;
            } else if (root->mode() == CanvasRenderMode::ScreenSpaceCamera) {
                cam = root->worldCamera.get();
                // A camera-space canvas without a usable camera is tested and ranked like an
                // overlay.
                if (cam && !UICameraViewOf(cam, view)) cam = nullptr;
                h.rank = cam ? 1 : 2;
            } else {
                cam = root->worldCamera.get();
                if (!cam || !UICameraViewOf(cam, view)) continue;  // world-space UI needs its event camera
                h.rank = 0;
            }
            Vector3 world;
            // The point is projected onto the rectangle's plane and then compared in local space,
            // so a rotated or scaled element is tested by its real outline.
            if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*r, screen, cam, world)) continue;
            Vector3 local = r->transform().InverseTransformPoint(world);
            if (!r->rect().Contains({local.x, local.y})) continue;
            if (!CanvasGroup::AllowsRaycasts(*o) || Clipped(*o, screen, cam)) continue;
            h.camera = const_cast<SceneObject*>(cam);
            h.worldPosition = world;
            h.distance = cam ? Vector3::Distance(view.position, world) : 0.f;
            hits.push_back(h);
            break;  // one hit per object
        }
    });
    if (hits.size() > 1) {
        // Draw order (needed only to rank several hits): depth-first over the roots in creation order.
        std::unordered_map<const SceneObject*, int> order;
        // Numbers parents before children and earlier siblings before later ones. A root A with
        // children B and C gets 0, 1 and 2, so with all else equal C ranks above B, and B above A.
        int next = 0;
        for (SceneObject* root : rt->RootObjects(true)) {
            std::vector<Transform*> stack{&root->transform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                order[&t->sceneObject()] = next++;
                // Pushed in reverse so that the first child is popped, and numbered, first.
                for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
            }
        }
        for (auto& h : hits) {
            auto it = order.find(h.object.get());
            h.drawOrder = it == order.end() ? 0 : it->second;
        }
    }
    // Each key counts only when the ones before it tie: an overlay hit with sorting order 0 still
    // beats a camera-space hit with order 5. Distance is skipped for rank 2, where drawing order
    // decides.
    std::stable_sort(hits.begin(), hits.end(), [](const UIRaycastHit& a, const UIRaycastHit& b) {
        if (a.rank != b.rank) return a.rank > b.rank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.rank < 2 && a.distance != b.distance) return a.distance < b.distance;
        return a.drawOrder > b.drawOrder;
    });
    return hits;
}

SceneObject* UIEventSystem::TopElementAt(const Vector2& screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().object.get();
}

// Answers from the last refresh without a new raycast. A finger's entry is erased on release, so a
// lifted finger is over nothing.
bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.alive();
}

// The result points into pointers_, so it is valid only until that entry is erased, which for a
// finger happens at its release.
const PointerEventData* UIEventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// ---------------- routing ----------------
void UIEventSystem::OnFrameStart() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt || !enabled) return;
    InputSystem* in = rt->findSystem<InputSystem>();
    if (!in) return;
    in->Sample();
    long frame = rt->clocks().frameCount;
    // A second call in the same frame samples again but does not route twice, which would repeat
    // presses and clicks.
    if (routedFrame_ == frame) return;
    routedFrame_ = frame;
    // Handlers run in the main-loop pass, where game code may create objects and systems.
    rt->Post([this, in, frame] {
        // The posted call runs later; if the sampled input by then belongs to another frame, this
        // one is dropped.
        if (in->frame().frame == frame) route(in->frame());
    });
}

// Map entries keep their address when others are added, so the reference holds even if a handler
// causes a new pointer to be created.
PointerEventData& UIEventSystem::data(int id) {
    auto it = pointers_.find(id);
    if (it != pointers_.end()) return it->second;
    PointerEventData& p = pointers_[id];
    p.pointerId = id;
    return p;
}

void UIEventSystem::refresh(PointerEventData& p, const Vector2& pos) {
    // Must come before the position is overwritten: going from (100, 50) to (104, 50) gives a
    // delta of (4, 0).
    p.delta = pos - p.position;
    p.position = pos;
    p.used = false;
    auto hits = RaycastAll(pos);
    p.pointerCurrentRaycast = hits.empty() ? Ref<SceneObject>() : hits.front().object;
    p.enterEventCamera = hits.empty() ? Ref<SceneObject>() : hits.front().camera;
}

void UIEventSystem::route(const InputFrame& f) {
    bool anyTouch = false;
    for (const Touch& t : f.touches) {
        anyTouch = true;
        // Has to be asked before data() creates the entry. A fresh pointer then starts at its own
        // position, so its first delta is zero and not a jump.
        bool fresh = pointers_.find(t.fingerId) == pointers_.end();
        PointerEventData& p = data(t.fingerId);
        if (fresh) p.position = t.position;
        refresh(p, t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                press(p, true);
                move(p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                move(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A cancel takes the same path as an end; the flag only rules out a tap on the
                // world.
                release(p, true, t.phase == TouchPhase::Canceled);
                pointers_.erase(t.fingerId);
                break;
        }
    }
    // While any touch is present the mouse pointer is left as it was, so one gesture is not routed
    // twice.
    if (anyTouch || !f.mouse) return;
    bool fresh = pointers_.find(-1) == pointers_.end();
    PointerEventData& m = data(-1);
    if (fresh) m.position = f.mousePosition;
    // A mouse that neither moved nor pressed nor released is no pointer event: unless something under it
    // changed, what it is over stays as it was.
    Runtime* rt = Runtime::currentOrNull();
    UISystem* ui = rt ? rt->findSystem<UISystem>() : nullptr;
    uint64_t version = ui ? ui->HitVersion() : 0;
    // Skips the raycast only when the pointer is known, a UI system exists, its hit version is
    // unchanged, and the left button and position are too.
    bool still = !fresh && ui && version == mouseHitVersion_ && f.mousePosition == m.position &&
                 !f.mouseButtons[0].pressedThisFrame && !f.mouseButtons[0].releasedThisFrame;
    if (still) {
        // A delta left over from the last refresh would make move send another drag.
        m.delta = {};
        m.used = false;
    } else {
        refresh(m, f.mousePosition);
    }
    // This is the version read before the raycast and the handlers, so if a handler causes it to
    // change, the next frame casts again.
    mouseHitVersion_ = version;
    // Press goes before release so that both in one frame still make a click. Release clears
    // pointerDrag, so the move after it only updates enter and exit.
    if (f.mouseButtons[0].pressedThisFrame) press(m, false);
    if (f.mouseButtons[0].releasedThisFrame) release(m, false);
    move(m);
}

void UIEventSystem::PointerDown(int pointerId, const Vector2& pos) {
    bool fresh = pointers_.find(pointerId) == pointers_.end();
    PointerEventData& p = data(pointerId);
    if (fresh) p.position = pos;
    refresh(p, pos);
    // Ids from 0 up are treated as touches, negative ones as the mouse.
    press(p, pointerId >= 0);
    move(p);
}

void UIEventSystem::PointerMove(int pointerId, const Vector2& pos) {
    PointerEventData& p = data(pointerId);
    refresh(p, pos);
    move(p);
}

void UIEventSystem::PointerUp(int pointerId, const Vector2& pos) {
    PointerEventData& p = data(pointerId);
    refresh(p, pos);
    release(p, pointerId >= 0);
    // The mouse entry is kept, because its hover state and last press carry on after the button is
    // up.
    if (pointerId >= 0) pointers_.erase(pointerId);
}

void UIEventSystem::press(PointerEventData& p, bool touch) {
    p.eligibleForClick = true;
    p.pressOverUI = p.pointerCurrentRaycast.alive();
    // With a zero delta, the move that follows a press cannot start a drag.
    p.delta = {};
    p.dragging = false;
    // Reset before the potential-drag handlers run below, since one may turn it off, as Slider
    // does, to drag from the first movement.
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    SceneObject* over = p.pointerCurrentRaycast.get();
    if (touch) enterExit(p, over);

    SceneObject* handler = FindHandler<IPointerDownHandler>(over);
    if (handler) Execute<IPointerDownHandler>(handler, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    SceneObject* pressed = handler ? handler : FindHandler<IPointerClickHandler>(over);

    float now = UnscaledNow();
    // lastPress is set on release, so a press that a drag took over does not count. Completed
    // presses on one object at 1.0, 1.2 and 1.6 seconds give counts of 1, 2 and 1, as the last gap
    // is 0.4.
    if (pressed && pressed == p.lastPress.get() && now - p.clickTime < 0.3f) ++p.clickCount;
    else p.clickCount = 1;
    p.clickTime = now;

    p.pointerPress = pressed;
    p.rawPointerPress = over;
    p.pressEventCamera = p.enterEventCamera;
    // Looked up separately from the pressed object, so a press on a child can turn into a drag of
    // a parent.
    p.pointerDrag = FindHandler<IDragHandler>(over);
    if (p.pointerDrag)
        Execute<IInitializePotentialDragHandler>(p.pointerDrag.get(),
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void UIEventSystem::move(PointerEventData& p) {
    enterExit(p, p.pointerCurrentRaycast.get());
    // Enter and exit are updated even for a still pointer; drag events need motion since the last
    // refresh.
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    if (!p.dragging) {
        // Compares squares to avoid a root: with a threshold of 10, an offset of (6, 8) gives 100
        // and starts the drag.
        bool far = !p.useDragThreshold ||
                   (p.pressPosition - p.position).sqrMagnitude() >= dragThreshold * dragThreshold;
        if (!far) return;
        // OnBeginDrag still sees dragging as false, and OnDrag follows within the same call.
        Execute<IBeginDragHandler>(p.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // If one object is both pressed and dragged, it keeps its press, and a release over it can
    // still click.
    if (p.pointerPress != p.pointerDrag) {
        // A drag takes over from the press: no click will follow.
        Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void UIEventSystem::release(PointerEventData& p, bool touch, bool canceled) {
    SceneObject* over = p.pointerCurrentRaycast.get();
    // Worked out before any handler runs and before pressOverUI is cleared below. The test is
    // strictly less, so a distance of exactly the threshold counts as a drag and not a tap.
    bool worldTap = !canceled && !p.pressOverUI && !over &&
                    (p.pressPosition - p.position).sqrMagnitude() < dragThreshold * dragThreshold;
    Execute<IPointerUpHandler>(p.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    SceneObject* clickHandler = FindHandler<IPointerClickHandler>(over);
    // An object that took the press through its down handler gets a click only if it is also the
    // nearest click handler above the release point.
    if (p.pointerPress && p.pointerPress.get() == clickHandler && p.eligibleForClick)
        Execute<IPointerClickHandler>(p.pointerPress.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.pointerDrag && p.dragging)
        Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Saved before pointerPress is cleared, for the next press to count repeated clicks.
    p.lastPress = p.pointerPress;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.dragging = false;
    p.pointerDrag = nullptr;
    p.pressOverUI = false;
    // A lifted finger leaves everything it was over, while the mouse stays over its element.
    enterExit(p, touch ? nullptr : over);
    // Comes last, so click steps run with the pointer's press and drag already cleared.
    if (worldTap) ClickWorldAt(p.position);
}

// ---------------- taps on the world ----------------
bool UIEventSystem::SendClicked(SceneObject& target) {
    // Tells the loop when a click step has destroyed the object, so that it stops before reading
    // the components again.
    Ref<SceneObject> keep(&target);
    bool any = false;
    // Index loop: a click step may add components.
    for (size_t i = 0; keep && i < target.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(target.components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        // Counts the behaviour even if its step throws; the error is logged and the next behaviour
        // still gets its turn.
        any = true;
        try {
            b->OnClicked();
        } catch (const std::exception& e) {
            detail::ReportHandlerError(&e);
        } catch (...) {
            detail::ReportHandlerError(nullptr);
        }
    }
    return any;
}

bool UIEventSystem::ClickWorldAt(const Vector2& screen) {
    Runtime* rt = Runtime::currentOrNull();
    PhysicsWorld* world = rt ? rt->findSystem<PhysicsWorld>() : nullptr;
    Camera* cam = world ? Camera::main() : nullptr;
    if (!cam) return false;
    CameraRay ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    RaycastHit hit;
    // Only layers that the camera draws and that raycasts accept by default can be hit.
    int mask = cam->cullingMask.value & Physics::DefaultRaycastLayers;
    if (!world->Raycast(ray.origin, ray.direction, &hit, cam->farClipPlane, mask, QueryTriggerInteraction::UseGlobal))
        return false;
    Ref<SceneObject> own(&hit.collider->sceneObject());
    Rigidbody* body = hit.collider->attachedRigidbody();
    // Both references are taken before the first click step, which may destroy either object.
    Ref<SceneObject> bodyObject(body ? &body->sceneObject() : nullptr);
    if (SceneObject* o = own.get()) SendClicked(*o);
    // A body on the collider's own object is skipped, so that object is not clicked twice.
    if (SceneObject* o = bodyObject.get(); o && o != own.get()) SendClicked(*o);
    // True means that the ray hit something, even if no behaviour there received a click step.
    return true;
}

void UIEventSystem::enterExit(PointerEventData& p, SceneObject* target) {
    // Covers leaving all elements, and also an entered object that no longer exists, where the
    // parent chain cannot be walked and the hovered list is the only record of who needs an exit.
    if (!target || !p.pointerEnter) {
        // Works on a copy with the list already emptied, so a handler that changes the list does
        // not disturb this loop.
        auto hovered = p.hovered;
        p.hovered.clear();
        for (auto& h : hovered)
            Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        if (!target) {
            p.pointerEnter = nullptr;
            return;
        }
    }
    if (p.pointerEnter.get() == target) return;
    // The nearest object both the old and the new element sit under receives neither event.
    SceneObject* common = nullptr;
    // Moving from Panel/Ok to Panel/Cancel finds Panel: Ok gets an exit, Cancel an enter, Panel
    // neither. With nothing entered before, common stays null and the whole chain up to the root
    // is entered.
    for (SceneObject* a = p.pointerEnter.get(); a && !common; a = Parent(a))
        for (SceneObject* b = target; b; b = Parent(b))
            if (a == b) {
                common = a;
                break;
            }
    for (SceneObject* t = p.pointerEnter.get(); t && t != common; t = Parent(t)) {
        Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        // Keeps hovered in step with the exits sent, so a later full exit does not repeat them.
        std::erase_if(p.hovered, [t](const Ref<SceneObject>& r) { return r.get() == t; });
    }
    p.pointerEnter = target;
    for (SceneObject* t = target; t && t != common; t = Parent(t)) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
        p.hovered.push_back(t);
    }
}

}  // namespace engine
