#pragma once
// An NPC. What the quests and the portals call so far; the NPCs follow with the dialogues.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class NPC_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "NPC_controller";

    // Puts up the dialogue that gives the next quest.
    virtual void CalculateDialogues() {}
    // The hero stepped into a portal: the NPC follows him into it.
    virtual void GoToTeleport() {}

    static void Describe(engine::TypeTable<NPC_controller>& t) { t.Message("GoToTeleport", &NPC_controller::GoToTeleport); }
};
