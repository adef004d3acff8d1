/*
 * Turns the quest index kept in PlayerData into the quest being played, and moves that index on as
 * quests end. Awake resolves it through Load, which takes an entry of Quests or, from the last
 * entry on, lets GenerateRandomQuest decide. QuestCompleted advances the record and tells the
 * panel, while m_activeQuest keeps the finished quest until the next one is resolved. Completing
 * the last story quest also runs the ending, which CheckPendingEnding can catch up on in the
 * throne room. Separately, Update keeps the camera's target in step with two flags.
 */
#include "Scripts/world/Quest_Manager.h"

#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/items/Skill.h"
#include "Scripts/items/playerSkill.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/services/AnalyticsService.h"
#include "Scripts/world/LevelCounter.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/NPC_controller.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/Smith_Behaviour.h"
#include "Scripts/world/quest_item.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/World.h"
#include "engine/rendering/Camera.h"

namespace {

// Build index of the scene in which Load puts a record within the list back to the first quest.
constexpr int kTutorialScene = 1;

int ActiveSceneIndex() { return engine::Runtime::current().activeScene().buildIndex; }

std::string Text(const char* key) { return engine::Localization::GetLocalizedString(key); }

// The text with its placeholder replaced by the target: the pieces before and after the first placeholder
// joined around it. A text without the placeholder keeps its words and gets the target after a blank.
std::string AroundTarget(const std::string& text, const std::string& placeholder, int target) {
    const std::string value = std::to_string(target);
    size_t at = text.find(placeholder);
    if (at == std::string::npos) return text + " " + value;
    size_t rest = at + placeholder.size();
    // A second placeholder ends the text: with "100" and 450, "collect 100 gold" becomes "collect
    // 450 gold", but "get 100 of 100 gold" becomes "get 450 of ".
    size_t next = text.find(placeholder, rest);
    std::string after = text.substr(rest, next == std::string::npos ? std::string::npos : next - rest);
    return text.substr(0, at) + value + after;
}

std::string KillTitle(const char* what, int target) {
    return Text("kill") + " " + std::to_string(target) + " " + Text(what);
}

}  // namespace

// ---------------------------------------------------------------- creation and frame

void Quest_Manager::Awake() {
    itemDatabase = ItemDatabase::Load();
    if (engine::SceneObject* panel = engine::FindObject("Quest_Panel", true)) questGiver = panel->GetComponent<QuestGiver>();
    Load();
}

void Quest_Manager::Start() {
    QuestisCompleted = false;
    // The two flags start out opposite, which is their settled state, so the first Update moves no
    // camera.
    PlayerisSentry = false;
    playerisKavri = true;
    StartRoutine(CheckReachLevelComletion());
    CheckPendingEnding();
}

// PlayerisSentry is the request and playerisKavri records which target was applied last, so equal
// values mean a switch is due. The switch makes them differ again and therefore runs once per
// change. Calling a switch method directly against PlayerisSentry lasts only until the next
// Update, which reverses it.
void Quest_Manager::Update() {
    if (PlayerisSentry && playerisKavri) ChangePlayerToSentry();
    if (!PlayerisSentry && !playerisKavri) ChangePlayerToPlayer();
}

void Quest_Manager::ChangePlayerToSentry() {
    // Set even when there is no camera or follower, so a switch without one is not tried again
    // every frame.
    playerisKavri = false;
    if (engine::Camera* cam = engine::Camera::main())
        if (CameraFollower* follower = cam->GetComponent<CameraFollower>()) follower->FollowSentry();
}

void Quest_Manager::ChangePlayerToPlayer() {
    playerisKavri = true;
    if (engine::Camera* cam = engine::Camera::main())
        if (CameraFollower* follower = cam->GetComponent<CameraFollower>())
            follower->TargetTransform = follower->PlayerTransform;
}

// ---------------------------------------------------------------- the active quest

