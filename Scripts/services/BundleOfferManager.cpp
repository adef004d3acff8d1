/*
 * Adds each death to the player record and saves at once; without a record, nothing happens.
 */
#include "Scripts/services/BundleOfferManager.h"

#include "Scripts/app/GameProgressHandler.h"

void BundleOfferManager::OnPlayerDied() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    pd->totalDeathCount += 1;
    GameProgressHandler::SaveGameProgress();
}
