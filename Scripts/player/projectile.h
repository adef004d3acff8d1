#pragma once
// An enemy's arrow or summoning shot. Only its name so far, so the templates load; the flight follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class projectile : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "projectile";
    static void Describe(engine::TypeTable<projectile>&) {}
};
