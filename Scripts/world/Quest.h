#pragma once
// One quest definition. What the enemies read of it so far; the quests follow.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Quest : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Quest";

    int index = 0;
    // Templates whose copies count toward the quest ("<template name>(Clone)").
    std::vector<engine::Ref<engine::SceneObject>> QuestDependentObjects;

    static void Describe(engine::TypeTable<Quest>& t) {
        t.Field("index", &Quest::index).Field("QuestDependentObjects", &Quest::QuestDependentObjects);
    }
};
