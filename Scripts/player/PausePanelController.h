#pragma once
// The pause panel. Only the continue button the main menu pulses so far; the panel follows with the HUD
// menus.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIControls.h"

class PausePanelController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "PausePanelController";
    engine::Ref<engine::Button> continueButton;

    static void Describe(engine::TypeTable<PausePanelController>& t) {
        t.Field("continueButton", &PausePanelController::continueButton);
    }
};
