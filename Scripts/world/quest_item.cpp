/*
 * Counts a quest item when the player touches it, by matching its name against the templates of
 * the quest that the QuestGiver holds. OnTriggerStay does the matching and raises the counter in
 * PlayerData; for later quests it also refreshes the panel and calls FlyToInventory. That call
 * only arms the flight; FixedUpdate then moves and shrinks the item and destroys it at the end.
 * QuestItemCompleted is the second way to count and goes by the parent's name.
 */
#include "Scripts/world/quest_item.h"

#include <string>
#include <vector>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/world/Quest.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UIRect.h"

namespace {
void LogCount(const quest_item& item, int counter) {
    engine::Log::Info("GuestobjectCounter  + 1 ------------  UpdateDisplayQuest   ------------------" +
                          std::to_string(counter),
                      &item);
}
}  // namespace

// flyspeed and both flags are set again here, so values given to them before Awake do not last.
void quest_item::Awake() {
    if (engine::SceneObject* canvas = engine::FindObject("Canvas", true)) {
        questGiver = canvas->GetComponentInChildren<QuestGiver>(true);
        if (GUIcontroller* gui = canvas->GetComponent<GUIcontroller>()) InventoryIconRectTransform = gui->Inventory_Button;
    }
    flytoinventroy = false;
    flyspeed = 1.2f;
    activated = false;
    if (engine::SceneObject* qm = engine::FindObject("Quest_Manager", true)) questManager = qm->GetComponentInChildren<Quest_Manager>(true);
}

// Contact is reported again and again while the player stays inside, so activated is what keeps
// one item from counting on every physics step.
void quest_item::OnTriggerStay(engine::Collider& other) {
    if (activated || activatebyanim || !other.sceneObject().CompareTag("Player")) return;
    const std::string& name = sceneObject().name();
    QuestGiver* giver = questGiver.get();
    if (!giver) {
        engine::Log::Error(name + ": questGiver NINCS beállítva!", this);
        return;
    }
    Quest* quest = giver->_quest.get();
    if (!quest) {
        engine::Log::Warning(name + ": questGiver._quest NINCS beállítva, kihagyjuk a quest szamlálást.", this);
        return;
    }
    // A copy: refreshing the panel may change the quest it shows.
    const std::vector<engine::Ref<engine::SceneObject>> templates = quest->QuestDependentObjects;
    for (const auto& entry : templates) {
        const engine::SceneObject* t = entry.get();
        if (!t) {
            engine::Log::Warning(name + ": QuestDependentObjects listában NULL elem van a(z) " + giver->sceneObject().name() +
                                     " questGivernél!",
                                 this);
            continue;
        }
        // Spawned copies carry the template's name plus (Clone): template Relic matches an item
        // called Relic(Clone), while one placed as plain Relic is passed over.
        if (t->name() + "(Clone)" != name) continue;
        PlayerData* pd = GameProgressHandler::playerData();
        // Leaves before activated is set, so a later contact can still count the item.
        if (!pd) return;
        pd->questobjectCounter += 1;
        if (Quest_Manager* quests = questManager.get()) quests->QuestItem = this;
        activated = true;
        LogCount(*this, pd->questobjectCounter);
        // Story items count silently; the dialogue after them refreshes the panel and sends them flying.
        const Quest* shown = giver->_quest.get();
        if (shown && shown->index > 50) {
            giver->UpdateDisplayQuest();
            FlyToInventory();
        }
    }
}

void quest_item::FlyToInventory() {
    engine::Log::Info("FlyToInventory", this);
    flytoinventroy = true;
    distance = 0;
    ItemFlyStartPosition = transform().position();
    // A kinematic body is not moved by gravity or collisions, which would fight the positions
    // FixedUpdate writes.
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->setIsKinematic(true);
        body->setConstraints(engine::RigidbodyConstraints::None);
    }
}

void quest_item::FixedUpdate() {
    if (!flytoinventroy || activatebyanim) return;
    engine::RectTransform* icon = InventoryIconRectTransform.get();
    // Read anew each step, so the flight follows an icon that moves; without an icon the item
    // shrinks where it stands.
    InventoryIconPosition = icon ? icon->transform().position() : ItemFlyStartPosition;
    distance += flyspeed * engine::Time::deltaTime();
    // The clamp keeps the last step from overshooting the icon. At 1.2 per second the flight takes
    // about 0.83 seconds.
    const float t = engine::math::Clamp01(distance);
    transform().setPosition(ItemFlyStartPosition + (InventoryIconPosition - ItemFlyStartPosition) * t);
    // Shrinks from 1 to about a third: progress 0.6 gives scale 0.6, progress 1 gives 0.33.
    const float s = 1 - distance / 1.5f;
    transform().setLocalScale({s, s, s});
    if (distance > 1) {
        flytoinventroy = false;
        engine::Destroy(&sceneObject());
    }
}

// Needs a parent, an active quest and player data, else nothing is counted or refreshed. activated
// is neither read nor set here, and the panel is refreshed even when no template matches.
void quest_item::QuestItemCompleted() {
    QuestGiver* giver = questGiver.get();
    Quest* quest = giver ? giver->_quest.get() : nullptr;
    engine::Transform* parent = transform().parent();
    PlayerData* pd = GameProgressHandler::playerData();
    if (!quest || !parent || !pd) return;
    const std::string& parentName = parent->sceneObject().name();
    const std::vector<engine::Ref<engine::SceneObject>> templates = quest->QuestDependentObjects;
    for (const auto& entry : templates) {
        if (!entry || entry->name() + "(Clone)" != parentName) continue;
        pd->questobjectCounter += 1;
        LogCount(*this, pd->questobjectCounter);
    }
    giver->UpdateDisplayQuest();
}

void quest_item::Describe(engine::TypeTable<quest_item>& t) {
    using I = quest_item;
    t.Field("questGiver", &I::questGiver)
        .Field("flytoinventroy", &I::flytoinventroy)
        .Field("InventoryIconRectTransform", &I::InventoryIconRectTransform)
        .Field("flyspeed", &I::flyspeed)
        .Field("distance", &I::distance)
        .Field("activatebyanim", &I::activatebyanim)
        .Field("activated", &I::activated)
        .Field("questManager", &I::questManager)
        .Message("FlyToInventory", &I::FlyToInventory)
        .Message("QuestItemCompleted", &I::QuestItemCompleted);
}
