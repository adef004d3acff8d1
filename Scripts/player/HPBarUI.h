#pragma once
// The hero's HP bar. What the hero tells it so far; the bar follows with the HUD's bars.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class HPBarUI : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "HPBarUI";

    // A hit took the HP from oldHP to newHP.
    virtual void OnDamaged(float oldHP, float newHP) { (void)oldHP, (void)newHP; }

    static void Describe(engine::TypeTable<HPBarUI>&) {}
};
