#pragma once
// The crossbow model in the hero's hand. What the hero calls so far; the crossbow follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class CrossbowController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "CrossbowController";

    void Pull() {}
    void Shot() {}

    static void Describe(engine::TypeTable<CrossbowController>& t) {
        t.Message("Pull", &CrossbowController::Pull).Message("Shot", &CrossbowController::Shot);
    }
};
