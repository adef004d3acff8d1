/*
 * Runs a cutscene figure from its death to its removal. Awake caches the root body and the skinned
 * material, and nothing further happens until Die sets isDead, frees the child bodies and pushes
 * them. From then on Update raises the material's cutoff frame by frame and destroys the whole
 * object once it reaches 1.
 */
#include "Scripts/enemies/enemy_cutscene_controller.h"

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Rendering.h"

void enemy_cutscene_controller::Awake() {
    goblinRB = GetComponent<engine::Rigidbody>();
    if (auto* r = GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) enemyMaterial = r->material();
    isDead = false;
}

void enemy_cutscene_controller::Die() {
    isDead = true;
    SetKinematic(false);
    // Must come after SetKinematic, which has just switched the colliders on, this capsule
    // included.
    if (engine::CapsuleCollider* capsule = GetComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
    // The bodies have to be non-kinematic by now, since a kinematic body ignores forces.
    AddDeathForce(25);
}

// Unlike the generic enemy, every body and collider follows, whatever it carries.
void enemy_cutscene_controller::SetKinematic(bool newValue) {
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) rb->setIsKinematic(newValue);
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) c->setEnabled(!newValue);
    // The root body takes the opposite state to the limbs, so this has to follow the loop above.
    if (engine::Rigidbody* rb = goblinRB.get()) rb->setIsKinematic(!newValue);
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->setEnabled(true);
}

// The figure falls backwards.
void enemy_cutscene_controller::AddDeathForce(float power) {
    engine::Vector3 p = transform().position() + engine::Vector3{0, 1, 0};
    engine::Vector3 f = transform().forward();
    // The sphere, centred one unit above the origin, finds whatever overlaps it, not just this
    // figure's parts; bodies on layer 20 are skipped.
    for (engine::Collider* c : engine::Physics::OverlapSphere(p, 0.5f)) {
        engine::Rigidbody* rb = c->attachedRigidbody();
        if (!rb || rb->sceneObject().layer() == 20) continue;
        rb->AddForce(-f * power, engine::ForceMode::Impulse);
    }
}

void enemy_cutscene_controller::Update() {
    if (!isDead) return;
    if (dissolve < 1) {
        // Uses the time summed before this frame, so the first dead frame writes 0. At 0.15 per
        // second the fade lasts about 6.7 seconds, and it runs on without a material.
        dissolve = engine::math::Clamp01(dissolve_time);
        if (engine::Material* m = enemyMaterial.get()) m->SetFloat("_alpha_cutout", dissolve);
        dissolve_time += 0.15f * engine::Time::deltaTime();
    }
    if (dissolve >= 1) engine::Destroy(&sceneObject());
}

void enemy_cutscene_controller::Describe(engine::TypeTable<enemy_cutscene_controller>& t) {
    using C = enemy_cutscene_controller;
    t.Field("audioSource", &C::audioSource)
        .Field("goblinRB", &C::goblinRB)
        .Field("isDead", &C::isDead)
        .Field("dissolve", &C::dissolve)
        .Field("dissolve_time", &C::dissolve_time)
        .Field("enemyMaterial", &C::enemyMaterial)
        .Message("Die", &C::Die)
        .Message("SetIdleType", &C::SetIdleType)
        .Message("Attack", &C::Attack)
        .Message("Attack_End", &C::Attack_End)
        .Message("DefendLayerOut", &C::DefendLayerOut)
        .Message("PainLayerOut", &C::PainLayerOut)
        .Message("PlayerDefend", &C::PlayerDefend)
        .Message("SetKinematic", &C::SetKinematic)
        .Message("AddDeathForce", &C::AddDeathForce);
}
