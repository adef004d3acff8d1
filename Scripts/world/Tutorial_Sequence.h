#pragma once
// The tutorial's steps. What the hero reads and reports so far; the tutorial follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Tutorial_Sequence : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Tutorial_Sequence";

    bool isAttackClosed = false;
    bool isDefendClosed = false;
    bool isHealed = false;
    bool isMainMenu = false;  // the quest panel reads it
    bool isInventoryOpened = false;
    bool isInventoryClosed = false;

    void AttackTutorialFinished() {}
    void DefendTutorialFinished() {}
    void SpecialAttackTutorialFinished() {}
    // The HUD's menus report these steps.
    virtual void InventoryTutorialFinished() {}
    virtual void InventoryCloseFinished() {}
    virtual void TeleportUsing() {}
    // The hero walked out of the teleport menu's activator area.
    virtual void TeleportTutorialStart() {}

    static void Describe(engine::TypeTable<Tutorial_Sequence>& t) {
        t.Field("isAttackClosed", &Tutorial_Sequence::isAttackClosed)
            .Field("isDefendClosed", &Tutorial_Sequence::isDefendClosed)
            .Field("isHealed", &Tutorial_Sequence::isHealed)
            .Field("isMainMenu", &Tutorial_Sequence::isMainMenu)
            .Field("isInventoryOpened", &Tutorial_Sequence::isInventoryOpened)
            .Field("isInventoryClosed", &Tutorial_Sequence::isInventoryClosed);
    }
};
