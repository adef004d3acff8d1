/*
 * Drives the quest panel: title, progress counter, level line and the hand-over from a finished
 * quest to the next. DisplayQuest puts a quest up, while Update polls the generated quest types
 * and UpdateDisplayQuest checks quests that count objects; both finish a quest through Complete.
 * ChangeQuestPanel then runs the timed hand-over, reloads the active quest from the manager and
 * displays it. The progress lives in PlayerData's questobjectCounter, shared by these paths.
 * handingOver_ holds completions back until the old count is cleared, and questgived stops Update
 * after it has completed a quest.
 */
#include "Scripts/world/QuestGiver.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/MirrorUIExclude.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/app/main_menu_controller.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Exclamation.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/loop/World.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace {

// Build index of the scene in which Start leaves _quest empty, which also keeps Update idle there.
constexpr int kTutorialScene = 1;
const engine::Color kCounterNormal{213 / 255.f, 237 / 255.f, 1.f, 1.f};
const engine::Color kCounterCompleted{13 / 255.f, 1.f, 28 / 255.f, 1.f};

int ActiveSceneIndex() { return engine::Runtime::current().activeScene().buildIndex; }

// Switches the whole object that carries the component, not just the component; a null component
// is ignored.
void SetObjectActive(engine::Component* c, bool on) {
    if (c) c->sceneObject().SetActive(on);
}

// These types show the counter even when the quest has no dependent objects. FindFood is not among
// them, so UpdateDisplayQuest names it separately.
bool IsGeneratedProgressType(RandomQuestType t) {
    return t == RandomQuestType::Get_Gold || t == RandomQuestType::Get_Skill_Level ||
           t == RandomQuestType::Open_Chest || t == RandomQuestType::ReachLevel;
}

// The level line's name key and whether it carries a level number.
struct LevelLine {
    const char* key;
    bool numbered;
};
// A level type outside the list gives a null key, which the caller turns into an empty name
// instead of looking it up.
LevelLine LevelLineOf(LevelType t) {
    switch (t) {
        case LevelType::SpidersNest: return {"menu_spiders_nest", true};
        case LevelType::GoblinsCave: return {"menu_goblin_cave", true};
        case LevelType::DwarvenRooms: return {"menu_dwarven_rooms", true};
        case LevelType::Eternal_Forge: return {"menu_eternal_forge", true};
        case LevelType::Verdant_Depths: return {"menu_verdant_depths", true};
        case LevelType::ThroneRoom: return {"menu_shelter", false};
        default: return {nullptr, false};
    }
}

}  // namespace

// ---------------------------------------------------------------- creation and frame

void QuestGiver::Awake() {
    questgived = false;
    // The found objects replace the references only when the lookup succeeds; otherwise a
    // reference set in the data stays. The same holds for the canvas and the level generator
    // below.
    if (engine::SceneObject* qm = engine::FindObject("Quest_Manager", true)) questManager = qm->GetComponent<Quest_Manager>();
    guiMover = GetComponent<GUIMover>();
    if (engine::SceneObject* canvas = engine::FindObject("Canvas", true)) guiController = canvas->GetComponent<GUIcontroller>();
    tutorial_Sequence = engine::FindFirstOfType<Tutorial_Sequence>(true);
    if (Tutorial_Sequence* tutorial = tutorial_Sequence.get()) isMainMenu = tutorial->isMainMenu;
    player = engine::FindFirstOfType<playerController>(true);
    itemDatabase = ItemDatabase::Load();
    if (engine::SceneObject* gen = engine::FindObject("Level_Generator", true)) _levelGenerator = gen->GetComponent<Level_Generator>();
}

void QuestGiver::Start() {
    Quest_Manager* quests = questManager.get();
    if (!quests) return;
    // The manager's active quest is taken except in the tutorial scene. With no quest, the last
    // line of this method also disables the mover.
    _quest = ActiveSceneIndex() == kTutorialScene ? nullptr : quests->activeQuest();
    if (Quest* quest = _quest.get()) {
        if (quest->MaxDependentObjects == 0) ShowCounter(false);
        PlayerData* pd = GameProgressHandler::playerData();
        // The panel is shown a second later, and only when the saved progress says a quest is
        // active.
        if (pd && pd->questisActive) StartRoutine(DisplayQuestLater(1));
    }
    if (GUIMover* mover = guiMover.get()) mover->setEnabled(static_cast<bool>(_quest));
}

void QuestGiver::OnDisable() {
    // A hand-over cut short by switching the panel off resolves nothing more.
    handingOver_ = false;
}

void QuestGiver::StartDisplayQuest() { StartRoutine(DisplayQuestLater(1)); }

