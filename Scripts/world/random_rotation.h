#pragma once
// Scenery that stands at a random quarter-turn about the vertical, whatever it was placed at.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class random_rotation : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "random_rotation";
    static constexpr float Angles[4] = {0, 90, 180, 270};

    void Start() override;

    static void Describe(engine::TypeTable<random_rotation>&) {}
};
