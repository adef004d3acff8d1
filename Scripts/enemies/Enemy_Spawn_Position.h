#pragma once
// A spawn marker of a level piece: where and how enemies may enter. A Vuvaduded marker is also a trigger
// that calls the generator once when the hero walks into it.
#include "Scripts/enemies/EnemySpawnType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Level_Generator;

class Enemy_Spawn_Position : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Enemy_Spawn_Position";

    bool spawned = false;
    float spawn_timer = 0;
    EnemySpawnType type = EnemySpawnType::Floor;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<Level_Generator> level_Generator;
    bool istriggered = false;

    // Holds the marker for a second; the enemy is not used.
    void Spawn_Enemy(engine::SceneObject* enemy);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeTable<Enemy_Spawn_Position>& t);
};
