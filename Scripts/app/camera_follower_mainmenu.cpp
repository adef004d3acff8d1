/*
 * Places the menu camera once, in Awake, at a depth derived from the screen aspect, after the
 * saved graphics quality is applied.
 */
#include "Scripts/app/camera_follower_mainmenu.h"

#include "Scripts/app/GraphicsQuality.h"
#include "engine/core/Application.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderSettings.h"

float camera_follower_mainmenu::DistanceForAspect(float aspect) {
    // At 4:3 the divisor is 1.333 * 9 / 16 = 0.75, giving -13 / 0.75 = -17.33 and a fog end of
    // 77.33. A zero or negative aspect falls through to the base distance, which avoids dividing
    // by zero.
    if (aspect <= WideAspect && aspect > 0) return BaseDistance / (aspect * 9.f / 16.f);
    return BaseDistance;
}

void camera_follower_mainmenu::Awake() {
    GraphicsQuality::ApplyFromSave();
    engine::Application::setScreenNeverSleeps(true);
    engine::Camera* camera = engine::Camera::main();
    Z_distance = DistanceForAspect(camera ? camera->aspect() : 16.f / 9.f);
    engine::RenderSettings::setFogEndDistance(FogReach - Z_distance);
    engine::Vector3 p = transform().position();
    transform().setPosition(engine::Vector3(p.x, p.y, Z_distance));
}
