#pragma once
// A chest in a level. Its data so far; the loot it gives follows with the chest panel.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Chest : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Chest";

    engine::Ref<engine::SceneObject> Canvas;
    bool opened = false;  // counted for an open-the-chest quest

    // Virtual: the trigger area opens it through this, and a stand-in chest can take the call.
    virtual void GenerateChestItems() {}

    static void Describe(engine::TypeTable<Chest>& t) {
        t.Field("Canvas", &Chest::Canvas).Field("opened", &Chest::opened).Message("GenerateChestItems", &Chest::GenerateChestItems);
    }
};
