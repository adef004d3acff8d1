#pragma once
// A stand-alone camera helper: switches off the renderer of everything its forward ray meets, for good.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"

class CameraCollider : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "CameraCollider";

    // ---- fields, in declaration order ----
    engine::Ref<engine::Camera> cam;
    float distance = 0;                     // the ray length, camera to hero in the x-y plane
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> pillarObject;  // set in the scene, not used

    static void Describe(engine::TypeTable<CameraCollider>& t) {
        t.Field("cam", &CameraCollider::cam)
            .Field("distance", &CameraCollider::distance)
            .Field("Player", &CameraCollider::Player)
            .Field("pillarObject", &CameraCollider::pillarObject);
    }

    void Start() override;
    void Update() override;

private:
    std::vector<engine::RaycastHit> hits_;  // reused every frame
};
