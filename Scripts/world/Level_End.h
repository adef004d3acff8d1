#pragma once
// The end gate of a dungeon level: shut until the hero opens it with the gate key; walking through the
// open gate counts the level as done, fades out, saves and loads the next scene.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"

namespace engine {
class Collider;
}

class Level_End : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Level_End";

    engine::Ref<Level_Generator> level_Generator;
    bool isTriggered = false;
    int LevelSceneIndex = 0;  // passing loads the scene after this build index
    engine::Ref<GUIcontroller> GUIController;
    engine::Ref<::playerController> playerController;
    engine::Ref<engine::SceneObject> Wall_Door;
    engine::Ref<engine::SceneObject> Wall_Machine;
    engine::Ref<Quest_Manager> questManager;

    // Plays the door's and the machine's opening and lets the hero walk in.
    void OpenTheGate();

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeTable<Level_End>& t) {
        using L = Level_End;
        t.Field("level_Generator", &L::level_Generator)
            .Field("isTriggered", &L::isTriggered)
            .Field("LevelSceneIndex", &L::LevelSceneIndex)
            .Field("GUIController", &L::GUIController)
            .Field("playerController", &L::playerController)
            .Field("Wall_Door", &L::Wall_Door)
            .Field("Wall_Machine", &L::Wall_Machine)
            .Field("questManager", &L::questManager)
            .Message("OpenTheGate", &L::OpenTheGate);
    }

private:
    engine::Routine LoadNextLevel();
};
