#pragma once
// On the hero's weapon-change state: blends the idle pose in as the change starts and, as the state is
// left, rebuilds the weapon in his hand when a change waits.
#include "engine/animation/Animator.h"

class Equip;

class ChangeWeaponStateBehaviour : public engine::AnimatorStateBehaviour {
public:
    static constexpr const char* TypeName = "ChangeWeaponStateBehaviour";

    engine::Ref<Equip> _equip;  // the hero's, found on first use and kept

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;

    static void Describe(engine::TypeTable<ChangeWeaponStateBehaviour>&) {}

private:
    Equip* FindEquip(engine::Animator& animator);
};
