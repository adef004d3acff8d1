// Experience, skill points and the skill effects.
#include "Scripts/player/playerController.h"

void playerController::AddXP(int) {}
void playerController::SkillstSetup() {}
void playerController::SkillSave() {}

// The saved skill levels into the skill definitions.
void playerController::LoadSavedSkillLevels() {}
void playerController::CalculateNextXPLevel() {}
