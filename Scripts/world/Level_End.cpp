/*
 * Finds what the gate needs when it wakes, then keeps the player out with a solid box until
 * OpenTheGate turns that box into a trigger. Passing through runs once: it raises the level
 * counter in the progress record, starts the fade and the delayed scene load, and saves.
 */
#include "Scripts/world/Level_End.h"

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/world/LevelCounter.h"
#include "Scripts/world/MusicManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"

namespace {

template <class T>
T* ComponentOn(std::string_view objectName) {
    engine::SceneObject* o = engine::FindObject(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

void PlayOpening(engine::SceneObject* part) {
    if (!part) return;
    if (engine::Animation* anim = part->GetComponent<engine::Animation>()) anim->Play();
}

}  // namespace

void Level_End::Awake() {
    isTriggered = false;
    level_Generator = ComponentOn<Level_Generator>("Level_Generator");
    GUIController = ComponentOn<GUIcontroller>("Canvas");
    playerController = ComponentOn<::playerController>("Player");
    if (engine::Transform* door = transform().Find("Wall_Door")) Wall_Door = &door->sceneObject();
    if (engine::Transform* machine = transform().Find("Wall_Machine")) Wall_Machine = &machine->sceneObject();
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setIsTrigger(false);
    questManager = engine::FindFirstOfType<Quest_Manager>();
}

// A missing door or machine is skipped; the box still becomes a trigger, so the way opens.
void Level_End::OpenTheGate() {
    PlayOpening(Wall_Door.get());
    PlayOpening(Wall_Machine.get());
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setIsTrigger(true);
}

void Level_End::OnTriggerEnter(engine::Collider& other) {
    if (isTriggered || other.sceneObject().name() != "Player") return;
    engine::Log::Info("Level End", this);
    PlayerData* pd = GameProgressHandler::playerData();
    Level_Generator* gen = level_Generator.get();
    // LevelCounter gives null for types without a counter, and those raise nothing. The new number
    // goes to the record, while gen->Current_Level keeps the one this level was built with.
    if (pd && gen)
        if (int* counter = LevelCounter(*pd, gen->levelType)) ++*counter;
    isTriggered = true;
    if (GUIcontroller* gui = GUIController.get()) gui->FadeOut();
    if (MusicManager* music = engine::FindFirstOfType<MusicManager>()) music->FadeOutToDb(-40);
    // The load waits for the fade first, so the steps below still run and save in this scene.
    StartRoutine(LoadNextLevel());
    // With None, the next build leaves its start piece's animations running instead of freezing
    // them.
    playerController::SetLastUsedTeleportType(LevelType::None);
    Quest_Manager* quests = questManager.get();
    Quest* quest = quests ? quests->activeQuest() : nullptr;
    // Quests up to index 50 are not counted here.
    if (pd && gen && quest && quest->levelType == gen->levelType &&
        quests->randomQuestType == RandomQuestType::ReachLevel && quest->index > 50)
        ++pd->questobjectCounter;
    GameProgressHandler::SaveGameProgress();
}

engine::Routine Level_End::LoadNextLevel() {
    // Without the HUD there is no fade to wait for, only the HUD's usual length of it.
    const GUIcontroller* gui = GUIController.get();
    // A fadeTime of 2 makes this wait 3 seconds.
    co_await engine::WaitForSeconds((gui ? gui->fadeTime : 2.f) + 1);
    engine::Runtime::current().LoadScene(LevelSceneIndex + 1);
}
