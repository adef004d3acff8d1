#pragma once
// The main menu. Only what the options panel uses so far; the menu follows with its issue.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class main_menu_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "main_menu_controller";
    engine::Ref<engine::SceneObject> Not_Enough_Gem;  // pop-up: gems missing

    static void Describe(engine::TypeTable<main_menu_controller>& t) {
        t.Field("Not_Enough_Gem", &main_menu_controller::Not_Enough_Gem);
    }
};
