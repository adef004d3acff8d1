#pragma once
// The gameplay camera on the main camera of every level. What other classes set and call so far; the
// camera follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class CameraFollower : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "CameraFollower";

    bool boss = false;           // a boss is in close combat
    bool dialoque = false;       // a dialogue runs
    bool onDwarfSentry = false;  // the sentry is steered
    bool _iscinematic = false;   // a cutscene owns the camera

    void CameraShake(float strength) { (void)strength; }
    void FollowSentry() {}

    static void Describe(engine::TypeTable<CameraFollower>& t) {
        t.Field("boss", &CameraFollower::boss)
            .Field("dialoque", &CameraFollower::dialoque)
            .Field("onDwarfSentry", &CameraFollower::onDwarfSentry)
            .Field("_iscinematic", &CameraFollower::_iscinematic)
            .Message("CameraShake", &CameraFollower::CameraShake)
            .Message("FollowSentry", &CameraFollower::FollowSentry);
    }
};
