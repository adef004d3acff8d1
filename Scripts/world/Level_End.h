#pragma once
// The end gate of a dungeon level. Its data so far; opening and passing the gate follow with the gate.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"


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

    void OpenTheGate() {}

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
};
