/*
 * GuiHide and GuiUnHide only pick a destination and set ismoving; Update then eases the panel
 * there. On arrival the panel's object is switched off if its centre lies outside the parent, and
 * time may be stopped after a GuiHide. Awake has to run first, since it stores both end positions.
 */
#include "Scripts/player/GUIMover.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

using engine::Vector2;

bool GUIMover::UIAnchorCheck::IsCenterInsideParent(const engine::RectTransform* rect) {
    if (!rect) return false;
    const engine::RectTransform* parent = rect->parentRect();
    if (!parent) return false;
    engine::Rect own = rect->rect();
    Vector2 pos = rect->anchoredPosition();
    Vector2 pivot = rect->pivot();
    // Moves from the pivot to the centre: x = 10, width 200 and pivot 0 give 110. In the test
    // below the left and bottom edges count as inside, the right and top edges do not.
    float cx = pos.x + own.width * (0.5f - pivot.x);
    float cy = pos.y + own.height * (0.5f - pivot.y);
    // The anchored position is compared with the parent's own rectangle as it stands.
    engine::Rect p = parent->rect();
    return p.x <= cx && cx < p.x + p.width && p.y <= cy && cy < p.y + p.height;
}

void GUIMover::Awake() {
    rectTrans = GetComponent<engine::RectTransform>();
    Vector2 start = rectTrans ? rectTrans->anchoredPosition() : Vector2();
    StartPosition_X = start.x;
    StartPosition_Y = start.y;
    StartPosition = start;
    HidePosition = Vector2(HidePosition_X, HidePosition_Y);
    ismoving = hiding = false;
    destination = Vector2();
    yVelocity = Vector2();
}

void GUIMover::GuiHide() {
    destination = HidePosition;
    ismoving = true;
    hiding = true;
}

void GUIMover::GuiUnHide() {
    destination = StartPosition;
    ismoving = true;
    hiding = false;
}

void GUIMover::Update() {
    engine::RectTransform* rect = rectTrans.get();
    if (!rect) return;
    if (ismoving)
        rect->setAnchoredPosition(Vector2::SmoothDamp(rect->anchoredPosition(), destination, yVelocity, MoveTime,
                                                      engine::math::Infinity, engine::Time::unscaledDeltaTime()));
    // A squared gap below 0.1 means less than about 0.32 units left, so the panel may stop just
    // short of the destination.
    if (ismoving && (rect->anchoredPosition() - destination).sqrMagnitude() < 0.1f) {
        ismoving = false;
        engine::SceneObject& obj = sceneObject();
        obj.SetActive(UIAnchorCheck::IsCenterInsideParent(rect));
        if (obj.name() == "Dialoge_Panel") obj.SetActive(true);
        // A pause or the kill camera's slow motion is someone else's time scale: leave it alone.
        if (freezeTime && engine::Time::timeScale() == 1.f && hiding) engine::Time::setTimeScale(0);
    }
}
