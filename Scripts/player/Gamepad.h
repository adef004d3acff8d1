#pragma once
// A game controller plays the hero: the left stick walks, the south button attacks (charging while held, as
// the touch button does), the east button defends. The action map "GamepadControls" is content.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputActions.h"

class GUIcontroller;
class playerController;
class sentry_controller;

class Gamepad : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Gamepad";
    static constexpr const char* ControlsResource = "Input/GamepadControls";

    std::unique_ptr<engine::InputActions> controls;
    engine::Ref<playerController> playerC;
    engine::Ref<sentry_controller> sentryC;
    engine::Ref<GUIcontroller> guiC;
    float input = 0;         // last stick value
    bool triggered = false;  // a stick value was passed on and not yet cleared

    Gamepad();
    ~Gamepad() override;

    void AttackHit(float value);
    void DefendHit(float value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(engine::TypeTable<Gamepad>& t) {
        t.Field("input", &Gamepad::input).Field("triggered", &Gamepad::triggered);
    }

private:
    void WriteInput(float x);
};
