/*
 * Keeps the time stamp of a progress record consistent and repairs values that arrived broken from
 * storage. The stored tick count is the single source for the save time, and a cached DateTime
 * follows it whenever the two differ. MendUnrepresentable belongs between reading a record and
 * using it, and Describe ties each stored name to its member.
 */
#include "Scripts/app/PlayerData.h"

#include "engine/core/Log.h"

// Goes through the setter so that ticks and cache agree from the start; loading a record later
// replaces the ticks alone.
PlayerData::PlayerData() { LastModified(engine::DateTime::UtcNow()); }

engine::DateTime PlayerData::LastModified() const {
    // A loader writes LastModifiedTicks directly, past the setter, so the cache is compared on
    // every call. This const method may therefore write to the mutable cache.
    if (_lastModified.ticks != LastModifiedTicks) {
        // Zero, negative and out-of-calendar ticks all read as tick 0 in UTC; -5, for instance,
        // gives 0 while the stored field itself stays -5.
        _lastModified = LastModifiedTicks > 0 && engine::DateTime::IsValidTicks(LastModifiedTicks)
                            ? engine::DateTime{LastModifiedTicks, engine::DateTimeKind::Utc}
                            : engine::DateTime{0, engine::DateTimeKind::Utc};
    }
    return _lastModified;
}

void PlayerData::LastModified(const engine::DateTime& when) {
    // Converted before the ticks are taken, since ticks carry no time zone: 14:00 local time at
    // UTC+2 is stored as 12:00.
    _lastModified = when.ToUniversalTime();
    LastModifiedTicks = _lastModified.ticks;
}

namespace {
// Expects enum values that run from 0 to count - 1 without gaps. With a count of 3, a stored 7 is
// logged and replaced by the fallback, while 2 is kept.
template <class E>
void MendEnum(E& value, int count, E fallback, const std::string& field) {
    int v = static_cast<int>(value);
    if (v >= 0 && v < count) return;
    engine::Log::Warning("Stored progress: " + field + " holds " + std::to_string(v) + ", which is not a known value; using " +
                         std::to_string(static_cast<int>(fallback)));
    value = fallback;
}
// Falls back to 0, which is also the initial value of the tick fields in the class.
void MendTicks(int64_t& ticks, const std::string& field) {
    if (engine::DateTime::IsValidTicks(ticks)) return;
    engine::Log::Warning("Stored progress: " + field + " holds " + std::to_string(ticks) + ", outside the calendar; using 0");
    ticks = 0;
}
// The field argument is a path that is extended for the log, so a warning can name
// "inventoryContainer[2].Type".
void MendItem(playerItem& item, const std::string& field) {
    MendEnum(item.Type, ItemTypeCount, ItemType::Weapon, field + ".Type");
    MendEnum(item.Rarity, ItemRarityCount, ItemRarity::Normal, field + ".Rarity");
}
}  // namespace

// Works in place and logs each replacement. A second run changes nothing, because the replacements
// are themselves valid.
void PlayerData::MendUnrepresentable() {
    MendItem(equipedWeapon, "equipedWeapon");
    MendItem(equipedArmor, "equipedArmor");
    MendItem(equipedHelmet, "equipedHelmet");
    MendItem(equipedCrossbow, "equipedCrossbow");
    // List entries are pointers and may be null; such entries are skipped but not removed, so the
    // logged index matches the stored position. The equipped items above are held by value and
    // need no such test.
    for (size_t i = 0; i < inventoryContainer.size(); ++i)
        if (inventoryContainer[i]) MendItem(*inventoryContainer[i], "inventoryContainer[" + std::to_string(i) + "]");
    for (size_t i = 0; i < skills_Container.size(); ++i)
        if (skills_Container[i])
            MendEnum(skills_Container[i]->skill_Type, Skill_TypeCount, Skill_Type::HealthBonus,
                     "skills_Container[" + std::to_string(i) + "].skill_Type");
    // Locked as the fallback means that a damaged value never hands out an unlock that was not
    // bought.
    MendEnum(autoHeal, AutoPotionStatusCount, AutoPotionStatus::Locked, "autoHeal");
    MendEnum(autoStamina, AutoPotionStatusCount, AutoPotionStatus::Locked, "autoStamina");
    // After a reset to 0, LastModified notices the difference from its cache and reports tick 0
    // too.
    MendTicks(LastModifiedTicks, "LastModifiedTicks");
    MendTicks(lastBundleStartShownTicks, "lastBundleStartShownTicks");
    MendTicks(lastRatingPromptTicks, "lastRatingPromptTicks");
    // An empty string is valid and means that no cycle has begun, so only non-empty text is
    // parsed.
    if (!dailyRewardCycleStart.empty() && !engine::DateTime::ParseDate(dailyRewardCycleStart)) {
        engine::Log::Warning("Stored progress: dailyRewardCycleStart \"" + dailyRewardCycleStart +
                             "\" is not a date; starting without a cycle");
        // Cleared only after the warning has quoted the rejected text.
        dailyRewardCycleStart.clear();
    }
}

