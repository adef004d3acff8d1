#pragma once
// A marker inside a level piece: where the level build may put a quest item. No data, no behaviour.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class quest_spawn_position : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "quest_spawn_position";
    static void Describe(engine::TypeTable<quest_spawn_position>&) {}
};
