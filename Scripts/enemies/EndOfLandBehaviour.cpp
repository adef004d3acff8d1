/*
 * Ends an enemy's landing when the animator leaves this state, by calling the controller found
 * among its parents.
 */
#include "Scripts/enemies/EndOfLandBehaviour.h"

#include "Scripts/enemies/enemyController.h"

void EndOfLandBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (enemyController* enemy = animator.GetComponentInParent<enemyController>(true)) enemy->LandingEnd();
}
