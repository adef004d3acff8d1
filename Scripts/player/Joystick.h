#pragma once
// The floating on-screen stick of touch play, on the touch area over the left half of the HUD: where the
// finger goes down the base shows, dragging moves the knob, and the horizontal deflection goes straight into
// the hero's and the sentry's input.
#include "Scripts/player/JoyStickDirection.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Camera;
}
class playerController;
class sentry_controller;

class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    static constexpr const char* TypeName = "Joystick";
    using Vector2 = engine::Vector2;

    ::JoyStickDirection JoyStickDirection = ::JoyStickDirection::Both;
    engine::Ref<engine::RectTransform> Background;  // the base; its width sets the radius
    engine::Ref<engine::RectTransform> Handle;      // the knob
    float HandleLimit = 1;
    Vector2 input;
    engine::Ref<::playerController> playerController;
    engine::Ref<sentry_controller> sentryController;
    static inline bool IsJoystickActive = false;
    engine::Ref<engine::Camera> Effect_Camera;
    engine::Vector3 worldposition;
    engine::Ref<engine::RectTransform> areaRect;
    engine::Ref<engine::RectTransform> canvasRect;
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;
    Vector2 JoyPosition;  // screen point of the last press

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // The finger left the stick; code that must hold the hero still calls it without pointer data.
    void OnPointerUp(engine::PointerEventData* eventData);
    void UpdateAreaWidth();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void ResetStatics() { IsJoystickActive = false; }
    static void Describe(engine::TypeTable<Joystick>& t) {
        t.Field("JoyStickDirection", &Joystick::JoyStickDirection)
            .Field("Background", &Joystick::Background)
            .Field("Handle", &Joystick::Handle)
            .Field("HandleLimit", &Joystick::HandleLimit)
            .Field("input", &Joystick::input)
            .Field("JoyPosition", &Joystick::JoyPosition);
    }

private:
    void WriteInput(float x);
};
