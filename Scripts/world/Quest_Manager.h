#pragma once
// The quest list and flow on "Quest_Manager". What the hero reads of it so far; the quests
// follow.
#include "Scripts/world/Quest.h"
#include "Scripts/world/RandomQuestType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Quest_Manager : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Quest_Manager";

    // The kind of the generated quest; KillEnemy while a story quest runs in a freshly loaded scene.
    RandomQuestType randomQuestType = RandomQuestType::KillEnemy;
    engine::Ref<Quest> m_activeQuest;
    // None until the quests resolve the active index.
    Quest* activeQuest() const { return m_activeQuest.get(); }
    // Completes the quest at that index.
    virtual void QuestCompleted(int questIndex) { (void)questIndex; }

    static void Describe(engine::TypeTable<Quest_Manager>& t) {
        t.Field("randomQuestType", &Quest_Manager::randomQuestType);
    }
};
