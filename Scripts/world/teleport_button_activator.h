/*
 * Declares a behaviour that acts when a collider leaves its area and keeps references to the
 * tutorial sequence and the HUD controller; those classes are only forward-declared, so code
 * calling them needs their headers.
 */
#pragma once
// The area whose leaving reveals the HUD's teleport menu button, once.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {
class Collider;
}
class GUIcontroller;
class Tutorial_Sequence;

class teleport_button_activator : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "teleport_button_activator";

    engine::Ref<Tutorial_Sequence> _tutorialSequence;
    engine::Ref<GUIcontroller> _guicontroller;

    void Awake() override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeTable<teleport_button_activator>& t);
};
