/*
 * Makes a trigger area's offer to the hero and takes it back, steered by a few flags.
 * OnTriggerStay makes the offer through Offer, records this area on the hero and sets isTriggered;
 * OnTriggerExit undoes that through Withdraw. Activated sets the flag that keeps both handlers
 * from going on. AnimPlay plays the collected animations and starts SwitchOff, which waits for the
 * longest, disables the box and has the chests generate their items. Offer and Withdraw choose by
 * the object's exact name, so renaming a scene object changes what it does.
 */
#include "Scripts/world/triggerable_object.h"

#include <algorithm>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/items/Chest.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/quest_item.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIRect.h"

namespace {

constexpr int kUsedLayer = 8;
constexpr int kLandedEnemyLayer = 13;
constexpr int kShopFromQuest = 9;

// Gives null both when the object is missing and when it lacks the component, so one check at the
// caller covers both.
template <class T>
T* ComponentOn(std::string_view objectName) {
    engine::SceneObject* o = engine::FindObject(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

// Without player data the index reads as 0, which is below kShopFromQuest, so the shop makes no
// offer.
int ActiveQuestIndex() {
    PlayerData* pd = GameProgressHandler::playerData();
    return pd ? pd->activeQuestIndex : 0;
}

// The HUD's teleports button, activated and slid one way or the other.
void SlideTeleportsButton(GUIcontroller& gui, bool hide) {
    engine::RectTransform* button = gui.TeleportsButton.get();
    if (!button) return;
    // Both directions activate the button first: hiding is left to the mover's slide and does not
    // deactivate the object here.
    button->sceneObject().SetActive(true);
    if (GUIMover* mover = button->GetComponent<GUIMover>()) hide ? mover->GuiHide() : mover->GuiUnHide();
}

}  // namespace

void triggerable_object::Awake() {
    PlayerController = ComponentOn<playerController>("Player");
    QuestManager = ComponentOn<Quest_Manager>("Quest_Manager");
    DialogueManager = ComponentOn<Dialogue_Manager>("Dialoge_Panel");
    LevelGenerator = engine::FindFirstOfType<Level_Generator>(true);
    activated = isTriggered = stayintrigger = false;
}

void triggerable_object::Start() {
    activated = isTriggered = stayintrigger = false;
    // Seeded with the current state, so an inventory already open at the start counts as open and
    // closing it inside the area is noticed.
    if (playerController* hero = PlayerController.get()) prevInventoryOpened = hero->inventoryopened;
    Canvas = ComponentOn<GUIcontroller>("Canvas");
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(true);
    PositionX = transform().position().x;
    // The list is rebuilt from AnimObject and earlier entries are dropped, so an animation is
    // played only if its object is listed there.
    anim.clear();
    for (const Ref<engine::SceneObject>& o : AnimObject)
        if (engine::SceneObject* so = o.get())
            if (engine::Animation* a = so->GetComponent<engine::Animation>()) anim.push_back(a);
}

void triggerable_object::OnTriggerStay(engine::Collider& other) {
    playerController* hero = PlayerController.get();
    const bool inventoryOpen = hero && hero->inventoryopened;
    // Closing the inventory inside the area brings the offer back.
    if (prevInventoryOpened && !inventoryOpen) isTriggered = false;
    // Stored before any return. Stored further down, an inventory opened while the offer is up
    // would not be remembered, and closing it would not bring the offer back.
    prevInventoryOpened = inventoryOpen;
    if (activated || isTriggered) return;
    if (!anim.empty() && !AnimObject.empty())
        if (engine::SceneObject* first = AnimObject.front().get())
            if (quest_item* item = first->GetComponent<quest_item>())
                if (Dialogue_Manager* dialogue = DialogueManager.get()) dialogue->QuestItem = item;
    const engine::SceneObject& who = other.sceneObject();
    // Returning here leaves isTriggered unset, so a hero on the excluded layer is tried again at
    // the next stay call, once his layer has changed.
    if (who.name() != "Player" || who.layer() == kLandedEnemyLayer || !hero) return;
    hero->Triggerable_Object = this;
    if (!Offer()) return;
    hero->triggerObjectPosition = PositionX;
    isTriggered = stayintrigger = true;
}

void triggerable_object::OnTriggerExit(engine::Collider& other) {
    if (activated || !isTriggered || other.sceneObject().name() != "Player") return;
    // Where areas overlap, another one may have registered itself since; only this area's own
    // registration is cleared.
    if (playerController* hero = PlayerController.get())
        if (hero->Triggerable_Object.get() == this) hero->Triggerable_Object = nullptr;
    Withdraw();
    isTriggered = stayintrigger = false;
}

// A missing HUD or a name not listed here still returns true, so the area is marked and the hero
// gets its position.
bool triggerable_object::Offer() {
    const std::string& name = sceneObject().name();
    GUIcontroller* gui = Canvas.get();
    if (name == "Chest_Trigger") {
        if (gui) gui->ChestTriggerOn();
    } else if (name == "Level_End_Trigger") {
        // On a blocked level no panel appears, yet the area counts as triggered, so the next
        // attempt comes after leaving or after closing the inventory.
        if (gui && !Level_Generator::blockedLevel) gui->EndGateTriggerOn();
    } else if (name == "Shop_Trigger") {
        // Not marked: the offer comes as soon as the quest or the dialogue allows it.
        if (ActiveQuestIndex() < kShopFromQuest || Dialogue_Manager::_conversation) return false;
        if (gui) {
            gui->ShopButtonUnhide();
            SlideTeleportsButton(*gui, true);
        }
    } else if (name == "Valve_Trigger") {
        if (gui) gui->ValveTriggerOn();
    } else if (name == "Dive_Trigger") {
        if (gui) gui->DiveTriggerOn();
    } else if (name == "Cave_Level_Load") {
        // The cave entrance has no panel: coming in starts the animations at once, and Withdraw
        // has no case for it.
        AnimPlay();
    }
    return true;
}

void triggerable_object::Withdraw() {
    const std::string& name = sceneObject().name();
    GUIcontroller* gui = Canvas.get();
    if (!gui) return;
    if (name == "Chest_Trigger") {
        gui->ChestTriggerOff();
    } else if (name == "Level_End_Trigger") {
        engine::Log::Info("Player left the end gate's trigger", this);
        if (!Level_Generator::blockedLevel) gui->EndGateTriggerOff();
    } else if (name == "Shop_Trigger") {
        gui->sceneObject().SendMessage("ShopButtonHide");
        SlideTeleportsButton(*gui, false);
    } else if (name == "Valve_Trigger") {
        gui->ValveTriggerOff();
    } else if (name == "Dive_Trigger") {
        gui->DiveTriggerOff();
    }
}

void triggerable_object::Activated() {
    if (activated) return;
    activated = true;
    sceneObject().setLayer(kUsedLayer);
}

void triggerable_object::AnimPlay() {
    // States of 1.2 and 3 seconds give a wait of 3. With no animations the wait is 0 and SwitchOff
    // still runs, so a chest gets its items either way.
    float longest = 0;
    for (const Ref<engine::Animation>& r : anim) {
        engine::Animation* a = r.get();
        if (!a) continue;
        a->Play();
        // Every state of the component counts, not just the one Play starts, so the wait can be
        // longer than the animation seen.
        for (engine::AnimationState* s : a->states()) longest = std::max(longest, s->length());
    }
    StartRoutine(SwitchOff(longest));
}

engine::Routine triggerable_object::SwitchOff(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(false);
    // OnTriggerExit does nothing once the area is activated, so a used chest's panel has to be
    // taken down here.
    if (sceneObject().name() == "Chest_Trigger")
        if (GUIcontroller* gui = Canvas.get()) gui->sceneObject().SendMessage("ChestTriggerOff");
    // Each chest in AnimObject generates its items whatever the area is called; the name test
    // above concerns only the panel.
    for (const Ref<engine::SceneObject>& o : AnimObject)
        if (engine::SceneObject* so = o.get())
            if (Chest* chest = so->GetComponent<Chest>()) chest->GenerateChestItems();
}

void triggerable_object::Describe(engine::TypeTable<triggerable_object>& t) {
    using T = triggerable_object;
    t.Field("activated", &T::activated)
        .Field("isTriggered", &T::isTriggered)
        .Field("stayintrigger", &T::stayintrigger)
        .Field("Canvas", &T::Canvas)
        .Field("PositionX", &T::PositionX)
        .Field("PlayerController", &T::PlayerController)
        .Field("anim", &T::anim)
        .Field("AnimObject", &T::AnimObject)
        .Field("QuestManager", &T::QuestManager)
        .Field("DialogueManager", &T::DialogueManager)
        .Field("LevelGenerator", &T::LevelGenerator)
        .Field("prevInventoryOpened", &T::prevInventoryOpened)
        .Message("Activated", &T::Activated)
        .Message("AnimPlay", &T::AnimPlay);
}
