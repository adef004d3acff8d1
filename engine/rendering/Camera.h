#pragma once
// Cameras: projection, conversions between world, viewport and screen points, and the render-pass hooks.
//
// Conventions: viewport points run 0..1 from the bottom-left corner with z = depth in world units along the
// camera's forward axis; a point behind the camera has z < 0 (its x and y come out mirrored, as the
// projective divide gives them). Screen points are viewport points times the camera's pixel rectangle.
// Camera space looks down -z (the view matrix flips the engine's +z forward), so the projection matrices
// are the usual clip-space ones from Matrix4x4::Perspective / Ortho.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

// Which kind of view renders through the camera; headless runs only ever have game cameras, but hooks
// written for the real thing ask.
enum class CameraType { Game = 1, SceneView = 2, Preview = 4, Reflection = 16 };
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
inline EnumNameList EnumNames(CameraClearFlags) {
    static constexpr EnumName names[] = {
        {"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing}};
    return names;
}

// A half-line from a camera through a screen point; direction is unit length.
struct CameraRay {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    static constexpr const char* TypeName = "Camera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height
    float depth = 0;             // lower renders first
    LayerMask cullingMask{-1};   // also limits which renderers this camera makes visible
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    Rect rect{0, 0, 1, 1};  // viewport rectangle on the screen
    Ref<RenderTexture> targetTexture;
    CameraType cameraType = CameraType::Game;

    static void Describe(TypeTable<Camera>& t);

    // First active and enabled camera tagged "MainCamera", in waking order; none when there is no such camera.
    static Camera* main();
    // Active and enabled cameras, in waking order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();
    // Raised in the render pass around each rendering camera, and around Render().
    static Event<Camera&>& beginRendering();
    static Event<Camera&>& endRendering();

    // Width over height: the pixel rectangle's unless set; a rectangle with no height gives 1.
    float aspect() const;
    void setAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_.reset(); }

    // The target texture's size, else the viewport rectangle of the screen (rounded to whole pixels).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // The projection in force: a set one, else the default from fov/size, aspect, near and far.
    Matrix4x4 projectionMatrix() const;
    void setProjectionMatrix(const Matrix4x4& m) { projectionOverride_ = m; }
    void ResetProjectionMatrix() { projectionOverride_.reset(); }
    bool hasCustomProjection() const { return projectionOverride_.has_value(); }
    Matrix4x4 defaultProjectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    CameraRay ScreenPointToRay(const Vector3& screen) const;
    CameraRay ViewportPointToRay(const Vector3& viewport) const;

    // Whether a world box lies at least partly inside the view volume (layers are not looked at).
    bool InFrustum(const Bounds& worldBounds) const;
    bool Sees(int layer) const { return cullingMask.Contains(layer); }

    // Renders once now, outside the pass: the begin/end hooks run and the count goes up.
    void Render();
    int renderCount() const { return renderCount_; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    // Viewport point (x, y in 0..1) at a given depth along forward, through the inverse projection.
    Vector3 Unproject(float vx, float vy, float depth) const;
    std::optional<float> aspectOverride_;
    std::optional<Matrix4x4> projectionOverride_;
    int renderCount_ = 0;
};

}  // namespace engine
