#pragma once
// Shows what a forward ray from just above the object meets on the chosen layers.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class layerMask : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "layerMask";
    static constexpr float RayHeight = 0.8f;
    engine::LayerMask myLayerMask;

    static void Describe(engine::TypeTable<layerMask>& t) { t.Field("myLayerMask", &layerMask::myLayerMask); }

protected:
    void Update() override;
};
