#include "Scripts/player/PlayerModule.h"

#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Skill.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/ChangeWeaponStateBehaviour.h"
#include "Scripts/player/EndOfAttackBehaviour.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/Joystick.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/player_controller_helper.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/core/Reflection.h"

namespace {
template <class T>
void Add() {
    // A new runtime is a new app start: the class statics start over.
    if constexpr (requires { T::ResetStatics(); }) T::ResetStatics();
    engine::TypeRegistry::Add<T>();
}
}  // namespace

void RegisterPlayer(engine::Runtime&) {
    Add<playerController>();
    Add<player_controller_helper>();
    Add<playerAudio>();
    Add<ChangeWeaponStateBehaviour>();
    Add<EndOfAttackBehaviour>();
    Add<GUIcontroller>();
    Add<CameraFollower>();
    Add<Joystick>();
    Add<Equip>();
    Add<Inventory>();
    Add<Skill>();
    Add<enemyController>();
    Add<Dialogue_Manager>();
    Add<Level_Generator>();
}
