#pragma once
// A marker inside a level piece: where the level build may put one of its obstacles.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class obstacle_position : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "obstacle_position";
    std::vector<engine::Ref<engine::SceneObject>> obstacles;  // the templates allowed here
    static void Describe(engine::TypeTable<obstacle_position>& t) { t.Field("obstacles", &obstacle_position::obstacles); }
};
