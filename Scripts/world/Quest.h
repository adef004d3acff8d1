#pragma once
// One quest definition: a story entry of the quest list, or the one definition reused for every generated
// quest. Authored as data (content/Resources/Quests/).
#include <string>
#include <vector>

#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/localization/Localization.h"

class Quest : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Quest";

    engine::LocalizedString description;  // title of a story quest
    // Carried by the definition; completing a quest pays nothing.
    int experienceReward = 0;
    int goldReward = 0;
    int index = 0;
    LevelType levelType = LevelType::None;
    // The portal the hero is sent through when an early quest is shown in another level.
    engine::Ref<engine::SceneObject> teleport;
    // Templates whose copies count toward the quest ("<template name>(Clone)").
    std::vector<engine::Ref<engine::SceneObject>> QuestDependentObjects;
    int MaxDependentObjects = 0;  // 0 hides the counter
    int activateOnThisLevel = 0;  // the dungeon level at which the quest's story piece is placed
    std::string RandomQuestDescription;  // ready-made title: the generated quest and entries past the story

    static void Describe(engine::TypeTable<Quest>& t) {
        t.Field("description", &Quest::description)
            .Field("experienceReward", &Quest::experienceReward)
            .Field("goldReward", &Quest::goldReward)
            .Field("index", &Quest::index)
            .Field("levelType", &Quest::levelType)
            .Field("teleport", &Quest::teleport)
            .Field("QuestDependentObjects", &Quest::QuestDependentObjects)
            .Field("MaxDependentObjects", &Quest::MaxDependentObjects)
            .Field("activateOnThisLevel", &Quest::activateOnThisLevel)
            .Field("RandomQuestDescription", &Quest::RandomQuestDescription);
    }
};
