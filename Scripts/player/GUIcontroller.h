#pragma once
// The in-level HUD coordinator on "Canvas". What the options panel and the hero use so far; the HUD
// follows.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIRect.h"

class GUIcontroller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "GUIcontroller";

    engine::Ref<engine::RectTransform> Experience_Circle;  // XP circle, filled by the hero
    engine::Ref<engine::RectTransform> SkillPoint_Rays;
    std::vector<engine::Ref<engine::RectTransform>> InventoryHideButtons;
    float circle_fill_value = 0;   // attack charge while the button is held
    bool calculate_fill_value = false;
    float attackstrenght = 0;      // charge at the last release
    bool isCrossbowMode = false;
    bool inventoryOpened = false;
    bool shopOpened = false;
    bool cinemaMode = false;

    static void Describe(engine::TypeTable<GUIcontroller>& t) {
        t.Field("Experience_Circle", &GUIcontroller::Experience_Circle)
            .Field("SkillPoint_Rays", &GUIcontroller::SkillPoint_Rays)
            .Field("InventoryHideButtons", &GUIcontroller::InventoryHideButtons)
            .Field("isCrossbowMode", &GUIcontroller::isCrossbowMode)
            .Message("SkillPointRaysOn", &GUIcontroller::SkillPointRaysOn)
            .Message("SkillPointRaysOff", &GUIcontroller::SkillPointRaysOff);
    }

    // Redraws the level-name label in the selected locale.
    void SetLevelName() {}
    void SkillPointRaysOn() {}
    void SkillPointRaysOff() {}
    void UpdateCrossbowAmmoCounter() {}
    void ChangeAttackButton(bool isAttacking) { (void)isAttacking; }
    void RedrawChestKey() {}
    // Opens the smith's shop from the world.
    void ShopButtonOn() {}
};
