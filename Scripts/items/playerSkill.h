/*
 * Pairs a skill type with its level and lists both by name in the type table.
 */
#pragma once
// One saved skill level.
#include "Scripts/items/Skill_Type.h"
#include "engine/core/Reflection.h"

class playerSkill {
public:
    Skill_Type skill_Type = Skill_Type::HealthBonus;
    int skillLevel = 0;

    // Declared because the two-argument constructor would otherwise suppress the default one.
    playerSkill() = default;
    playerSkill(Skill_Type type, int level) : skill_Type(type), skillLevel(level) {}

    static void Describe(engine::TypeTable<playerSkill>& t) {
        t.Field("skill_Type", &playerSkill::skill_Type).Field("skillLevel", &playerSkill::skillLevel);
    }
};
