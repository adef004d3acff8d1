// The generic enemy's attacks, blocking, damage, death, loot and footsteps. What the set-up and the
// landing clip need works now; the rest follows with the enemy's combat.
#include "Scripts/enemies/enemyController.h"

#include "Scripts/items/Item.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIRect.h"

bool enemyController::Damage(float) { return false; }
void enemyController::Die() {}
void enemyController::DefendStart(float) {}
void enemyController::SpecialAttackDefend() {}
void enemyController::ApplyCrossbowStun(float) {}
void enemyController::SetArrowImpact(Vector3, float) {}
void enemyController::ResetAttack() {}
void enemyController::Attacking() {}
void enemyController::Attack() {}
void enemyController::Shot() {}
void enemyController::Attack_End() {}
void enemyController::AttackEnd() {}
void enemyController::ShotingEnd() {}
void enemyController::PlayerDefend() {}
void enemyController::DefendEnd() {}
void enemyController::DefendLayerIn() {}
void enemyController::DefendLayerOut() {}
void enemyController::PainLayerIn() {}
void enemyController::PainLayerOut() {}
void enemyController::BlendAnimLayer(int, float) {}
void enemyController::BlendAnimLayerEvent(engine::AnimationEvent* e) {
    if (e) BlendAnimLayer(e->intParameter, e->floatParameter);
}
void enemyController::TurnOffAnim() {}
void enemyController::CameraShake() {}
void enemyController::StoneHit() {}
void enemyController::Left_Foot_Effect() {}
void enemyController::Right_Foot_Effect() {}
void enemyController::ThrowLoot() {}
void enemyController::AddDeathForce(float) {}
void enemyController::DissolveStep() {}
void enemyController::WeaponContact(const engine::Collision&) {}
void enemyController::FootstepSurface(const engine::Collision&) {}

// The landing clip reports the ground.
void enemyController::IsGrounded() { isgrounded = islandingended = true; }

// true: the ragdoll sleeps (bones kinematic, their colliders off) and the root body carries the enemy;
// false: the ragdoll takes over. A thrown weapon stuck in the body and objects tagged "False" keep theirs.
void enemyController::SetKinematic(bool newValue) {
    auto stuck = [](const engine::SceneObject& o) {
        Item* item = o.GetComponent<Item>();
        return item && item->stuck;
    };
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true))
        if (!stuck(rb->sceneObject())) rb->setIsKinematic(newValue);
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
        if (!stuck(c->sceneObject()) && !c->sceneObject().CompareTag("False")) c->setEnabled(!newValue);
    if (engine::Rigidbody* rb = GetComponent<engine::Rigidbody>()) rb->setIsKinematic(!newValue);
    if (engine::Collider* c = GetComponent<engine::Collider>()) c->setEnabled(true);
}

// The mark on the stamina bar stands where the stamina of one attack ends.
void enemyController::SetStaminaBarSwordPoint() {
    engine::RectTransform* bar = StaminaBar.get();
    if (!bar || bar->transform().childCount() == 0 || MaximumStamina == 0) return;  // no cap: the mark stays put
    if (auto* mark = bar->transform().GetChild(0)->sceneObject().GetComponent<engine::RectTransform>())
        mark->setAnchoredPosition({-StaminaBarScale * attackStamina / MaximumStamina, 0});
}
