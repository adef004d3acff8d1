#pragma once
// A marker inside a level piece: where the level build may put a chest. No data, no behaviour.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class chest_spawn_position : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "chest_spawn_position";
    static void Describe(engine::TypeTable<chest_spawn_position>&) {}
};
