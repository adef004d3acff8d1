#pragma once
// A breakable container the hero kicks open. What the hero calls so far; the container follows with
// the items.
#include "Scripts/items/Item.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class hidden_item : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "hidden_item";

    engine::Ref<Item> _item;  // the special item thrown out when it breaks

    // Breaks the container once.
    void KickBreak() {}

    static void Describe(engine::TypeTable<hidden_item>& t) { t.Field("_item", &hidden_item::_item); }
};
