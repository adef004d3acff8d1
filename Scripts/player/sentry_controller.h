#pragma once
// The dwarf sentry the hero can steer. What the hero reaches so far; the sentry follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class sentry_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "sentry_controller";

    float inputvalue = 0;
    bool IsDead = false;
    bool attacking = false;
    float sentryStamina = 100;
    bool facingRight = false;  // the camera leads toward it while the sentry is steered
    engine::Ref<engine::SceneObject> weapon_bone;      // a dying enemy is pushed from here while the sentry fights
    engine::Ref<engine::SceneObject> Effect_Position;

    void Damage(float damage) { (void)damage; }

    static void Describe(engine::TypeTable<sentry_controller>& t) {
        t.Field("inputvalue", &sentry_controller::inputvalue)
            .Field("IsDead", &sentry_controller::IsDead)
            .Field("attacking", &sentry_controller::attacking)
            .Field("sentryStamina", &sentry_controller::sentryStamina)
            .Field("facingRight", &sentry_controller::facingRight);
    }
};
