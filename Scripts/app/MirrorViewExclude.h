#pragma once
// Marks a camera that always renders unmirrored (overlays that must keep their own handedness).
#include "engine/core/Behaviour.h"

class MirrorViewExclude : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MirrorViewExclude";
    static void Describe(engine::TypeTable<MirrorViewExclude>&) {}
};
