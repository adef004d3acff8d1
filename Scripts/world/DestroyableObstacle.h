#pragma once
// A breakable wall. The hero keeps the ones in reach so far; the obstacle follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class DestroyableObstacle : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "DestroyableObstacle";
    static void Describe(engine::TypeTable<DestroyableObstacle>&) {}
};
