#pragma once
// The older, simpler trigger area some scene objects still carry: its offer goes to the HUD by message,
// it has no leave handling, and its references are set in the editor.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animation;
class Collider;
}  // namespace engine
class Quest_Manager;
class playerController;

class valve_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "valve_controller";
    template <class T> using Ref = engine::Ref<T>;

    bool activated = false;
    bool isTriggered = false;
    bool stayintrigger = false;
    Ref<engine::SceneObject> Canvas;
    float PositionX = 0;
    Ref<playerController> PlayerController;
    std::vector<Ref<engine::Animation>> anim;
    std::vector<Ref<engine::SceneObject>> AnimObject;
    Ref<Quest_Manager> QuestManager;
    bool prevInventoryOpened = false;

    void Activated();
    void AnimPlay();

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void Describe(engine::TypeTable<valve_controller>& t);
};
