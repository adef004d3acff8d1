#pragma once
// A quest marker. What the HUD calls so far; the markers follow with the quests.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Exclamation : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Exclamation";

    // Shows or hides the marker for the active quest.
    virtual void Recalculate() {}

    static void Describe(engine::TypeTable<Exclamation>& t) { t.Message("Recalculate", &Exclamation::Recalculate); }
};
