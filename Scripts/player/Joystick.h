#pragma once
// The floating on-screen stick. What the hero calls so far; the controls follow.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIEvents.h"

class Joystick : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Joystick";

    engine::Vector2 input;
    static inline bool IsJoystickActive = false;

    // The finger left the stick; code that must hold the hero still calls it without pointer data.
    void OnPointerUp(engine::PointerEventData* eventData) { (void)eventData; }

    static void ResetStatics() { IsJoystickActive = false; }
    static void Describe(engine::TypeTable<Joystick>&) {}
};
