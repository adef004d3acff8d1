#pragma once
// How a perspective camera's vertical field of view (degrees), a distance and the visible height there
// relate. A zero tangent or distance gives infinity or NaN.
namespace zorv {

class CameraExtension {
public:
    // tan of half the main camera's field of view; no main camera is the null-reference error.
    static float GetCurrentTangent();
    static float GetCurrentTangent(float fieldOfView);
    static float GetFrustumHeight(float distance, float fieldOfView);
    static float GetFrustumHeightWithTangent(float distance, float tangent);
    static float GetDistanceFromFrustumHeight(float frustumHeight, float fieldOfView);
    static float GetDistanceFromFrustumHeightWithTangent(float frustumHeight, float tangent);
    // Degrees.
    static float GetFieldOfView(float distance, float frustumHeight);
    static float GetFrustumWidthFromHeight(float frustumHeight, float aspect);
};

}  // namespace zorv
