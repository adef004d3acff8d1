// Guard, roll, stamina and HP, damage, death and respawn.
#include "Scripts/player/playerController.h"

void playerController::DefendButtonDown() {}
void playerController::DefendButtonUp() {}
void playerController::DefendStepBack() {}
void playerController::DefendStepBackEnd() {}
void playerController::LoopingOn() {}
void playerController::LoopingOff() {}
void playerController::Damage(float) {}
void playerController::DamageOff() {}
void playerController::Respawn() {}
void playerController::Die() {}

// Frame step 1: stamina regeneration and clamping, the roll's safety timer.
void playerController::StaminaStep() {}
// Frame step 1: HP regeneration.
void playerController::HealthRegenerationStep() {}
// Frame step 3: low-HP and low-stamina warnings, then the automatic potions.
bool playerController::LowVitalsStep() { return AutomaticPotionStep(); }
// Frame step 4.
void playerController::RespawnFadeStep() {}
// Frame step 8.
void playerController::DefendLayerStep() {}
void playerController::PainLayerStep() {}
// Frame step 11: how long the guard has been up.
void playerController::BlockingTimeStep() {}
