#pragma once
// An NPC. What the quests call so far; the NPCs follow with the dialogues.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class NPC_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "NPC_controller";

    // Puts up the dialogue that gives the next quest.
    virtual void CalculateDialogues() {}

    static void Describe(engine::TypeTable<NPC_controller>&) {}
};
