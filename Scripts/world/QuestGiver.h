#pragma once
// The quest panel. Only what the options panel calls so far; the panel itself follows with the quests.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "Scripts/world/Quest.h"

class QuestGiver : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "QuestGiver";
    static void Describe(engine::TypeTable<QuestGiver>&) {}

    // Shows the panel's own quest again (texts follow the selected locale).
    void DisplayQuest() {}
    // The quest shown; a killed enemy counts toward it.
    engine::Ref<Quest> _quest;
    // Refreshes the panel after the quest's count changed.
    void UpdateDisplayQuest() {}
    // Shows the given quest.
    virtual void DisplayQuest(const Quest& quest) { (void)quest; }
};
