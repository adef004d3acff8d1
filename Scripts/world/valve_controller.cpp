/*
 * Shows a trigger area's offer by sending the HUD object a message picked from the area's name.
 * OnTriggerStay does so and then sets isTriggered, which it clears again when it sees the
 * inventory close. For the cave entrance it calls AnimPlay, which goes through Activated to
 * disable the box before the animations start. Awake looks up only the quest manager, so the other
 * references must be filled in beforehand.
 */
#include "Scripts/world/valve_controller.h"

#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"

void valve_controller::Awake() {
    if (engine::SceneObject* o = engine::FindObject("Quest_Manager")) QuestManager = o->GetComponent<Quest_Manager>();
}

void valve_controller::OnTriggerStay(engine::Collider& other) {
    playerController* hero = PlayerController.get();
    const bool inventoryOpen = hero && hero->inventoryopened;
    // Clearing the mark before the check below lets this same call make the offer again.
    if (prevInventoryOpened && !inventoryOpen) isTriggered = false;
    prevInventoryOpened = inventoryOpen;
    const engine::SceneObject& who = other.sceneObject();
    if (isTriggered || who.name() != "Player" || who.layer() == 13) return;
    const std::string& name = sceneObject().name();
    engine::SceneObject* canvas = Canvas.get();
    if (name == "Cave_Level_Load") {
        AnimPlay();
    } else if (name == "Level_End_Trigger") {
        if (canvas) canvas->SendMessage("EndGateTriggerOn");
    } else if (name == "Chest_Trigger") {
        if (canvas) canvas->SendMessage("ChestTriggerOn");
    } else if (name == "Shop_Trigger") {
        engine::Log::Info(std::string("Player in Shop Trigger + istriggered : ") + (isTriggered ? "True" : "False"), this);
        PlayerData* pd = GameProgressHandler::playerData();
        const int quest = pd ? pd->activeQuestIndex : 0;
        // Quest 7 returns with the area unmarked, so each stay call asks again. Quest 8 marks it
        // without a message, and 9 or more sends the button unless a conversation is running.
        if (quest < 8) return;
        if (quest >= 9 && !Dialogue_Manager::_conversation && canvas) canvas->SendMessage("ShopButtonUnhide");
    }
    // Names without a case above get here too, so they are marked and give the hero their
    // position.
    isTriggered = true;
    if (hero) hero->triggerObjectPosition = PositionX;
}

void valve_controller::Activated() {
    activated = true;
    // OnTriggerStay does not test activated, so ending the offers rests on the disabled box.
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(false);
}

void valve_controller::AnimPlay() {
    if (activated) return;
    engine::Log::Info("Animplay", this);
    // Marked before playing, so a second call stops at the check above. Calling Activated on its
    // own beforehand also keeps the animations from playing.
    Activated();
    for (const Ref<engine::Animation>& r : anim)
        if (engine::Animation* a = r.get()) a->Play();
}

void valve_controller::Describe(engine::TypeTable<valve_controller>& t) {
    using V = valve_controller;
    t.Field("activated", &V::activated)
        .Field("isTriggered", &V::isTriggered)
        .Field("stayintrigger", &V::stayintrigger)
        .Field("Canvas", &V::Canvas)
        .Field("PositionX", &V::PositionX)
        .Field("PlayerController", &V::PlayerController)
        .Field("anim", &V::anim)
        .Field("AnimObject", &V::AnimObject)
        .Field("QuestManager", &V::QuestManager)
        .Field("prevInventoryOpened", &V::prevInventoryOpened)
        .Message("Activated", &V::Activated)
        .Message("AnimPlay", &V::AnimPlay);
}
