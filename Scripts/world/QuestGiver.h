#pragma once
// The quest panel on "Quest_Panel": the active quest's title, its counter and level line, progress of the
// generated quests, and the timed hand-over from a finished quest to the next.
#include <string>
#include <vector>

#include "Scripts/world/Quest.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine
class playerController;
class GUIMover;
class Quest_Manager;
class Exclamation;
class GUIcontroller;
class Tutorial_Sequence;
class Level_Generator;
class ItemDatabase;

class QuestGiver : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "QuestGiver";

    static constexpr const char* TitlePrefix = "<sprite=\"quest_paper\" index=0 tint=0 >";

    engine::Ref<Quest> _quest;  // the quest shown; a killed enemy counts toward it
    engine::Ref<playerController> player;
    engine::Ref<engine::Text> questTitle;
    engine::Ref<GUIMover> guiMover;
    engine::Ref<Quest_Manager> questManager;
    engine::Ref<engine::SceneObject> pipa;            // the check mark of a finished quest
    engine::Ref<engine::SceneObject> questCompleted;  // the quest-completed banner
    std::vector<engine::Ref<Exclamation>> Exclamations;
    // Handed over by the last dialogue trigger: the first is switched off, a copy of the second is made.
    engine::Ref<engine::SceneObject> TurnOffObject;
    engine::Ref<engine::SceneObject> TurnOnObject;
    engine::Ref<GUIcontroller> guiController;
    int previousGold = 0;
    int previousSkillLevel = 0;
    engine::Ref<Tutorial_Sequence> tutorial_Sequence;
    engine::Ref<engine::Text> DependentObjectCounter;
    engine::Ref<engine::RectTransform> DependentObjectCounter_Background;
    engine::Ref<engine::Text> Quest_Level_Description;
    engine::Ref<engine::RectTransform> Quest_Level_Description_Background;
    bool isMainMenu = false;
    engine::Ref<Level_Generator> _levelGenerator;
    bool questgived = false;  // a completion just came from this panel's per-frame rules
    engine::Ref<ItemDatabase> itemDatabase;

    void DisplayQuest(Quest* quest);
    void UpdateDisplayQuest();
    void StartChangeQuestPanel(Quest* quest);
    virtual void QuestGetTeleport(engine::SceneObject* teleport);
    void StartDisplayQuest();
    engine::Routine WaitForSec(float time);
    engine::Routine DisplayQuestLater(float time);
    engine::Routine ChangeQuestPanel(engine::Ref<Quest> quest);
    engine::Routine SetQuestLevelDescription();
    void SetDistances();
    // The laid-out width of a text's visible characters, inline sprites left out.
    static float MeasureTextWidth(engine::Text* text);

    // From a completion until the hand-over has resolved the next quest.
    bool handingOver() const { return handingOver_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(engine::TypeTable<QuestGiver>& t);

private:
    void Complete();
    void ShowCounter(bool on);
    void RedrawCounter();
    void SetCounterColour(bool completed);
    bool handingOver_ = false;
};
