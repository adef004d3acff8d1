/*
 * Keeps two independent mechanisms on one marker. Spawn_Enemy blocks the marker for a moment and
 * Update releases it, while a Vuvaduded marker also looks up the hero and the generator at the
 * start and fires once when the hero enters its trigger.
 */
#include "Scripts/enemies/Enemy_Spawn_Position.h"

#include "Scripts/world/Level_Generator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"

void Enemy_Spawn_Position::Start() {
    spawned = false;
    if (type == EnemySpawnType::Vuvaduded) {
        player = engine::FindObject("Player");
        engine::SceneObject* gen = engine::FindObject("Level_Generator");
        level_Generator = gen ? gen->GetComponent<Level_Generator>() : nullptr;
        // The box is switched on only for this type; other markers keep the state the scene gave
        // them.
        if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(true);
    }
    istriggered = false;
}

void Enemy_Spawn_Position::Update() {
    if (!spawned) return;
    spawn_timer -= engine::Time::deltaTime();
    // Released only below zero: with frames of 0.25 s the timer reaches 0 after four and the
    // marker is free after the fifth.
    if (spawn_timer < 0) spawned = false;
}

void Enemy_Spawn_Position::Spawn_Enemy(engine::SceneObject*) {
    if (spawned) return;
    spawned = true;
    spawn_timer = 1;
}

void Enemy_Spawn_Position::OnTriggerEnter(engine::Collider& other) {
    // Compares object identity, so enemies and other bodies passing through do not set the marker
    // off.
    if (!player || istriggered || &other.sceneObject() != player.get()) return;
    engine::Log::Info("Kavri entered in Vuvaduded spawn position", this);
    // Without a generator the marker stays armed.
    Level_Generator* gen = level_Generator.get();
    if (!gen) return;
    gen->Spawn_Vuvaduded(&transform());
    // Set only after the generator was called; together with the disabled box it prevents a second
    // call.
    istriggered = true;
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(false);
}

void Enemy_Spawn_Position::Describe(engine::TypeTable<Enemy_Spawn_Position>& t) {
    using S = Enemy_Spawn_Position;
    t.Field("spawned", &S::spawned)
        .Field("spawn_timer", &S::spawn_timer)
        .Field("type", &S::type)
        .Field("player", &S::player)
        .Field("level_Generator", &S::level_Generator)
        .Field("istriggered", &S::istriggered)
        .Message("Spawn_Enemy", &S::Spawn_Enemy);
}
