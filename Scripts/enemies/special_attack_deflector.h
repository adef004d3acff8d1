#pragma once
// A shield on an enemy that parries the hero's thrown weapon once. Its parry follows with the ranged
// weapons; the enemy only needs to find it among its children now.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class special_attack_deflector : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "special_attack_deflector";
    static void Describe(engine::TypeTable<special_attack_deflector>&) {}
};