engine::Routine QuestGiver::DisplayQuestLater(float time) {
    co_await engine::WaitForSeconds(time);
    // _quest is read after the wait, so a quest that changed in the meantime is the one displayed.
    DisplayQuest(_quest.get());
    PlayerData* pd = GameProgressHandler::playerData();
    if (playerController* hero = player.get())
        if (engine::SceneObject* ring = hero->ring.get())
            if (!ring->activeInHierarchy() && pd && pd->activeQuestIndex > 0) ring->SetActive(true);
}

engine::Routine QuestGiver::WaitForSec(float time) {
    co_await engine::WaitForSeconds(time);
    if (GUIMover* mover = guiMover.get()) mover->GuiHide();
}

// ---------------------------------------------------------------- the counter

void QuestGiver::ShowCounter(bool on) {
    // Text and background go together here; SetDistances reads the background's active flag to
    // decide whether to leave room for the counter.
    SetObjectActive(DependentObjectCounter.get(), on);
    SetObjectActive(DependentObjectCounter_Background.get(), on);
}

void QuestGiver::RedrawCounter() {
    engine::Text* counter = DependentObjectCounter.get();
    const Quest* quest = _quest.get();
    PlayerData* pd = GameProgressHandler::playerData();
    if (!counter || !quest || !pd) return;
    // Gives "3/5" for three counted objects out of five.
    counter->setText(std::to_string(pd->questobjectCounter) + "/" + std::to_string(quest->MaxDependentObjects));
}

void QuestGiver::SetCounterColour(bool completed) {
    if (engine::Text* counter = DependentObjectCounter.get()) counter->setColor(completed ? kCounterCompleted : kCounterNormal);
}

// ---------------------------------------------------------------- showing a quest

void QuestGiver::DisplayQuest(Quest* quest) {
    _quest = quest;
    if (GUIMover* mover = guiMover.get()) mover->setEnabled(quest != nullptr);
    PlayerData* pd = GameProgressHandler::playerData();
    Quest_Manager* quests = questManager.get();

    // An early quest shown in another level sends the hero through the previous quest's portal.
    Level_Generator* generator = _levelGenerator.get();
    // All the conditions must hold: outside the main menu, a quest index of at most 8,
    // tutorialIndex past 7 and activeQuestIndex past 1. For quest 5 set in another level type than
    // this one, Quests[4] supplies the portal; quest 0 would give -1, which the range check below
    // rejects.
    if (!isMainMenu && quest && generator && pd && quests && quest->levelType != generator->levelType &&
        quest->index <= 8 && pd->tutorialIndex > 7 && pd->activeQuestIndex > 1) {
        const int previous = quest->index - 1;
        if (previous >= 0 && previous < static_cast<int>(quests->Quests.size()))
            if (Quest* before = quests->Quests[static_cast<size_t>(previous)].get()) QuestGetTeleport(before->teleport.get());
    }

    if (engine::SceneObject* off = TurnOffObject.get()) off->SetActive(false);
    // The template is copied only if no object with its "(Clone)" name is found, so displaying
    // quests repeatedly does not pile up copies.
    if (engine::SceneObject* on = TurnOnObject.get())
        if (!engine::FindObject(on->name() + "(Clone)", true))
            engine::Instantiate(*on, on->transform().position(), engine::Quaternion::identity());

    StartRoutine(WaitForSec(0.1f));

    // Quests up to the last story index take the localized description; later ones carry a
    // ready-made title, which is used as it stands.
    if (engine::Text* title = questTitle.get(); title && quest) {
        const bool story = quests && quest->index <= quests->LastStoryQuestIndex();
        title->setText(std::string(TitlePrefix) +
                       (story ? quest->description.GetLocalizedString() : quest->RandomQuestDescription));
    }
    // ChangeQuestPanel switched the mark on; it goes off here unless the manager still says the
    // quest is completed.
    if (quests && !quests->QuestisCompleted)
        if (engine::SceneObject* mark = pipa.get()) mark->SetActive(false);
    // Hiding must come before the generated-type test further down, which shows the counter again
    // for quests that have a count but no dependent objects.
    if (!quest || quest->QuestDependentObjects.empty()) ShowCounter(false);
    if (playerController* hero = player.get(); hero && !hero->isMainMenu)
        if (GUIcontroller* gui = guiController.get()) {
            gui->SetVisibleTelepots();
            gui->RecalculateAllExclamation();
        }
    if (quests && IsGeneratedProgressType(quests->randomQuestType)) ShowCounter(true);
    // Takes back the completed colour that the hand-over or UpdateDisplayQuest left on the
    // counter.
    SetCounterColour(false);
    RedrawCounter();

    // In the main menu the marker is on the spider button, and each step down to it may be absent,
    // so the chain stops at the first missing link.
    if (isMainMenu)
        if (engine::SceneObject* menu = engine::FindObject("Canvas_Main_Menu"))
            if (main_menu_controller* controller = menu->GetComponent<main_menu_controller>())
                if (engine::Animator* spider = controller->ButtonSpider.get())
                    if (Exclamation* marker = spider->GetComponentInChildren<Exclamation>(true))
                        marker->RecalculateExclamations();

    StartRoutine(SetQuestLevelDescription());
}

