#pragma once
// A button of the HUD's teleport menu. What the HUD reads of it so far; the portals follow.
#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class teleport_button : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "teleport_button";

    LevelType ButtonType = LevelType::None;  // the level it leads to
    int UnlockQuestindex = 0;                // offered once the active quest is past this index

    static void Describe(engine::TypeTable<teleport_button>& t) {
        t.Field("ButtonType", &teleport_button::ButtonType).Field("UnlockQuestindex", &teleport_button::UnlockQuestindex);
    }
};
