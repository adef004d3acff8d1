// Drinking potions and the automatic potions.
#include "Scripts/player/playerController.h"

#include "Scripts/items/playerItem.h"

void playerController::DrinkPotion(playerItem*) {}

bool playerController::AutomaticPotionStep() { return false; }
