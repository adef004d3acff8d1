#pragma once
// What the HUD's seams share: a panel slid with GuiHide or GuiUnHide has its object activated first.
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/GUIMover.h"
#include "engine/ui/UIRect.h"

namespace hud {

inline void Slide(engine::RectTransform* panel, bool hide) {
    if (!panel) return;
    panel->sceneObject().SetActive(true);
    if (GUIMover* m = panel->GetComponent<GUIMover>()) hide ? m->GuiHide() : m->GuiUnHide();
}

inline void SetActive(engine::RectTransform* r, bool active) {
    if (r) r->sceneObject().SetActive(active);
}

inline bool Owns(const PlayerData* pd, int id) {
    if (!pd) return false;
    for (const auto& item : pd->inventoryContainer)
        if (item && item->ID == id) return true;
    return false;
}

}  // namespace hud
