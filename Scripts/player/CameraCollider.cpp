/*
 * Measures the camera-to-hero gap once in Start and then, in each frame, casts a ray of that
 * length forward and disables the renderer on the objects it meets.
 */
#include "Scripts/player/CameraCollider.h"

#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Rendering.h"

void CameraCollider::Start() {
    cam = GetComponent<engine::Camera>();
    if (engine::SceneObject* player = Player.get()) {
        const engine::Vector3 a = transform().position();
        const engine::Vector3 b = player->transform().position();
        // Depth is left out: a camera at (0, 3, -15) and a hero at (4, 0, 0) give 5.
        distance = engine::Vector2::Distance(engine::Vector2(a.x, a.y), engine::Vector2(b.x, b.y));
    }
}

void CameraCollider::Update() {
    hits_.clear();
    engine::Physics::world().RaycastAll(transform().position(), transform().forward(), distance,
                                        engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::UseGlobal, hits_);
    for (const engine::RaycastHit& hit : hits_)
        if (engine::Renderer* r = hit.collider->sceneObject().GetComponent<engine::Renderer>()) r->setEnabled(false);
}
