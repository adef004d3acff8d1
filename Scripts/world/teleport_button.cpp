/*
 * Passes a menu click on: the player receives this button's portal template, then the HUD closes
 * the teleport menu. Both are looked up once, in Awake.
 */
#include "Scripts/world/teleport_button.h"

#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "engine/loop/World.h"

void teleport_button::Awake() {
    if (engine::SceneObject* hero = engine::FindObject("Player")) _playerController = hero->GetComponent<playerController>();
    if (engine::SceneObject* canvas = engine::FindObject("Canvas")) _GUIcontroller = canvas->GetComponent<GUIcontroller>();
}

void teleport_button::GetTeleport() {
    // The two steps do not depend on each other, so the menu still closes when no player was
    // found. Without a template the player is handed null.
    if (playerController* hero = _playerController.get()) hero->GetTeleport(Teleport.get());
    if (GUIcontroller* gui = _GUIcontroller.get()) gui->CloseTeleportGroup();
}

void teleport_button::Describe(engine::TypeTable<teleport_button>& t) {
    using B = teleport_button;
    t.Field("Teleport", &B::Teleport)
        .Field("ButtonType", &B::ButtonType)
        .Field("UnlockQuestindex", &B::UnlockQuestindex)
        .Field("_playerController", &B::_playerController)
        .Field("_GUIcontroller", &B::_GUIcontroller)
        .Message("GetTeleport", &B::GetTeleport);
}
