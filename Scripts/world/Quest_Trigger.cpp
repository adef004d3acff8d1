/*
 * Finds the quest manager once, then compares the record's active index with its own on the hero's
 * first contact and passes a match to QuestCompleted, which advances the record.
 */
#include "Scripts/world/Quest_Trigger.h"

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"

void Quest_Trigger::Awake() {
    if (engine::SceneObject* qm = engine::FindObject("Quest_Manager", true)) questManager = qm->GetComponent<Quest_Manager>();
    activated = false;
}

void Quest_Trigger::OnTriggerStay(engine::Collider& other) {
    if (activated) return;
    const std::string& who = other.sceneObject().name();
    // Other colliders return before the latch is set, so an enemy or object passing through does
    // not use up the place.
    if (who != "Player" && who != "Player_Main_Menu") return;
    activated = true;
    PlayerData* pd = GameProgressHandler::playerData();
    if (pd && pd->activeQuestIndex == questindex)
        if (Quest_Manager* quests = questManager.get()) quests->QuestCompleted(pd->activeQuestIndex);
}

void Quest_Trigger::Describe(engine::TypeTable<Quest_Trigger>& t) {
    t.Field("questManager", &Quest_Trigger::questManager)
        .Field("activated", &Quest_Trigger::activated)
        .Field("questindex", &Quest_Trigger::questindex);
}
