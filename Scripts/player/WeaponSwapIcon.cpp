/*
 * Shows one of two icons and hides the other; an unset icon is skipped.
 */
#include "Scripts/player/WeaponSwapIcon.h"

void WeaponSwapIcon::SetMode(bool isCrossbow) {
    if (engine::SceneObject* axe = axeIcon.get()) axe->SetActive(isCrossbow);
    if (engine::SceneObject* bow = crossbowIcon.get()) bow->SetActive(!isCrossbow);
}
