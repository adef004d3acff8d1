#include "Scripts/player/PlayerTurningArea.h"

#include "Scripts/player/playerController.h"
#include "engine/loop/World.h"

// The scene's hero may not be live yet at this point of the load: inactive ones count.
void PlayerTurningArea::Awake() { _playerController = engine::FindFirstOfType<playerController>(true); }

void PlayerTurningArea::OnDrag(engine::PointerEventData& eventData) {
    // The hero may come after the area: look again.
    if (!_playerController) _playerController = engine::FindFirstOfType<playerController>();
    playerController* hero = _playerController.get();
    if (!hero || !hero->inventoryopened) return;
    float dx = eventData.delta.x;
    hero->ApplyInventoryRotationDelta((invertX ? dx : -dx) * rotationSensitivity);
}
