#pragma once
// A level piece: how far the next piece starts, and the decoration slots it fills with random variants
// when it is copied into a level.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Level_Element : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Level_Element";

    float nextPositionX = 0;
    float nextPositionY = 0;
    std::vector<engine::Ref<engine::SceneObject>> Random_Elements;
    std::vector<engine::Ref<engine::SceneObject>> Spawn_Points;
    std::vector<engine::Ref<engine::SceneObject>> Enemy_Spawn_Points;
    std::vector<engine::Ref<engine::SceneObject>> Chest_Spawn_Points;
    // The level counter, stamped on the templates before they are copied.
    int currentlevel = 0;

    void Awake() override;

    static void Describe(engine::TypeTable<Level_Element>& t) {
        using L = Level_Element;
        t.Field("nextPositionX", &L::nextPositionX)
            .Field("nextPositionY", &L::nextPositionY)
            .Field("Random_Elements", &L::Random_Elements)
            .Field("Spawn_Points", &L::Spawn_Points)
            .Field("Enemy_Spawn_Points", &L::Enemy_Spawn_Points)
            .Field("Chest_Spawn_Points", &L::Chest_Spawn_Points)
            .Field("currentlevel", &L::currentlevel);
    }
};
