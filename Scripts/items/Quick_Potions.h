#pragma once
// A quick-potion button of the HUD. Only what the options panel and the hero call so far.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Quick_Potions : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Quick_Potions";
    static void Describe(engine::TypeTable<Quick_Potions>& t) { t.Message("OnButtonClick", &Quick_Potions::OnButtonClick); }

    void DrawButton() {}
    void OnButtonClick() {}
};
