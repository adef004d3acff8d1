/*
 * Turns touches into a stick vector and a horizontal input for the hero and the sentry.
 * OnPointerDown places the base and runs OnDrag once, further drags steer from the stored press
 * point, and OnPointerUp zeroes the input and hides the base. Separately, Update watches the
 * screen size and has UpdateAreaWidth refit the touch area.
 */
#include "Scripts/player/Joystick.h"

#include "Scripts/app/MirrorView.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/loop/World.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/UICanvas.h"

using engine::Vector2;
using engine::Vector3;

void Joystick::Awake() {
    if (engine::SceneObject* hero = engine::FindObject("Player", true)) playerController = hero->GetComponent<::playerController>();
    if (engine::SceneObject* sentry = engine::FindObject("Dwarf_Sentry", true)) sentryController = sentry->GetComponent<sentry_controller>();
    if (engine::SceneObject* cam = engine::FindObject("Effect_Camera", true)) Effect_Camera = cam->GetComponent<engine::Camera>();
}

void Joystick::Start() {
    areaRect = GetComponent<engine::RectTransform>();
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true))
        if (engine::Canvas* root = canvas->rootCanvas()) canvasRect = root->GetComponent<engine::RectTransform>();
    UpdateAreaWidth();
}

void Joystick::Update() {
    if (engine::Screen::width() != lastScreenWidth || engine::Screen::height() != lastScreenHeight) UpdateAreaWidth();
}

void Joystick::UpdateAreaWidth() {
    // Stored before the early return, so a missing rectangle doesn't make Update call this again
    // every frame.
    lastScreenWidth = engine::Screen::width();
    lastScreenHeight = engine::Screen::height();
    engine::RectTransform* area = areaRect.get();
    engine::RectTransform* canvas = canvasRect.get();
    if (!area || !canvas) return;
    // The canvas follows the screen only in the render pass: bring it up to the new size first.
    if (engine::Canvas* root = canvas->GetComponent<engine::Canvas>()) root->Layout();
    // A canvas 1920 wide and an area at x 40 give 920, which ends at the middle, 960, when the
    // area is anchored and pivoted at the left.
    area->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, canvas->rect().width * 0.5f - area->anchoredPosition().x);
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) {
    // Without the effect camera the base stays where it is; the stick still steers.
    engine::Camera* cam = Effect_Camera.get();
    if (cam) worldposition = cam->ScreenToWorldPoint(Vector3(eventData.position.x, eventData.position.y, 0));
    IsJoystickActive = true;
    if (engine::RectTransform* base = Background.get()) base->sceneObject().SetActive(true);
    // Measured from the previous press point: JoyPosition moves only below.
    OnDrag(eventData);
    JoyPosition = eventData.position;
    if (engine::RectTransform* base = Background.get(); base && cam) {
        // The world point brings its own depth; zeroing the anchored z puts the base back in its
        // parent's plane.
        base->setPosition(worldposition);
        Vector3 anchored = base->anchoredPosition3D();
        base->setAnchoredPosition3D(Vector3(anchored.x, anchored.y, 0));
    }
    if (engine::RectTransform* knob = Handle.get()) knob->setAnchoredPosition(Vector2());
}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
    Vector2 delta = eventData.position - JoyPosition;
    engine::RectTransform* base = Background.get();
    float r = base ? base->rect().width * 0.5f : 0.f;
    // Inside the radius the deflection is proportional, beyond it the length is held at 1: with r
    // = 100, a pull of (30, 40) gives (0.3, 0.4) and (300, 400) gives (0.6, 0.8). Without a base r
    // is 0, which leaves a pure direction and a centred knob.
    if (r > 0 && delta.magnitude() <= r) input = delta / r;
    else input = delta.normalized();
    // The axis is dropped after normalizing, so a far diagonal pull of (0.6, 0.8) keeps x at 0.6
    // in horizontal mode.
    if (JoyStickDirection == ::JoyStickDirection::Horizontal) input.y = 0;
    else if (JoyStickDirection == ::JoyStickDirection::Vertical) input.x = 0;
    if (engine::RectTransform* knob = Handle.get()) {
        float x = input.x * r * HandleLimit;
        // input keeps the finger's own direction; the knob and the value passed on are mirrored
        // separately.
        if (MirrorView::Mirrored()) x = -x;
        knob->setAnchoredPosition(Vector2(x, input.y * r * HandleLimit));
    }
    WriteInput(MirrorView::InputX(input.x));
}

void Joystick::OnPointerUp(engine::PointerEventData&) { OnPointerUp(static_cast<engine::PointerEventData*>(nullptr)); }

void Joystick::OnPointerUp(engine::PointerEventData*) {
    input = Vector2();
    if (engine::RectTransform* knob = Handle.get()) knob->setAnchoredPosition(Vector2());
    if (engine::RectTransform* base = Background.get()) base->sceneObject().SetActive(false);
    WriteInput(0);
    IsJoystickActive = false;
}

void Joystick::WriteInput(float x) {
    if (::playerController* hero = playerController.get()) hero->inputvalue = x;
    if (sentry_controller* sentry = sentryController.get()) sentry->inputvalue = x;
}
