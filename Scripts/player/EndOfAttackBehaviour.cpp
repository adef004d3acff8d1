/*
 * Watches the state's progress and sends the hero one AttackEnd per entry, with hasTriggered as
 * the latch.
 */
#include "Scripts/player/EndOfAttackBehaviour.h"

#include "Scripts/player/playerController.h"

void EndOfAttackBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) { hasTriggered = false; }

void EndOfAttackBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int) {
    if (hasTriggered || info.normalizedTime < 0.7f) return;
    // Set before the lookup, so a missing hero is searched for only once.
    hasTriggered = true;
    if (playerController* hero = animator.GetComponentInParent<playerController>()) {
        hero->AttackEnd();
        hero->SetWeaponSlashOff();
    }
}
