#pragma once
// The crystal podium's waves. What a dying enemy calls so far; the podium follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class light_podium_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "light_podium_controller";
    void EnemyDied() {}
    static void Describe(engine::TypeTable<light_podium_controller>& t) {
        t.Message("EnemyDied", &light_podium_controller::EnemyDied);
    }
};
