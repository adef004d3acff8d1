/*
 * Solves one relation, height = 2 * distance * tan(field of view / 2), for whichever quantity is
 * missing. Functions given a field of view get their tangent from GetCurrentTangent, while the
 * WithTangent forms take a ready one, so a caller working at one angle can compute it once and
 * reuse it.
 */
#include "packages/core/CameraExtension.h"

#include <cmath>

#include "engine/rendering/Camera.h"
#include "packages/core/Errors.h"

namespace zorv {

namespace {
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;
}  // namespace

float CameraExtension::GetCurrentTangent() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) throw NullReferenceException("There is no main camera.");
    return GetCurrentTangent(camera->fieldOfView);
}

float CameraExtension::GetCurrentTangent(float fieldOfView) { return std::tan(fieldOfView * 0.5f * kDeg2Rad); }

float CameraExtension::GetFrustumHeight(float distance, float fieldOfView) {
    return 2.0f * distance * GetCurrentTangent(fieldOfView);
}

float CameraExtension::GetFrustumHeightWithTangent(float distance, float tangent) { return 2.0f * distance * tangent; }

float CameraExtension::GetDistanceFromFrustumHeight(float frustumHeight, float fieldOfView) {
    return frustumHeight * 0.5f / GetCurrentTangent(fieldOfView);
}

float CameraExtension::GetDistanceFromFrustumHeightWithTangent(float frustumHeight, float tangent) {
    return frustumHeight * 0.5f / tangent;
}

// The relation inverted: half the height over the distance is the tangent of the half angle.
// Height 2 at distance 1 gives atan(1), 45 degrees, doubled to 90.
float CameraExtension::GetFieldOfView(float distance, float frustumHeight) {
    return 2.0f * std::atan(frustumHeight * 0.5f / distance) * kRad2Deg;
}

float CameraExtension::GetFrustumWidthFromHeight(float frustumHeight, float aspect) { return frustumHeight * aspect; }

}  // namespace zorv