void Quest_Manager::Load() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    const int count = static_cast<int>(Quests.size());
    // With 12 entries, indexes 0 to 11 come from the list, while 12 and upward all share
    // RandomQuest, which the call at the end fills in.
    if (pd->activeQuestIndex > count - 1) {
        m_activeQuest = RandomQuest;
    } else {
        if (ActiveSceneIndex() == kTutorialScene) {
            // Runs before the check below zero, so a negative index becomes 0 here instead of
            // ending in the warning.
            pd->activeQuestIndex = 0;
            pd->questisActive = false;
        }
        if (pd->activeQuestIndex < 0) {
            // A damaged record: there is no quest before the first.
            engine::Log::Warning("Quest_Manager: activeQuestIndex " + std::to_string(pd->activeQuestIndex) +
                                     " is below 0; expected 0 to " + std::to_string(count - 1) + ", no quest is active",
                                 this);
            m_activeQuest = nullptr;
            return;
        }
        m_activeQuest = Quests[static_cast<size_t>(pd->activeQuestIndex)];
        if (!m_activeQuest)
            engine::Log::Warning("Quest_Manager: entry " + std::to_string(pd->activeQuestIndex) +
                                     " of Quests is empty; no quest is active",
                                 this);
        pd->questisActive = true;
    }
    // The index of the last entry, 11 of 12, gets here too. GenerateRandomQuest then sets
    // randomQuestType but leaves the entry active if the entry's own index is 11.
    if (pd->activeQuestIndex >= count - 1) GenerateRandomQuest();
}

void Quest_Manager::QuestCompleted(int index) {
    engine::Log::Info("QuestCompleted " + std::to_string(index), this);
    PlayerData* pd = GameProgressHandler::playerData();
    // The record moves on before the panel, the characters and the smith are called, so whatever
    // they read from it belongs to the next quest.
    if (pd) {
        pd->questisActive = true;
        pd->activeQuestIndex = index + 1;
        pd->questobjectCounter = 0;
        AnalyticsService::TrackMaxQuestProgress(pd->activeQuestIndex);
    }
    // Load has not run yet, so this hands over the quest just finished, although the record
    // already names the next one.
    if (QuestGiver* giver = questGiver.get()) giver->StartChangeQuestPanel(activeQuest());
    for (NPC_controller* npc : engine::FindAllOfType<NPC_controller>()) npc->CalculateDialogues();
    if (Smith_Behaviour* smith = engine::FindFirstOfType<Smith_Behaviour>()) smith->ActivateShopTableAssets();
    // With 12 entries the last story quest is index 10. The gameCompleted test keeps the ending
    // from starting again if that quest is completed twice.
    if (pd && index == LastStoryQuestIndex() && !pd->gameCompleted) CompleteGame();
}

void Quest_Manager::StartNewQuest(Quest* quest) {
    if (!quest) {
        engine::Log::Warning("Quest_Manager: StartNewQuest without a quest; the active quest stays", this);
        return;
    }
    engine::Log::Info("StartNewQuest " + quest->name() + " (" + quest->typeName() + ")", this);
    PlayerData* pd = GameProgressHandler::playerData();
    if (pd) {
        pd->questisActive = true;
        // Zeroed before Load runs: building a level or skill quest sets the counter to the value
        // already reached, and a later reset would wipe that.
        pd->questobjectCounter = 0;
    }
    m_activeQuest = quest;
    if (pd) pd->activeQuestIndex = quest->index;
    // Resolves the index again, so the active quest becomes the list entry or RandomQuest for that
    // index, not necessarily the object passed in. Without a record it returns at once and the
    // passed quest stays.
    Load();
    if (QuestGiver* giver = questGiver.get()) giver->DisplayQuest(activeQuest());
    GameProgressHandler::SaveGameProgress();
}

void Quest_Manager::SetRestartQuestStartLevel() {
    PlayerData* pd = GameProgressHandler::playerData();
    const Quest* quest = activeQuest();
    if (!pd || !quest) return;
    // The quest's level type selects which counter of the record is copied. A null result leaves
    // the earlier restart level in place.
    if (int* counter = LevelCounter(*pd, quest->levelType)) pd->questRestartOnThisLevel = *counter;
}

// ---------------------------------------------------------------- the ending

void Quest_Manager::CheckPendingEnding() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd || pd->gameCompleted || pd->activeQuestIndex <= LastStoryQuestIndex()) return;
    Level_Generator* generator = engine::FindFirstOfType<Level_Generator>();
    if (generator && generator->levelType == LevelType::ThroneRoom) CompleteGame();
}

void Quest_Manager::CompleteGame() {
    // Marked and saved before the delay of the credits, so leaving the scene during the wait does
    // not bring the ending back on the next load.
    if (PlayerData* pd = GameProgressHandler::playerData()) pd->gameCompleted = true;
    GameProgressHandler::SaveGameProgress();
    StartRoutine(PlayEndingCredits());
}

// A missing canvas, template or copy ends the routine quietly; the game is already recorded as
// completed by then.
engine::Routine Quest_Manager::PlayEndingCredits() {
    co_await engine::WaitForSeconds(endingCreditsDelay);
    engine::SceneObject* canvas = engine::FindObject("Canvas");
    if (!canvas) co_return;
    engine::SceneObject* credits = engine::Resources::LoadTemplate("Credits_Panel");
    if (!credits) co_return;
    engine::SceneObject* copy = engine::Instantiate(*credits, &canvas->transform(), false);
    if (!copy) co_return;
    copy->transform().setLocalPosition({0, 0, 0});
    copy->SetActive(true);
}

