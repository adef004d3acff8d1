#pragma once
#include <string>

enum class Skill_Type {
    HealthBonus = 0,
    HealthRegeneration = 1,
    StaminaBonus = 2,
    StaminaRegeneration = 3,
    Luck = 4,
    ArmorBonus = 5,
    DamageBonus = 6,
    SecondaryAttack = 7
};

constexpr int Skill_TypeCount = 8;

// The value's name, which is also its skill definition's resource name under "Skills/".
inline const char* Skill_TypeName(Skill_Type t) {
    static const char* names[] = {"HealthBonus", "HealthRegeneration", "StaminaBonus", "StaminaRegeneration",
                                  "Luck",        "ArmorBonus",         "DamageBonus",  "SecondaryAttack"};
    int i = static_cast<int>(t);
    return i >= 0 && i < Skill_TypeCount ? names[i] : "";
}
