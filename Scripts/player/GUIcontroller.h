#pragma once
// The in-level HUD coordinator. Only what the options panel calls so far; the HUD follows with its issue.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class GUIcontroller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "GUIcontroller";
    static void Describe(engine::TypeTable<GUIcontroller>&) {}

    // Redraws the level-name label in the selected locale.
    void SetLevelName() {}
};
