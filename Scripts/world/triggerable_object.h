#pragma once
// A trigger area the hero uses a tool at (chest, end gate, valve). What the hero calls so far; the trigger
// areas follow.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class triggerable_object : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "triggerable_object";

    bool isTriggered = false;  // the hero stands in the area

    // The hero used his tool here.
    void Activated() {}

    static void Describe(engine::TypeTable<triggerable_object>& t) {
        t.Field("isTriggered", &triggerable_object::isTriggered).Message("Activated", &triggerable_object::Activated);
    }
};