void QuestGiver::QuestGetTeleport(engine::SceneObject* teleport) {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    // Index 9 switches on the teleport button and sends nobody, since the portal branch below
    // stops at 8. That branch needs the active quest to have a portal of its own, yet the hero is
    // sent to the one passed in.
    if (pd->activeQuestIndex == 9)
        if (GUIcontroller* gui = guiController.get())
            if (engine::RectTransform* button = gui->TeleportsButton.get()) button->sceneObject().SetActive(true);
    Quest_Manager* quests = questManager.get();
    const Quest* active = quests ? quests->activeQuest() : nullptr;
    // Only into a portal that is there.
    if (pd->activeQuestIndex <= 8 && active && active->teleport && teleport)
        if (playerController* hero = player.get()) hero->GetTeleport(teleport);
}

// ---------------------------------------------------------------- progress

void QuestGiver::Complete() {
    Quest_Manager* quests = questManager.get();
    PlayerData* pd = GameProgressHandler::playerData();
    // The manager is given the saved active index, not the index of the quest on the panel.
    if (quests && pd) quests->QuestCompleted(pd->activeQuestIndex);
}

void QuestGiver::UpdateDisplayQuest() {
    Quest_Manager* quests = questManager.get();
    PlayerData* pd = GameProgressHandler::playerData();
    // Taken from the manager again, so the count is compared with the current quest and not with
    // the one last displayed.
    if (quests) _quest = quests->activeQuest();
    Quest* quest = _quest.get();
    if (quest && !quest->QuestDependentObjects.empty()) {
        SetObjectActive(DependentObjectCounter.get(), true);
        // During a hand-over the count belongs to the quest about to be shown: it is drawn, not completed.
        if (pd && pd->questobjectCounter >= quest->MaxDependentObjects && !handingOver_) {
            // Drawn and coloured before Complete, so the panel shows the full count, such as 5/5,
            // before the manager acts on the completion.
            RedrawCounter();
            SetCounterColour(true);
            Complete();
            StartRoutine(SetQuestLevelDescription());
            return;
        }
    } else {
        SetObjectActive(DependentObjectCounter.get(), false);
    }
    // The branch above hides the counter of a quest without dependent objects; the types that
    // count something else get it back here, FindFood included.
    if (quests && (quests->randomQuestType == RandomQuestType::FindFood || IsGeneratedProgressType(quests->randomQuestType)))
        SetObjectActive(DependentObjectCounter.get(), true);
    RedrawCounter();
    StartRoutine(SetQuestLevelDescription());
    GameProgressHandler::SaveGameProgress();
}

