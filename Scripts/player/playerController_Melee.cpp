// Melee: the attack button, choosing a blow by its charge, the hit moments and the end of a blow.
#include "Scripts/player/playerController.h"

#include "Scripts/world/DestroyableObstacle.h"
#include "engine/animation/Animator.h"

void playerController::AttackButtonHit() {}
void playerController::AttackButtonRelease() {}
void playerController::CancelPendingAttack() {}
void playerController::AttackStart() {}
void playerController::Attack() {}

void playerController::AttackEnd() {
    attacking = false;
    if (engine::Animator* anim = myAnim.get()) anim->SetBool("IsAttack", false);
}

void playerController::CameraShake() {}
void playerController::CalculateLargeAttackLimit() {}
void playerController::RegisterObstacleTarget(DestroyableObstacle*) {}
void playerController::UnregisterObstacleTarget(DestroyableObstacle*) {}
bool playerController::HasObstacleTarget() const { return false; }
bool playerController::CanSwapToAxeForObstacle() const { return false; }

// Frame step 6: the held button drains stamina while it charges.
void playerController::AttackChargeDrain() {}
// Frame step 11 with the melee weapon: the released attack.
void playerController::MeleeAttackStep() {}
