#pragma once
// An enemy that lives only inside a story cutscene: the timeline animates it with the ordinary enemy
// clips, and it can die into a ragdoll that dissolves. No senses, health, loot, registries or slots.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {
class AudioSource;
class Material;
class Rigidbody;
}  // namespace engine

class enemy_cutscene_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "enemy_cutscene_controller";
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::AudioSource> audioSource;
    Ref<engine::Rigidbody> goblinRB;
    bool isDead = false;
    float dissolve = 0;
    float dissolve_time = 0;
    Ref<engine::Material> enemyMaterial;

    void Die();
    // The shared clips raise these; the figure has nothing to do for them.
    void SetIdleType() {}
    void Attack() {}
    void Attack_End() {}
    void DefendLayerOut() {}
    void PainLayerOut() {}
    void PlayerDefend() {}
    void SetKinematic(bool newValue);
    void AddDeathForce(float power);

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeTable<enemy_cutscene_controller>& t);
};
