#pragma once
// The generic enemy. What the hero reads and calls of it so far; the enemy follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class enemyController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "enemyController";

    // Extra melee reach, also the extra distance kept from the slot.
    float additional_attack_distance = 0;
    bool is_climbing = false;

    // Lets the enemy try to block the blow that is coming, with the attacker's luck.
    void DefendStart(float playerLuck) { (void)playerLuck; }
    void Damage(float damage) { (void)damage; }

    static void Describe(engine::TypeTable<enemyController>& t) {
        t.Field("additional_attack_distance", &enemyController::additional_attack_distance)
            .Field("is_climbing", &enemyController::is_climbing)
            .Message("DefendStart", &enemyController::DefendStart);
    }
};