void QuestGiver::Update() {
    GUIcontroller* gui = guiController.get();
    Quest_Manager* quests = questManager.get();
    PlayerData* pd = GameProgressHandler::playerData();
    // After a completion questgived stays up, so the same quest is not completed again on the next
    // frame; the hand-over lowers it.
    if (questgived || !_quest || !gui || !quests || !pd) return;
    const Quest* quest = _quest.get();
    // Completions wait while a hand-over resolves the next quest; the count is still drawn.
    const bool mayComplete = !handingOver_;
    switch (quests->randomQuestType) {
        case RandomQuestType::Get_Gold:
            // A change is taken up only with both the inventory and the shop closed. previousGold
            // stays untouched until then, so gold moved while they were open counts at its final
            // amount. With a goal of 500, going from 480 to 510 writes 510 into the counter and
            // completes the quest.
            if (!gui->inventoryOpened && !gui->shopOpened && pd->playerGold != previousGold) {
                previousGold = pd->playerGold;
                engine::Log::Info("                     GOLD CHANGED                        ", this);
                pd->questobjectCounter = pd->playerGold;
                RedrawCounter();
                if (mayComplete && pd->questobjectCounter >= quest->MaxDependentObjects) {
                    Complete();
                    questgived = true;
                }
            }
            break;
        case RandomQuestType::Get_Skill_Level:
            // The level is compared and drawn straight from playerSkillLevel; questobjectCounter
            // is not touched by this case.
            if (pd->playerSkillLevel != previousSkillLevel) {
                previousSkillLevel = pd->playerSkillLevel;
                if (engine::Text* counter = DependentObjectCounter.get())
                    counter->setText(std::to_string(pd->playerSkillLevel) + "/" + std::to_string(quest->MaxDependentObjects));
                if (mayComplete && pd->playerSkillLevel >= quest->MaxDependentObjects) {
                    Complete();
                    questgived = true;
                }
            }
            break;
        case RandomQuestType::ReachLevel:
            // The counter mirrors the saved level of the quest's own dungeon on every frame. This
            // case only draws and completes nothing; other level types leave the count as it is.
            switch (quest->levelType) {
                case LevelType::DwarvenRooms: pd->questobjectCounter = pd->dwarvenroomsLevel; break;
                case LevelType::GoblinsCave: pd->questobjectCounter = pd->goblinLevel; break;
                case LevelType::SpidersNest: pd->questobjectCounter = pd->spiderLevel; break;
                default: break;
            }
            RedrawCounter();
            break;
        case RandomQuestType::Open_Chest:
            // Only the goal is tested here; the count is neither changed nor redrawn in this case.
            if (mayComplete && pd->questobjectCounter >= quest->MaxDependentObjects) {
                Complete();
                questgived = true;
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- the hand-over

void QuestGiver::StartChangeQuestPanel(Quest* quest) {
    // The flag goes up only when StartRoutine returned a valid handle. Raised without a routine to
    // lower it, it would hold back completions.
    if (StartRoutine(ChangeQuestPanel(quest))) handingOver_ = true;
}

engine::Routine QuestGiver::ChangeQuestPanel(engine::Ref<Quest> quest) {
    PlayerData* pd = GameProgressHandler::playerData();
    // With no active quest there is nothing to celebrate: the given quest is shown at once and
    // saved. The timed path below ignores the argument and asks the manager for the quest instead.
    if (!pd || !pd->questisActive) {
        handingOver_ = false;
        DisplayQuest(quest.get());
        GameProgressHandler::SaveGameProgress();
        co_return;
    }
    if (engine::SceneObject* mark = pipa.get()) mark->SetActive(true);
    // The completed banner is left out for indices 0 and 1.
    if (pd->activeQuestIndex > 1)
        if (engine::SceneObject* banner = questCompleted.get()) banner->SetActive(true);
    SetCounterColour(true);
    co_await engine::WaitForSeconds(1);

    // Lets Update draw again from here on, while handingOver_ still keeps it from completing
    // anything.
    questgived = false;
    if (GUIMover* mover = guiMover.get()) mover->GuiUnHide();
    co_await engine::WaitForSeconds(1);

    // The player data and the manager are fetched again after each wait rather than carried across
    // it. The count must be zero before handingOver_ is lowered: an old count of 5 would at once
    // complete a new quest that needs 3.
    if ((pd = GameProgressHandler::playerData())) pd->questobjectCounter = 0;
    Quest_Manager* quests = questManager.get();
    if (quests) quests->LoadActiveQuestIndex();
    _quest = quests ? quests->activeQuest() : nullptr;
    handingOver_ = false;
    DisplayQuest(_quest.get());
    co_await engine::WaitForSeconds(2);

    // The banner stays for two seconds over the new quest, about four seconds after it appeared.
    // Progress is saved last, after the restart level has been set.
    if (engine::SceneObject* banner = questCompleted.get()) banner->SetActive(false);
    if ((quests = questManager.get())) quests->SetRestartQuestStartLevel();
    GameProgressHandler::SaveGameProgress();
}

// ---------------------------------------------------------------- the level line

engine::Routine QuestGiver::SetQuestLevelDescription() {
    // Waits for the end of the frame so that changes made to the quest and the count during this
    // frame are in the text.
    co_await engine::WaitForEndOfFrame();
    Quest_Manager* quests = questManager.get();
    const Quest* quest = quests ? quests->activeQuest() : nullptr;
    PlayerData* pd = GameProgressHandler::playerData();
    engine::Text* line = Quest_Level_Description.get();
    if (quest && pd && line) {
        if (quest->levelType == LevelType::Tutorial) {
            SetObjectActive(line, false);
            SetObjectActive(Quest_Level_Description_Background.get(), false);
        } else {
            const LevelLine l = LevelLineOf(quest->levelType);
            const std::string table = engine::Localization::kDefaultTable;
            std::string name = l.key ? engine::Localization::GetLocalizedString(table, l.key) : std::string();
            // From index 50 on, and for index 9, the line is the bare level name without a number.
            if (pd->activeQuestIndex >= 50 || pd->activeQuestIndex == 9) {
                line->setText(name);
            } else {
                // Each counted object moves the level by two: with a count of 3 and
                // activateOnThisLevel at 4, the line shows level 10.
                std::string number =
                    l.numbered ? std::to_string(pd->questobjectCounter * 2 + quest->activateOnThisLevel) : std::string();
                line->setText(name + " " + engine::Localization::GetLocalizedString(table, "level") + " " + number);
            }
        }
    }
    // SetDistances measures laid-out characters, so it runs an end of frame later, once the texts
    // have been set.
    co_await engine::WaitForEndOfFrame();
    SetDistances();
}

// Spans from the leftmost origin to the rightmost advance of the visible characters, leaving out
// sprites. Characters covering 10 to 22 and 22 to 35 give 25.
float QuestGiver::MeasureTextWidth(engine::Text* text) {
    if (!text) return 0;
    const engine::TextInfo& info = text->textInfo();
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    bool any = false;
    // Bounded by both the reported count and the array size, so a mismatch between them cannot
    // read past the array.
    const int n = std::min(info.characterCount, static_cast<int>(info.characterInfo.size()));
    for (int i = 0; i < n; ++i) {
        const engine::TextCharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
        if (!c.isVisible || c.elementType == engine::TextElementType::Sprite) continue;
        any = true;
        left = std::min(left, c.origin);
        right = std::max(right, c.xAdvance);
    }
    // Without a visible character the two limits still hold their extreme start values, and their
    // difference would be meaningless.
    if (!any) return 0;
    float width = right - left;
    return width < 0 ? 0 : width;
}

void QuestGiver::SetDistances() {
    engine::Text* counter = DependentObjectCounter.get();
    engine::Text* line = Quest_Level_Description.get();
    engine::RectTransform* lineBackground = Quest_Level_Description_Background.get();
    if (!counter || !line || !lineBackground) return;
    engine::RectTransform* counterRect = counter->GetComponent<engine::RectTransform>();
    engine::RectTransform* lineRect = line->GetComponent<engine::RectTransform>();
    if (!counterRect || !lineRect) return;
    // The mirror shift is taken off the counter's position here, and the line's own shift is added
    // back at the end, so the spacing is worked out in unshifted coordinates.
    float x = counterRect->anchoredPosition().x - MirrorUIExclude::AppliedShiftXOf(counter);
    if (engine::RectTransform* background = DependentObjectCounter_Background.get();
        background && background->sceneObject().activeSelf())
        x -= MeasureTextWidth(counter) + 30;
    // With the counter at -40, no shift and a text 50 wide, x becomes -40 - 80 = -120; the
    // background goes to -110 and the line to -120. With the counter's background hidden, x stays
    // at -40. The heights are kept.
    lineBackground->setAnchoredPosition({x + 10, lineBackground->anchoredPosition().y});
    lineRect->setAnchoredPosition({x + MirrorUIExclude::AppliedShiftXOf(line), lineRect->anchoredPosition().y});
}

// ---------------------------------------------------------------- content

void QuestGiver::Describe(engine::TypeTable<QuestGiver>& t) {
    using Q = QuestGiver;
    // The hand-over flag and the item database are not in the table; StartDisplayQuest is the one
    // method that can be called by name.
    t.Field("_quest", &Q::_quest)
        .Field("player", &Q::player)
        .Field("questTitle", &Q::questTitle)
        .Field("guiMover", &Q::guiMover)
        .Field("questManager", &Q::questManager)
        .Field("pipa", &Q::pipa)
        .Field("questCompleted", &Q::questCompleted)
        .Field("Exclamations", &Q::Exclamations)
        .Field("TurnOffObject", &Q::TurnOffObject)
        .Field("TurnOnObject", &Q::TurnOnObject)
        .Field("guiController", &Q::guiController)
        .Field("previousGold", &Q::previousGold)
        .Field("previousSkillLevel", &Q::previousSkillLevel)
        .Field("tutorial_Sequence", &Q::tutorial_Sequence)
        .Field("DependentObjectCounter", &Q::DependentObjectCounter)
        .Field("DependentObjectCounter_Background", &Q::DependentObjectCounter_Background)
        .Field("Quest_Level_Description", &Q::Quest_Level_Description)
        .Field("Quest_Level_Description_Background", &Q::Quest_Level_Description_Background)
        .Field("isMainMenu", &Q::isMainMenu)
        .Field("_levelGenerator", &Q::_levelGenerator)
        .Field("questgived", &Q::questgived)
        .Message("StartDisplayQuest", &Q::StartDisplayQuest);
}
