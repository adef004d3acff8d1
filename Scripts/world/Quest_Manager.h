#pragma once
// The quest list and flow on "Quest_Manager": resolves the record's quest index to a definition, builds the
// generated quest past the story, completes quests, records the restart level and plays the ending.
#include <string>
#include <vector>

#include "Scripts/world/Quest.h"
#include "Scripts/world/RandomQuestType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class QuestGiver;
class ItemDatabase;
class quest_item;

class Quest_Manager : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Quest_Manager";

    std::vector<engine::Ref<Quest>> Quests;  // the story, in quest order
    engine::Ref<Quest> m_activeQuest;
    bool QuestisCompleted = false;
    engine::Ref<QuestGiver> questGiver;
    bool PlayerisSentry = false;
    bool playerisKavri = false;
    // The one definition every generated quest is built into; a packed resource, so it lives for the run.
    engine::Ref<Quest> RandomQuest;
    // The kind of the generated quest; KillEnemy while a story quest runs in a freshly loaded scene.
    RandomQuestType randomQuestType = RandomQuestType::KillEnemy;
    std::string stringTable;  // not consulted: the texts come from the default table
    engine::Ref<ItemDatabase> itemDatabase;
    engine::Ref<quest_item> QuestItem;  // the quest item counted last
    float endingCreditsDelay = 4;

    // None until the active index is resolved.
    Quest* activeQuest() const { return m_activeQuest.get(); }
    void setActiveQuest(Quest* quest) { m_activeQuest = quest; }
    int LastStoryQuestIndex() const { return static_cast<int>(Quests.size()) - 2; }

    void Load();
    void LoadActiveQuestIndex() { Load(); }
    virtual void QuestCompleted(int index);
    void StartNewQuest(Quest* quest);
    void SetRestartQuestStartLevel();
    void CheckPendingEnding();
    void CompleteGame();
    engine::Routine PlayEndingCredits();
    void ChangePlayerToSentry();
    void ChangePlayerToPlayer();

    void GenerateRandomQuest();
    bool AllSkillsMaxed() const;
    engine::Routine CheckReachLevelComletion();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeTable<Quest_Manager>& t);
};
