#pragma once
// On the hero's melee attack states: ends the attack at 70 % of the state even when the clip's own end
// event does not come; once per entry into the state.
#include "engine/animation/Animator.h"

class EndOfAttackBehaviour : public engine::AnimatorStateBehaviour {
public:
    static constexpr const char* TypeName = "EndOfAttackBehaviour";

    bool hasTriggered = false;  // the end has been sent in this pass through the state

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;

    static void Describe(engine::TypeTable<EndOfAttackBehaviour>&) {}
};
