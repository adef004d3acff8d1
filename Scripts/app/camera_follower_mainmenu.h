#pragma once
// The main menu's camera: narrower screens see the map from farther away, and the fog recedes with it.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class camera_follower_mainmenu : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "camera_follower_mainmenu";
    static constexpr float BaseDistance = -13.f;
    static constexpr float WideAspect = 1.78f;
    static constexpr float FogReach = 60.f;

    float Z_distance = 0;

    // The depth for a screen aspect (width / height).
    static float DistanceForAspect(float aspect);

    static void Describe(engine::TypeTable<camera_follower_mainmenu>& t) {
        t.Field("Z_distance", &camera_follower_mainmenu::Z_distance);
    }

protected:
    void Awake() override;
};
