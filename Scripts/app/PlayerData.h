#pragma once
// The one saved record of a player's progress. Fields are stored as JSON keys in declaration order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/app/AutoPotionStatus.h"
#include "Scripts/items/playerItem.h"
#include "Scripts/items/playerSkill.h"
#include "Scripts/services/GeneratedDailyReward.h"
#include "engine/core/DateTime.h"
#include "engine/core/Reflection.h"

class PlayerData {
public:
    float playerHP = 50;
    float levelstartHP = 0;
    float playerStamina = 75;
    int playerGold = 20;
    int playerGem = 20;
    int playerXP = 0;
    int playerSkillLevel = 1;
    int playerSkillPoint = 0;
    float giveKeyCounter = 0;
    int vuvadudedlevel = 1;
    float vuvadudedtimer = 0;
    int activeQuestIndex = 0;
    int questobjectCounter = 0;
    bool questisActive = false;
    bool gameCompleted = false;
    int spiderLevel = 1;
    int goblinLevel = 1;
    int dwarvenroomsLevel = 1;
    int workshopsLevel = 1;
    int watercaveLevel = 1;
    int questRestartOnThisLevel = 0;
    playerItem equipedWeapon;
    playerItem equipedArmor;
    playerItem equipedHelmet;
    playerItem equipedCrossbow;
    int activeWeaponType = 0;
    // The lists own their records at stable addresses: callers keep and remove records by identity.
    std::vector<std::unique_ptr<playerItem>> inventoryContainer;
    std::vector<std::unique_ptr<playerSkill>> skills_Container;
    int tutorialIndex = 0;
    int teleportTutorialIndex = 0;
    int specialAttackTutorialIndex = 0;
    float audioVolume = 1;
    float musicVolume = 1;
    AutoPotionStatus autoHeal = AutoPotionStatus::Locked;
    AutoPotionStatus autoStamina = AutoPotionStatus::Locked;
    int64_t LastModifiedTicks = 0;
    std::vector<int> CollectedTalvorGames;  // empty stands for "not created yet"
    std::string dailyRewardCycleStart;      // empty stands for "no cycle yet"
    int dailyRewardClaimedMask = 0;
    std::vector<std::unique_ptr<GeneratedDailyReward>> dailyRewardGenerated;
    int totalDeathCount = 0;
    int purchasedBundleMask = 0;
    int64_t lastBundleStartShownTicks = 0;
    bool ratingSubmitted = false;
    int64_t lastRatingPromptTicks = 0;

    // A new game, stamped with its creation time.
    PlayerData();

    // The save time, always read from the stored ticks, so a loaded record reports when it was saved.
    engine::DateTime LastModified() const;
    void LastModified(const engine::DateTime& when);

    // A stored record is outside input: values that cannot be represented are mended, each with a
    // warning (enumerations out of range to their default, ticks outside the calendar to 0, malformed
    // dates to none). Everything else is kept as stored. Numbers beyond the float range are mended as they
    // are read (GameProgressHandler::ReadRecord).
    void MendUnrepresentable();

    static void Describe(engine::TypeTable<PlayerData>& t);

private:
    mutable engine::DateTime _lastModified;  // cache of LastModified, never stored
};
