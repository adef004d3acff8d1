#pragma once
// A quest item in a level: counts toward the active quest when the hero touches it, then flies to the HUD's
// inventory button and vanishes.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {
class RectTransform;
}
class QuestGiver;
class Quest_Manager;

class quest_item : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "quest_item";

    engine::Ref<QuestGiver> questGiver;
    bool flytoinventroy = false;
    engine::Vector3 InventoryIconPosition;
    engine::Ref<engine::RectTransform> InventoryIconRectTransform;
    engine::Vector3 ItemFlyStartPosition;
    float flyspeed = 1.2f;  // flight progress per second
    float distance = 0;     // flight progress 0..1
    bool activatebyanim = false;  // collected by an animation, not by touch
    bool activated = false;
    engine::Ref<Quest_Manager> questManager;

    void FlyToInventory();
    // Counts the item by its parent's name (bound in content for items collected by an animation).
    void QuestItemCompleted();

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void Describe(engine::TypeTable<quest_item>& t);
};
