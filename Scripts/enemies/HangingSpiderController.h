#pragma once
// The hanging spider. What the hero's blows reach so far; the spider follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class HangingSpiderController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "HangingSpiderController";

    virtual void Damage(float damage) { (void)damage; }
    bool IsDead() const { return false; }

    static void Describe(engine::TypeTable<HangingSpiderController>&) {}
};
