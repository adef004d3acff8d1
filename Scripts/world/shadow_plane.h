#pragma once
// The blob shadow under an enemy. What a dying enemy calls so far; the shadows follow.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class shadow_plane : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "shadow_plane";
    void DissolveShadow() {}
    static void Describe(engine::TypeTable<shadow_plane>& t) { t.Message("DissolveShadow", &shadow_plane::DissolveShadow); }
};
