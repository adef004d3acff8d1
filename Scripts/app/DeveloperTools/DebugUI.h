#pragma once
// Editor-only helper objects: gone as soon as the scene runs.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class DebugUI : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "DebugUI";
    static void Describe(engine::TypeTable<DebugUI>&) {}

protected:
    void Awake() override;
};
