#pragma once
// A marker inside a level piece: where the level build may put a barrel. No data, no behaviour.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class loot_spawn_position : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "loot_spawn_position";
    static void Describe(engine::TypeTable<loot_spawn_position>&) {}
};
