/*
 * Adds the component types of the menu side of the game to the type registry: besides the menu and
 * the developer tools these are the pause panel, the quest types and the tutorial. The registry
 * call is a template that works on the type itself, which is why the header of each registered
 * class is included here.
 */
#include "Scripts/app/MenuModule.h"

#include "Scripts/app/DeveloperTools/Attack.h"
#include "Scripts/app/DeveloperTools/DebugUI.h"
#include "Scripts/app/DeveloperTools/Example.h"
#include "Scripts/app/DeveloperTools/MultiResScreenshotMultiCamera.h"
#include "Scripts/app/DeveloperTools/TimeScaleWatcher.h"
#include "Scripts/app/DeveloperTools/layerMask.h"
#include "Scripts/app/Menu_Button.h"
#include "Scripts/app/camera_follower_mainmenu.h"
#include "Scripts/app/main_menu_controller.h"
#include "Scripts/player/PausePanelController.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "engine/core/Reflection.h"

// The runtime argument is not used; the registrations go to the static registry. A further
// component type needs its own Add line and include.
void RegisterMenu(engine::Runtime&) {
    engine::TypeRegistry::Add<main_menu_controller>();
    engine::TypeRegistry::Add<Menu_Button>();
    engine::TypeRegistry::Add<camera_follower_mainmenu>();
    engine::TypeRegistry::Add<PausePanelController>();
    engine::TypeRegistry::Add<Quest_Manager>();
    engine::TypeRegistry::Add<QuestGiver>();
    engine::TypeRegistry::Add<Tutorial_Sequence>();
    engine::TypeRegistry::Add<Attack>();
    engine::TypeRegistry::Add<DebugUI>();
    engine::TypeRegistry::Add<MultiResScreenshotMultiCamera>();
    engine::TypeRegistry::Add<TimeScaleWatcher>();
    engine::TypeRegistry::Add<layerMask>();
    engine::TypeRegistry::Add<Example>();
}
