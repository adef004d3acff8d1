#pragma once
// One quest definition. What the enemies and the level build read of it so far; the quests follow.
#include <vector>

#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Quest : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Quest";

    int index = 0;
    LevelType levelType = LevelType::None;
    // Templates whose copies count toward the quest ("<template name>(Clone)").
    std::vector<engine::Ref<engine::SceneObject>> QuestDependentObjects;
    int MaxDependentObjects = 0;
    int activateOnThisLevel = 0;  // the dungeon level at which the quest's story piece is placed

    static void Describe(engine::TypeTable<Quest>& t) {
        t.Field("index", &Quest::index)
            .Field("levelType", &Quest::levelType)
            .Field("QuestDependentObjects", &Quest::QuestDependentObjects)
            .Field("MaxDependentObjects", &Quest::MaxDependentObjects)
            .Field("activateOnThisLevel", &Quest::activateOnThisLevel);
    }
};
