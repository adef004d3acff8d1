#pragma once
// On the enemy's landing state: leaving it ends the landing, even before the 1.2 s wait is up.
#include "engine/animation/Animator.h"

class EndOfLandBehaviour : public engine::AnimatorStateBehaviour {
public:
    static constexpr const char* TypeName = "EndOfLandBehaviour";

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;

    static void Describe(engine::TypeTable<EndOfLandBehaviour>&) {}
};
