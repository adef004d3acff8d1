#pragma once
// A button of the HUD's teleport menu: the hero summons the button's portal and the menu closes.
#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class GUIcontroller;
class playerController;

class teleport_button : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "teleport_button";

    engine::Ref<engine::SceneObject> Teleport;  // the portal template the button summons
    LevelType ButtonType = LevelType::None;     // the level it leads to
    int UnlockQuestindex = 0;                   // offered once the active quest is past this index
    engine::Ref<playerController> _playerController;
    engine::Ref<GUIcontroller> _GUIcontroller;

    void Awake() override;
    // The button's click.
    void GetTeleport();

    static void Describe(engine::TypeTable<teleport_button>& t);
};
