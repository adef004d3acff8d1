/*
 * Keeps references to quest definitions in one vector, which Describe exposes to the reflection
 * table under the member's own name, so it can be filled by data.
 */
#pragma once
// A list of quest definitions. Nothing reads it.
#include <vector>

#include "Scripts/world/Quest.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class QuestDatabase : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "QuestDatabase";

    std::vector<engine::Ref<Quest>> DatabaseContainer;

    static void Describe(engine::TypeTable<QuestDatabase>& t) {
        t.Field("DatabaseContainer", &QuestDatabase::DatabaseContainer);
    }
};
