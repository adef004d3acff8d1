/*
 * Casts a ray every frame from RayHeight above the object, and on a hit draws a green line to the
 * point and logs the name of what was met.
 */
#include "Scripts/app/DeveloperTools/layerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/RenderSettings.h"

void layerMask::Update() {
    engine::Vector3 origin = transform().position() + engine::Vector3::up() * RayHeight;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, transform().forward(), hit, engine::math::Infinity, myLayerMask.value))
        return;
    engine::DebugDraw::Line(origin, hit.point, engine::Color::green());
    engine::Transform* t = hit.transform();
    // A hit without a transform is logged with an empty name.
    engine::Log::Info("Did Hit " + (t ? t->sceneObject().name() : std::string()));
}