// ---------------------------------------------------------------- generated quests

bool Quest_Manager::AllSkillsMaxed() const {
    PlayerData* pd = GameProgressHandler::playerData();
    // No saved skills, an empty slot and a missing definition all count as not maxed, which keeps
    // the skill quest in the rotation.
    if (!pd || pd->skills_Container.empty()) return false;
    for (const auto& saved : pd->skills_Container) {
        if (!saved) return false;
        const Skill* def = engine::Resources::Load<Skill>(std::string("Skills/") + Skill_TypeName(saved->skill_Type));
        if (!def || saved->skillLevel < def->maximum_level) return false;
    }
    return true;
}

// The index picks the quest: (index - 21) % 8 gives the kind and (index - 1) % 3 the variant.
// Index 28 is kind 7, ReachLevel, with variant 0, the spiders' nest; index 36 is kind 7 again with
// variant 2, the dwarven rooms. As 8 and 3 share no factor, a kind goes through its three variants
// before one returns 24 quests later.
void Quest_Manager::GenerateRandomQuest() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    const int index = pd->activeQuestIndex;
    // The sign follows the dividend: below index 21 the kind is outside the table.
    int kind = (index - 21) % RandomQuestTypeCount;
    // Index 26 is kind 5. Once every saved skill is at its maximum it turns into kind 6, so 26 and
    // 27 are both chest quests.
    if (kind == static_cast<int>(RandomQuestType::Get_Skill_Level) && AllSkillsMaxed())
        kind = static_cast<int>(RandomQuestType::Open_Chest);
    // Set before the early return below, so a freshly loaded scene knows the kind even when the
    // quest is not rebuilt; CheckReachLevelComletion depends on it.
    randomQuestType = static_cast<RandomQuestType>(kind);

    // A quest that already carries this index is kept as it is. Targets are computed from the
    // current gold and levels, so rebuilding on every Load would push them further away as the
    // player progresses.
    if (const Quest* active = activeQuest(); active && active->index == index) return;
    Quest* quest = RandomQuest.get();
    if (!quest) {
        engine::Log::Warning("Quest_Manager: no RandomQuest to build quest " + std::to_string(index) + " into", this);
        return;
    }
    // The same definition is reused for each generated quest, so the previous quest's templates
    // must go before new ones are added.
    quest->QuestDependentObjects.clear();
    const int variant = (index - 1) % 3;
    auto counted = [&](const char* path) {
        engine::SceneObject* t = engine::Resources::LoadTemplate(path);
        // A missing template is logged and left out; the other templates of the quest are still
        // added.
        if (!t) {
            engine::Log::Error(std::string("Quest_Manager: no template at \"") + path + "\" to count", this);
            return;
        }
        quest->QuestDependentObjects.push_back(t);
    };
    auto kill = [&](int target, const char* what, LevelType type) {
        quest->MaxDependentObjects = target;
        quest->RandomQuestDescription = KillTitle(what, target);
        quest->levelType = type;
    };
    // With the level counter at 5 the target becomes 7 and progress starts at 5. The member
    // pointer chooses which counter of the record is read.
    auto reach = [&](const char* levelKey, int PlayerData::*counter, LevelType type) {
        quest->MaxDependentObjects = pd->*counter + 2;
        quest->RandomQuestDescription = Text("reach") + " " + Text(levelKey) + " " + Text("level") + " " +
                                        std::to_string(quest->MaxDependentObjects);
        quest->levelType = type;
        pd->questobjectCounter = pd->*counter;
    };

    switch (kind) {
        case static_cast<int>(RandomQuestType::KillEnemy):
            if (variant == 0) {
                counted("Enemies/Goblin_Archer");
                kill(10, "goblin_archer", LevelType::GoblinsCave);
            } else if (variant == 1) {
                counted("Enemies/Goblin_Elite");
                kill(10, "goblin_elite", LevelType::DwarvenRooms);
            } else if (variant == 2) {
                counted("Enemies/Spider_Ground");
                counted("Enemies/Spider_Ground_Spit");
                counted("Enemies/Spider_Large");
                kill(20, "spiders", LevelType::SpidersNest);
            }
            break;
        case static_cast<int>(RandomQuestType::KillBoss):
            if (variant == 0) {
                counted("Enemies/Spider_Boss");
                kill(1, "spider_boss", LevelType::SpidersNest);
            } else if (variant == 1) {
                counted("Enemies/Orc_Elit");
                kill(1, "orc_elite", LevelType::DwarvenRooms);
            } else if (variant == 2) {
                counted("Enemies/Troll_Elite");
                kill(1, "troll_elite", LevelType::DwarvenRooms);
            }
            break;
        case static_cast<int>(RandomQuestType::FindFood):
            counted("Quest_Food");
            counted("Quest_Food_02");
            quest->MaxDependentObjects = 4;
            quest->RandomQuestDescription = Text("quest_description_14");
            // Drawn only when the quest is built, so the place stays the same on later loads while
            // the definition carries this index.
            quest->levelType = engine::Random::Range(0, 2) == 0 ? LevelType::DwarvenRooms : LevelType::GoblinsCave;
            break;
        case static_cast<int>(RandomQuestType::Defend_Throne_Room):
            quest->RandomQuestDescription = Text("quest_description_16");
            quest->levelType = LevelType::ThroneRoom;
            break;
        case static_cast<int>(RandomQuestType::Get_Gold):
            // With 250 gold in hand the target is 450, which then takes the place of "100" in the
            // localized text.
            quest->MaxDependentObjects = pd->playerGold + 200;
            quest->RandomQuestDescription = AroundTarget(Text("collect_gold"), "100", quest->MaxDependentObjects);
            pd->questobjectCounter = 0;
            break;
        case static_cast<int>(RandomQuestType::Get_Skill_Level):
            // At skill level 6 the target is 7 and progress starts at 6.
            quest->MaxDependentObjects = pd->playerSkillLevel + 1;
            quest->RandomQuestDescription = Text("reach_skill_level") + " " + std::to_string(quest->MaxDependentObjects);
            pd->questobjectCounter = pd->playerSkillLevel;
            break;
        case static_cast<int>(RandomQuestType::Open_Chest):
            quest->MaxDependentObjects = 1;
            // The first "3" in the text gives way to 1; a translation without a "3" gets " 1"
            // appended.
            quest->RandomQuestDescription = AroundTarget(Text("open chest"), "3", quest->MaxDependentObjects);
            break;
        case static_cast<int>(RandomQuestType::ReachLevel):
            if (variant == 0)
                reach("menu_spiders_nest", &PlayerData::spiderLevel, LevelType::SpidersNest);
            else if (variant == 1)
                reach("menu_goblin_cave", &PlayerData::goblinLevel, LevelType::GoblinsCave);
            else if (variant == 2)
                reach("menu_dwarven_rooms", &PlayerData::dwarvenroomsLevel, LevelType::DwarvenRooms);
            break;
        default: break;
    }
    // The early return above compares this value, so the next Load for the same index keeps the
    // quest.
    quest->index = index;
    // Also takes over from a last list entry that is empty or carries a different index.
    m_activeQuest = quest;
}

