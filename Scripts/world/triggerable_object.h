#pragma once
// A trigger area where the hero can do something other than fight (a chest, the end gate, the shop, a
// valve, a diving spot, the cave entrance): which one follows from the area's object name. While the hero
// stands in it, it offers the matching HUD panel and registers with him; his tool use plays its animations.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animation;
class Collider;
}  // namespace engine
class Dialogue_Manager;
class GUIcontroller;
class Level_Generator;
class Quest_Manager;
class playerController;

class triggerable_object : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "triggerable_object";
    template <class T> using Ref = engine::Ref<T>;

    bool activated = false;    // used once; offers nothing more
    bool isTriggered = false;  // the hero stands in the area and its offer is shown
    bool stayintrigger = false;
    Ref<GUIcontroller> Canvas;
    float PositionX = 0;  // where the hero stands to use it
    Ref<playerController> PlayerController;
    std::vector<Ref<engine::Animation>> anim;
    std::vector<Ref<engine::SceneObject>> AnimObject;
    Ref<Quest_Manager> QuestManager;
    Ref<Dialogue_Manager> DialogueManager;
    Ref<Level_Generator> LevelGenerator;
    bool prevInventoryOpened = false;

    // The hero used his tool here: the area is spent.
    void Activated();
    // Plays the area's animations, then switches the area off after the longest of them.
    void AnimPlay();

    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeTable<triggerable_object>& t);

private:
    engine::Routine SwitchOff(float seconds);
    // The offer by the area's name as the hero comes in; false for a shop that offers nothing yet.
    bool Offer();
    void Withdraw();
};
