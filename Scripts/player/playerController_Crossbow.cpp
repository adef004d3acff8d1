// The crossbow: reload, aim and target search, the shot, the kick of breakable containers.
#include "Scripts/player/playerController.h"

#include "Scripts/items/hidden_item.h"

bool playerController::HasKickTarget() const { return false; }
bool playerController::CanKick() const { return false; }
void playerController::RegisterKickTarget(hidden_item*) {}
void playerController::UnregisterKickTarget(hidden_item*) {}
void playerController::FireCrossbowArrow() {}
void playerController::DestroyLoadedArrowVisual() {}

// Frame step 9: reload, hold and aim, target search and the weapon-swap offer.
void playerController::CrossbowStep() {}
// Frame step 11 with the crossbow: the shot or the kick.
void playerController::CrossbowAttackStep() {}
// After every frame's updates: the spine turns toward the target.
void playerController::CrossbowSpineAim() {}
