/*
 * Passes the start and end of the weapon-change state on to the Equip found through the animator's
 * parents.
 */
#include "Scripts/player/ChangeWeaponStateBehaviour.h"

#include "Scripts/items/Equip.h"

Equip* ChangeWeaponStateBehaviour::FindEquip(engine::Animator& animator) {
    if (!_equip) _equip = animator.GetComponentInParent<Equip>();
    return _equip.get();
}

void ChangeWeaponStateBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (Equip* equip = FindEquip(animator)) equip->BlendIdleToBase();
}

void ChangeWeaponStateBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int layerIndex) {
    // Done before the Equip lookup, so the layer weight and the speed are reset even when no Equip
    // is found.
    animator.SetLayerWeight(layerIndex, 0);
    animator.SetFloat("ChangeWeaponSpeed", 1);
    Equip* equip = FindEquip(animator);
    if (equip && equip->setWeaponPending) equip->SetWeapon();
}
