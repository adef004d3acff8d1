// The special attack: the weapon thrown and pulled back, the ground impact.
#include "Scripts/player/playerController.h"

void playerController::SpecialAttack() {}
void playerController::StoneHit() {}
void playerController::LinkToWeaponBone(SceneObject*) {}