// Checks once per Start, after two seconds. The comparison with RandomQuest is needed because
// randomQuestType is also set while the last list entry is the active quest.
engine::Routine Quest_Manager::CheckReachLevelComletion() {
    co_await engine::WaitForSeconds(2);
    PlayerData* pd = GameProgressHandler::playerData();
    Quest* quest = activeQuest();
    if (!pd || !quest || quest != RandomQuest.get() || randomQuestType != RandomQuestType::ReachLevel) co_return;
    if (pd->questobjectCounter < quest->MaxDependentObjects) co_return;
    QuestCompleted(pd->activeQuestIndex);
    if (QuestGiver* giver = questGiver.get()) giver->questgived = true;
}

// ---------------------------------------------------------------- content

void Quest_Manager::Describe(engine::TypeTable<Quest_Manager>& t) {
    using M = Quest_Manager;
    // itemDatabase and QuestItem are not registered here; Awake loads the former.
    t.Field("Quests", &M::Quests)
        .Field("m_activeQuest", &M::m_activeQuest)
        .Field("QuestisCompleted", &M::QuestisCompleted)
        .Field("questGiver", &M::questGiver)
        .Field("PlayerisSentry", &M::PlayerisSentry)
        .Field("playerisKavri", &M::playerisKavri)
        .Field("RandomQuest", &M::RandomQuest)
        .Field("randomQuestType", &M::randomQuestType)
        .Field("stringTable", &M::stringTable)
        .Field("endingCreditsDelay", &M::endingCreditsDelay)
        .Message("ChangePlayerToSentry", &M::ChangePlayerToSentry)
        .Message("ChangePlayerToPlayer", &M::ChangePlayerToPlayer);
}
