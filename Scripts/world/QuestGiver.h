#pragma once
// The quest panel. Only what the options panel calls so far; the panel itself follows with the quests.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class QuestGiver : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "QuestGiver";
    static void Describe(engine::TypeTable<QuestGiver>&) {}

    // Shows the panel's own quest again (texts follow the selected locale).
    void DisplayQuest() {}
};
