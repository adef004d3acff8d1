// The progress record: its stored form, defaults for missing keys, and its save time.
#include <gtest/gtest.h>

#include "Scripts/app/PlayerData.h"
#include "engine/content/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Json.h"

using namespace engine;

// Checks how a PlayerData record goes to JSON and back, and what state a loaded record ends up in.
// RecordToJson writes the fields, RecordFromJson overwrites those whose keys are present, and the
// remaining ones keep what the constructor gave them. MendUnrepresentable is a separate step after
// loading, so bad stored values sit in the record until it runs. The constructor reads WallClock,
// which is shared by the whole process, so a test that fixes the time has to release it again.
TEST(PlayerDataRecord, StoresFortyFiveKeysInDeclarationOrder) {
    PlayerData d;
    Json j = RecordToJsonValue(d);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    const std::vector<std::string> expected = {
        "playerHP", "levelstartHP", "playerStamina", "playerGold", "playerGem", "playerXP", "playerSkillLevel",
        "playerSkillPoint", "giveKeyCounter", "vuvadudedlevel", "vuvadudedtimer", "activeQuestIndex",
        "questobjectCounter", "questisActive", "gameCompleted", "spiderLevel", "goblinLevel", "dwarvenroomsLevel",
        "workshopsLevel", "watercaveLevel", "questRestartOnThisLevel", "equipedWeapon", "equipedArmor",
        "equipedHelmet", "equipedCrossbow", "activeWeaponType", "inventoryContainer", "skills_Container",
        "tutorialIndex", "teleportTutorialIndex", "specialAttackTutorialIndex", "audioVolume", "musicVolume",
        "autoHeal", "autoStamina", "LastModifiedTicks", "CollectedTalvorGames", "dailyRewardCycleStart",
        "dailyRewardClaimedMask", "dailyRewardGenerated", "totalDeathCount", "purchasedBundleMask",
        "lastBundleStartShownTicks", "ratingSubmitted", "lastRatingPromptTicks"};
    // Comparing whole vectors pins both count and order: a key that is added, renamed or moved
    // fails here, and so would a JSON type that sorted its keys, since "activeQuestIndex" would
    // then come first.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j["equipedWeapon"].dump(), R"({"Type":0,"Rarity":0,"ID":0,"totalAmount":0})");
    EXPECT_EQ(j["playerHP"].dump(), "50.0");
}

TEST(PlayerDataRecord, RoundTripOfEveryFieldKeepsTicksExact) {
    PlayerData d;
    d.playerHP = 33.3f;
    d.playerGold = 1234;
    d.activeQuestIndex = 17;
    d.questisActive = true;
    d.equipedArmor = {ItemType::Armor, ItemRarity::Epic, 12, 1};
    d.inventoryContainer.push_back(std::make_unique<playerItem>(playerItem{ItemType::Potion, ItemRarity::Rare, 3, 5}));
    d.skills_Container.push_back(std::make_unique<playerSkill>(Skill_Type::Luck, 4));
    d.autoHeal = AutoPotionStatus::Active;
    // Too large for a double to hold exactly: at this size doubles lie 128 apart, so a tick count
    // that passed through floating point would come back changed.
    d.LastModifiedTicks = 639012345678901234;
    d.CollectedTalvorGames = {2, 5};
    d.dailyRewardCycleStart = "2026-12-20";
    d.dailyRewardGenerated.push_back(std::make_unique<GeneratedDailyReward>(GeneratedDailyReward{2, 7, 3}));
    d.lastBundleStartShownTicks = 639000000000000001;
    d.lastRatingPromptTicks = 638999999999999999;
    PlayerData back;
    RecordFromJson(RecordToJson(d, true), back);
    // Writing both records out again compares the fields without naming them. A field lost on
    // reading shows up when its value differs from the default, such as gold 1234.
    EXPECT_EQ(RecordToJson(back, false), RecordToJson(d, false));
    EXPECT_EQ(back.LastModifiedTicks, 639012345678901234);
    EXPECT_EQ(back.LastModified().ticks, 639012345678901234) << "a loaded record reports its stored time";
}

TEST(PlayerDataRecord, OldRecordWithoutLaterKeysGetsNewGameDefaults) {
    PlayerData back;
    RecordFromJson(R"({"playerGold": 99, "activeQuestIndex": 3, "tutorialIndex": 8, "LastModifiedTicks": 0,
                       "playerHP": 40})",
                   back);
    EXPECT_EQ(back.playerGold, 99);
    // Gems and stamina are absent from the text, so they show the constructor's values, 20 and 75.
    EXPECT_EQ(back.playerGem, 20);
    EXPECT_EQ(back.playerStamina, 75.f);
    EXPECT_TRUE(back.dailyRewardGenerated.empty());
    EXPECT_EQ(back.equipedCrossbow.totalAmount, 0);
    EXPECT_EQ(back.LastModified().ticks, 0) << "stored ticks 0 report the zero date-time";
}

TEST(PlayerDataRecord, NewRecordCarriesItsCreationTime) {
    // The time must be fixed before the record is built, because the constructor stores it.
    WallClock::SetUtcNow(*DateTime::FromParts(2026, 12, 26, 10, 0, 0, DateTimeKind::Utc));
    PlayerData d;
    EXPECT_EQ(d.LastModifiedTicks, DateTime::FromParts(2026, 12, 26, 10, 0, 0)->ticks);
    EXPECT_EQ(d.LastModified().ticks, d.LastModifiedTicks);
    WallClock::UseSystemClock();
}

TEST(PlayerDataRecord, UnrepresentableStoredValuesAreMendedWithWarnings) {
    PlayerData d;
    RecordFromJson(R"({"autoHeal": 7, "equipedWeapon": {"Type": 42, "ID": 3, "totalAmount": 1},
                       "LastModifiedTicks": -5, "lastRatingPromptTicks": 9223372036854775807,
                       "dailyRewardCycleStart": "someday", "playerGold": -40,
                       "inventoryContainer": [{"Type": 2, "Rarity": 9, "ID": 999, "totalAmount": 1}]})",
                   d);
    // Starts after the load, so the count below covers just the messages of MendUnrepresentable.
    LogCapture log;
    d.MendUnrepresentable();
    EXPECT_EQ(d.autoHeal, AutoPotionStatus::Locked);
    EXPECT_EQ(d.equipedWeapon.Type, ItemType::Weapon);
    EXPECT_EQ(d.equipedWeapon.ID, 3);
    EXPECT_EQ(d.LastModifiedTicks, 0);
    EXPECT_EQ(d.lastRatingPromptTicks, 0);
    EXPECT_TRUE(d.dailyRewardCycleStart.empty());
    EXPECT_EQ(d.inventoryContainer[0]->Rarity, ItemRarity::Normal);
    EXPECT_EQ(d.inventoryContainer[0]->ID, 999) << "ids are checked where they are used, never dropped";
    EXPECT_EQ(d.playerGold, -40) << "representable values stay as stored";
    // One warning per mended value: autoHeal 7, Type 42, the two tick counts, the text "someday"
    // and Rarity 9. Gold -40 and ID 999 add none.
    EXPECT_EQ(log.lines().size(), 6u);
    for (auto& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Warning);
}
