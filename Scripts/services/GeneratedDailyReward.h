#pragma once
// One generated reward of the daily calendar: 0 gold, 1 gems, 2 item.
#include "engine/core/Reflection.h"

class GeneratedDailyReward {
public:
    int rewardCategory = 0;
    int itemId = 0;
    int amount = 0;

    static void Describe(engine::TypeTable<GeneratedDailyReward>& t) {
        t.Field("rewardCategory", &GeneratedDailyReward::rewardCategory)
            .Field("itemId", &GeneratedDailyReward::itemId)
            .Field("amount", &GeneratedDailyReward::amount);
    }
};
