#pragma once
// The skill panel. What the HUD calls so far; the panel follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Xp_Panel : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Xp_Panel";

    virtual void GenerateSkillPanel() {}
    virtual void ResetSkills() {}

    static void Describe(engine::TypeTable<Xp_Panel>& t) {
        t.Message("GenerateSkillPanel", &Xp_Panel::GenerateSkillPanel).Message("ResetSkills", &Xp_Panel::ResetSkills);
    }
};
