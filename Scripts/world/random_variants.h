#pragma once
// Alternative versions of one piece of scenery: one of them, drawn on the first frame, stays on.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class random_variants : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "random_variants";
    std::vector<engine::Ref<engine::SceneObject>> Variants;

    void Start() override;

    static void Describe(engine::TypeTable<random_variants>& t) { t.Field("Variants", &random_variants::Variants); }
};
