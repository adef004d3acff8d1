/*
 * Registers the hero's types, the HUD's and those they rely on with the engine's type registry, in
 * one function to be run when a runtime is set up. Add is a template over the concrete class,
 * which is why the header of each listed type is included here. A new type for this module needs
 * both its include and its Add line.
 */
#include "Scripts/player/PlayerModule.h"

#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Quick_Potions.h"
#include "Scripts/items/Skill.h"
#include "Scripts/items/Xp_Panel.h"
#include "Scripts/player/CameraCollider.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/ChangeWeaponStateBehaviour.h"
#include "Scripts/player/EndOfAttackBehaviour.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/Gamepad.h"
#include "Scripts/player/Joystick.h"
#include "Scripts/player/JoystickMover.h"
#include "Scripts/player/LayoutComponents.h"
#include "Scripts/player/ObjectFader.h"
#include "Scripts/player/ParallaxCamera.h"
#include "Scripts/player/HPBarUI.h"
#include "Scripts/player/PausePanelController.h"
#include "Scripts/player/StaminaBarUI.h"
#include "Scripts/player/PlayerTurningArea.h"
#include "Scripts/player/WeaponSwapGesture.h"
#include "Scripts/player/WeaponSwapIcon.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "Scripts/player/player_controller_helper.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Exclamation.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/teleport_button.h"
#include "engine/core/Reflection.h"

// Registering a type also resets its statics: a new runtime is a new app start.
void RegisterPlayer(engine::Runtime&) {
    // The runtime argument is ignored: the registry is reached through static calls, not through
    // the object passed in.
    engine::TypeRegistry::Add<playerController>();
    engine::TypeRegistry::Add<player_controller_helper>();
    engine::TypeRegistry::Add<playerAudio>();
    engine::TypeRegistry::Add<ChangeWeaponStateBehaviour>();
    engine::TypeRegistry::Add<EndOfAttackBehaviour>();
    engine::TypeRegistry::Add<GUIcontroller>();
    engine::TypeRegistry::Add<CameraFollower>();
    // Its Describe lists StartFadeOut, StartFadeIn and StartFadeTo as messages, so they are
    // registered by name together with the fade's fields.
    engine::TypeRegistry::Add<ObjectFader>();
    engine::TypeRegistry::Add<CameraCollider>();
    // The reset clears OnMove and puts back its single empty handler, so a handler added before
    // this line is lost; subscribe after registration.
    engine::TypeRegistry::Add<ParallaxCamera>();
    engine::TypeRegistry::Add<Joystick>();
    // From here to Level_Generator the types come from the items, enemies and world folders.
    // Registering one of them in another module as well would reset its statics a second time.
    engine::TypeRegistry::Add<Equip>();
    engine::TypeRegistry::Add<Inventory>();
    engine::TypeRegistry::Add<Skill>();
    engine::TypeRegistry::Add<enemyController>();
    engine::TypeRegistry::Add<Dialogue_Manager>();
    engine::TypeRegistry::Add<Level_Generator>();
    // The HUD and the controls, and what their content places.
    engine::TypeRegistry::Add<GUIMover>();
    // Finds the hero at run time, in Awake and again on a drag, so it does not matter that
    // playerController is added earlier.
    engine::TypeRegistry::Add<PlayerTurningArea>();
    engine::TypeRegistry::Add<JoystickMover>();
    engine::TypeRegistry::Add<Gamepad>();
    engine::TypeRegistry::Add<WeaponSwapIcon>();
    engine::TypeRegistry::Add<WeaponSwapGesture>();
    engine::TypeRegistry::Add<Quick_Potions>();
    engine::TypeRegistry::Add<DisplayInventory>();
    engine::TypeRegistry::Add<sentry_controller>();
    // The HUD's menus and what their panels carry.
    engine::TypeRegistry::Add<PausePanelController>();
    // Shares a header with PausePanelController but is a type of its own; adding one does not add
    // the other.
    engine::TypeRegistry::Add<PausePanelAutoResizer>();
    engine::TypeRegistry::Add<teleport_button>();
    engine::TypeRegistry::Add<Exclamation>();
    engine::TypeRegistry::Add<Xp_Panel>();
    engine::TypeRegistry::Add<HPBarUI>();
    // ready_ and stopped_ are not among its registered fields, so a new bar runs its setup
    // whatever values those fields were given.
    engine::TypeRegistry::Add<StaminaBarUI>();
    // Layout helpers the HUD places on its elements.
    engine::TypeRegistry::Add<AutoSizeBackground>();
    // All four layout helpers come from LayoutComponents.h, and each needs its own line.
    engine::TypeRegistry::Add<HorizontalSafeAreaFitterWithOffset>();
    engine::TypeRegistry::Add<UICameraAspectFollower>();
    engine::TypeRegistry::Add<Level_up_rays>();
}
