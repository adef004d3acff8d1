#pragma once
// One melee slot beside the hero: the enemy given to it, and where it stands on his line.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class enemyController;

class Enemy_Position : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Enemy_Position";

    engine::Ref<enemyController> enemy;
    float position = 0;  // local x, taken on the first frame

    void Start() override;

    static void Describe(engine::TypeTable<Enemy_Position>& t);
};
