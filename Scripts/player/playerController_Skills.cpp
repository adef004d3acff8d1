// Experience, skill points and the skill effects.
#include "Scripts/player/playerController.h"

#include <algorithm>
#include <memory>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Skill.h"
#include "Scripts/items/playerSkill.h"
#include "Scripts/player/GUIcontroller.h"
#include "engine/loop/World.h"

namespace math = engine::math;

void playerController::AddXP(int xp) {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    pd->playerXP += xp;
    if (static_cast<float>(pd->playerXP) >= PlayerNextXPLevel) {
        if (SceneObject* fx = Level_Up_Effect.get()) {
            SceneObject* copy = engine::Instantiate(*fx, transform().position(), engine::Quaternion::identity());
            if (copy) engine::Destroy(copy, 3);
        }
        CalculateNextXPLevel();
        pd->playerXP = 0;  // what lies beyond the threshold is dropped
        pd->playerSkillPoint += 1;
        if (GUIcontroller* gui = guiController.get()) gui->SkillPointRaysOn();
    }
    DrawExperienceCircle();
}

void playerController::SkillstSetup() {
    for (const Ref<Skill>& ref : Skills_Container) {
        Skill* s = ref.get();
        if (!s) continue;
        float e = s->value * static_cast<float>(s->skill_level);
        switch (s->skill_Type) {
        case Skill_Type::HealthBonus:
            HealthBonus = e;
            playerHPMaximum = math::Round(e + 100);
            break;
        case Skill_Type::HealthRegeneration: HealthRegeneration = e; break;
        case Skill_Type::StaminaBonus: playerStaminaMaximum = math::Round(e + 100); break;
        case Skill_Type::StaminaRegeneration: StaminaRegeneration = math::Round(e); break;
        case Skill_Type::Luck: Luck = math::Round(e); break;
        case Skill_Type::ArmorBonus: ArmorBonus = e; break;
        case Skill_Type::DamageBonus:
            // Without a melee weapon the bonus keeps what it had.
            if (Equip* equip = GetComponent<Equip>(); equip && equip->equipedWeapon) DamageBonus = e;
            break;
        case Skill_Type::SecondaryAttack: break;
        }
    }
}

void playerController::SkillSave() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    std::vector<std::unique_ptr<playerSkill>> saved;
    saved.reserve(Skills_Container.size());
    for (size_t i = 0; i < Skills_Container.size(); ++i) {
        if (Skill* s = Skills_Container[i].get()) {
            saved.push_back(std::make_unique<playerSkill>(s->skill_Type, s->skill_level));
            continue;
        }
        // A definition that failed to load keeps the level the record had for it.
        auto type = static_cast<Skill_Type>(i);
        int level = 0;
        if (i < pd->skills_Container.size() && pd->skills_Container[i] && pd->skills_Container[i]->skill_Type == type)
            level = pd->skills_Container[i]->skillLevel;
        saved.push_back(std::make_unique<playerSkill>(type, level));
    }
    pd->skills_Container = std::move(saved);
}

// The saved skill levels into the skill definitions, matched by position. The record does not bound its
// list, so the copy stops at the shorter of the two.
void playerController::LoadSavedSkillLevels() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    size_t n = std::min(pd->skills_Container.size(), Skills_Container.size());
    for (size_t i = 0; i < n; ++i) {
        playerSkill* saved = pd->skills_Container[i].get();
        Skill* def = Skills_Container[i].get();
        if (!saved || !def) continue;
        if (def->skill_Type == saved->skill_Type) def->skill_level = saved->skillLevel;
    }
}

void playerController::CalculateNextXPLevel() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd) return;
    PlayerNextXPLevel = math::Pow(static_cast<float>((pd->playerSkillLevel + 3) * 50), 1.2f);
}
