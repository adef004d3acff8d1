/*
 * Groups a quest's text, rewards, level type and counted objects as public fields, which Describe
 * registers under their own names.
 */
#pragma once
// A plain record of a quest's fields without its portal and level number. Unused: the generated quest is a
// Quest.
#include <string>
#include <vector>

#include "Scripts/world/LevelType.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/localization/Localization.h"

// Shares its name with the RandomQuest member of Quest_Manager, but that one is a reference to a
// Quest and has no connection to this class.
class RandomQuest {
public:
    engine::LocalizedString description;
    int experienceReward = 0;
    int goldReward = 0;
    int index = 0;
    LevelType levelType = LevelType::None;
    std::vector<engine::Ref<engine::SceneObject>> QuestDependentObjects;
    int MaxDependentObjects = 0;
    // A finished string, unlike description, which is a LocalizedString.
    std::string RandomQuestDescription;

    // Registration is by hand, so a new field has to be added here as well.
    static void Describe(engine::TypeTable<RandomQuest>& t) {
        t.Field("description", &RandomQuest::description)
            .Field("experienceReward", &RandomQuest::experienceReward)
            .Field("goldReward", &RandomQuest::goldReward)
            .Field("index", &RandomQuest::index)
            .Field("levelType", &RandomQuest::levelType)
            .Field("QuestDependentObjects", &RandomQuest::QuestDependentObjects)
            .Field("MaxDependentObjects", &RandomQuest::MaxDependentObjects)
            .Field("RandomQuestDescription", &RandomQuest::RandomQuestDescription);
    }
};
