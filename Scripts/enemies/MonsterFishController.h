#pragma once
// The monster fish. What the hero's blows reach so far; the fish follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class MonsterFishController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MonsterFishController";

    virtual void Damage(float damage) { (void)damage; }
    bool IsDead() const { return false; }

    static void Describe(engine::TypeTable<MonsterFishController>&) {}
};
