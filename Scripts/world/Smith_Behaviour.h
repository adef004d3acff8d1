#pragma once
// The smith's work loop. What the quests call so far; the smith follows with the NPCs.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Smith_Behaviour : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Smith_Behaviour";

    // Shows the story goods on his table for the active quest.
    virtual void ActivateShopTableAssets() {}

    static void Describe(engine::TypeTable<Smith_Behaviour>&) {}
};
