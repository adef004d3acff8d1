#pragma once
// A portal between levels. What the hero uses of it so far; the portals follow.
#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class teleport : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "teleport";

    LevelType destinationLevel = LevelType::None;
    bool opened_from_this_side = false;

    // The portal closes.
    void ScaleDown() {}

    static void Describe(engine::TypeTable<teleport>& t) {
        t.Field("destinationLevel", &teleport::destinationLevel)
            .Field("opened_from_this_side", &teleport::opened_from_this_side)
            .Message("ScaleDown", &teleport::ScaleDown);
    }
};
