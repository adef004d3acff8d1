#pragma once
// One skill definition, on the packed resource "Skills/<Skill_Type name>".
#include "Scripts/items/Skill_Type.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Skill : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Skill";

    Skill_Type skill_Type = Skill_Type::HealthBonus;
    float value = 0;        // effect per level
    int skill_level = 0;    // current level, written at run time
    int maximum_level = 0;

    static void Describe(engine::TypeTable<Skill>& t) {
        t.Field("skill_Type", &Skill::skill_Type)
            .Field("value", &Skill::value)
            .Field("skill_level", &Skill::skill_level)
            .Field("maximum_level", &Skill::maximum_level);
    }
};