// Follows the declaration order of the class, which fixes the order of the stored keys, so a new
// field belongs at the same place in both. _lastModified is left out because it can be rebuilt
// from LastModifiedTicks.
void PlayerData::Describe(engine::TypeTable<PlayerData>& t) {
    t.Field("playerHP", &PlayerData::playerHP)
        .Field("levelstartHP", &PlayerData::levelstartHP)
        .Field("playerStamina", &PlayerData::playerStamina)
        .Field("playerGold", &PlayerData::playerGold)
        .Field("playerGem", &PlayerData::playerGem)
        .Field("playerXP", &PlayerData::playerXP)
        .Field("playerSkillLevel", &PlayerData::playerSkillLevel)
        .Field("playerSkillPoint", &PlayerData::playerSkillPoint)
        .Field("giveKeyCounter", &PlayerData::giveKeyCounter)
        .Field("vuvadudedlevel", &PlayerData::vuvadudedlevel)
        .Field("vuvadudedtimer", &PlayerData::vuvadudedtimer)
        .Field("activeQuestIndex", &PlayerData::activeQuestIndex)
        .Field("questobjectCounter", &PlayerData::questobjectCounter)
        .Field("questisActive", &PlayerData::questisActive)
        .Field("gameCompleted", &PlayerData::gameCompleted)
        .Field("spiderLevel", &PlayerData::spiderLevel)
        .Field("goblinLevel", &PlayerData::goblinLevel)
        .Field("dwarvenroomsLevel", &PlayerData::dwarvenroomsLevel)
        .Field("workshopsLevel", &PlayerData::workshopsLevel)
        .Field("watercaveLevel", &PlayerData::watercaveLevel)
        .Field("questRestartOnThisLevel", &PlayerData::questRestartOnThisLevel)
        .Field("equipedWeapon", &PlayerData::equipedWeapon)
        .Field("equipedArmor", &PlayerData::equipedArmor)
        .Field("equipedHelmet", &PlayerData::equipedHelmet)
        .Field("equipedCrossbow", &PlayerData::equipedCrossbow)
        .Field("activeWeaponType", &PlayerData::activeWeaponType)
        .Field("inventoryContainer", &PlayerData::inventoryContainer)
        .Field("skills_Container", &PlayerData::skills_Container)
        .Field("tutorialIndex", &PlayerData::tutorialIndex)
        .Field("teleportTutorialIndex", &PlayerData::teleportTutorialIndex)
        .Field("specialAttackTutorialIndex", &PlayerData::specialAttackTutorialIndex)
        .Field("audioVolume", &PlayerData::audioVolume)
        .Field("musicVolume", &PlayerData::musicVolume)
        .Field("autoHeal", &PlayerData::autoHeal)
        .Field("autoStamina", &PlayerData::autoStamina)
        .Field("LastModifiedTicks", &PlayerData::LastModifiedTicks)
        .Field("CollectedTalvorGames", &PlayerData::CollectedTalvorGames)
        .Field("dailyRewardCycleStart", &PlayerData::dailyRewardCycleStart)
        .Field("dailyRewardClaimedMask", &PlayerData::dailyRewardClaimedMask)
        .Field("dailyRewardGenerated", &PlayerData::dailyRewardGenerated)
        .Field("totalDeathCount", &PlayerData::totalDeathCount)
        .Field("purchasedBundleMask", &PlayerData::purchasedBundleMask)
        .Field("lastBundleStartShownTicks", &PlayerData::lastBundleStartShownTicks)
        .Field("ratingSubmitted", &PlayerData::ratingSubmitted)
        .Field("lastRatingPromptTicks", &PlayerData::lastRatingPromptTicks);
}
