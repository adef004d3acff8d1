#pragma once
// Marks a UI element without text that must still read unmirrored (logos, arrows with a meaning).
#include "engine/core/Behaviour.h"

class MirrorUIKeep : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MirrorUIKeep";
    static void Describe(engine::TypeTable<MirrorUIKeep>&) {}
};
