/*
 * Keeps the list of cameras and converts points between world, viewport and screen space. Cameras
 * enter the render system's list in Awake and leave it in OnDestroy; main() and allCameras()
 * search that list. The conversions share projectionMatrix() and pixelRect(), so a set projection,
 * a set aspect or a target texture affects them consistently. In viewport and screen points z is
 * the distance along the camera's forward axis in world units, not a depth buffer value. Render
 * draws nothing: it raises the begin and end hooks and counts the call.
 */
#include "engine/rendering/Camera.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/RenderSystem.h"

namespace engine {
namespace {
// Keeps the divide finite for points on the camera plane; the sign says which side they count on.
float SafeW(float w) {
    constexpr float kTiny = 1e-7f;
    if (w >= 0 && w < kTiny) return kTiny;
    if (w < 0 && w > -kTiny) return -kTiny;
    return w;
}

// Catches whatever a hook throws, so a failing begin hook doesn't keep Render from counting the
// call and raising the end hook.
void RaiseGuarded(const Event<Camera&>& e, Camera& cam, const char* what) {
    try {
        e.Raise(cam);
    } catch (const std::exception& ex) {
        Log::Exception(std::string(what) + ": " + ex.what(), detail::DemangledName(typeid(ex)));
    } catch (...) {
        Log::Exception(std::string(what) + ": unknown error", "Exception");
    }
}
}  // namespace

void Camera::Describe(TypeTable<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("targetTexture", &Camera::targetTexture);
}

// ---------------- the camera list ----------------
void Camera::Awake() { CurrentRenderSystem()->cameras.push_back(this); }

void Camera::OnDestroy() {
    // The render system may be absent at this point, and then there is no list to leave.
    // References that have gone empty are removed in the same sweep.
    if (RenderSystem* rs = CurrentRenderSystem(false)) {
        auto& list = rs->cameras;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Camera>& r) { return !r || r.get() == this; }),
                   list.end());
    }
}

// The first match in list order wins, which is the order the cameras woke in; depth plays no part.
// The result is null when no active, enabled camera has the tag.
Camera* Camera::main() {
    RenderSystem* rs = CurrentRenderSystem();
    if (!rs) return nullptr;
    for (auto& r : rs->cameras) {
        Camera* c = r.get();
        if (c && c->isActiveAndEnabled() && c->sceneObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    RenderSystem* rs = CurrentRenderSystem();
    if (!rs) return out;
    for (auto& r : rs->cameras)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

Event<Camera&>& Camera::beginRendering() { return CurrentRenderState().beginCamera; }
Event<Camera&>& Camera::endRendering() { return CurrentRenderState().endCamera; }

void Camera::Render() {
    RenderState& st = CurrentRenderState();
    RaiseGuarded(st.beginCamera, *this, "Camera begin-render hook");
    ++renderCount_;
    RaiseGuarded(st.endCamera, *this, "Camera end-render hook");
}

// ---------------- sizes and matrices ----------------
Rect Camera::pixelRect() const {
    // With a target texture the picture covers the whole texture, and rect is not applied.
    if (RenderTexture* t = targetTexture.get())
        return Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()));
    const ScreenState& s = CurrentRenderState().screen;
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The viewport rectangle is clipped to the screen, like the picture it stands for.
    float x0 = math::Clamp01(rect.xMin()), x1 = math::Clamp01(rect.xMax());
    float y0 = math::Clamp01(rect.yMin()), y1 = math::Clamp01(rect.yMax());
    // The edges are rounded, not the sizes, so neighbouring viewports meet without a gap or
    // overlap. On a screen 101 wide, a camera ending at 0.5 and one starting at 0.5 round the same
    // 50.5, and their widths add up to 101.
    float px = math::Round(x0 * w), py = math::Round(y0 * h);
    return Rect(px, py, math::Max(0.f, math::Round(x1 * w) - px), math::Max(0.f, math::Round(y1 * h) - py));
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

// A set aspect wins over the pixel size. A rectangle without height gives 1 instead of a division
// by zero.
float Camera::aspect() const {
    if (aspectOverride_) return *aspectOverride_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::defaultProjectionMatrix() const {
    float a = aspect();
    // Written as a negation so that NaN is caught too, along with zero and negative values.
    if (!(a > 0) || !std::isfinite(a)) a = 1;  // a set aspect of 0 must not break the view
    if (orthographic) {
        // orthographicSize is half the visible height: a size of 5 with an aspect of 2 shows x
        // from -10 to 10 and y from -5 to 5.
        float h = orthographicSize;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::projectionMatrix() const { return projectionOverride_ ? *projectionOverride_ : defaultProjectionMatrix(); }

// The object's scale is left out on purpose of the matrix, since only position and rotation define
// the view. The z flip makes the camera look along negative z, as the projection expects: a point
// 10 units ahead gets z = -10.
Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 toLocal = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
    return Matrix4x4::Scale({1, 1, -1}) * toLocal;
}

// The exact inverse of worldToCameraMatrix: the flip undoes itself, so the two factors only swap
// places.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()) * Matrix4x4::Scale({1, 1, -1});
}

// ---------------- conversions ----------------
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());  // z = depth along forward
    // The z negation is the same flip as in worldToCameraMatrix, applied directly to the local
    // point.
    Vector4 clip = projectionMatrix() * Vector4(local.x, local.y, -local.z, 1);
    float w = SafeW(clip.w);
    // The divide gives -1 to 1 across the view, which is mapped to 0 to 1, so the centre lands on
    // 0.5. A negative z tells the caller that the point is behind the camera.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, local.z};
}

Vector3 Camera::Unproject(float vx, float vy, float d) const {
    // Solve P * (x, y, -d, 1) for the x and y that land on the wanted normalised point; exact for any
    // projection, including set ones, and steady far from the near plane.
    Matrix4x4 p = projectionMatrix();
    float nx = vx * 2 - 1, ny = vy * 2 - 1;
    float z = -d;
    // The condition clip.x / clip.w = nx is multiplied out, so row 0 minus nx times row 3 must
    // give 0. The terms in x and y stay on the left as a11 and a12, and those with the known z go
    // to the right as b1; the second row does the same for y and ny.
    float a11 = p(0, 0) - nx * p(3, 0), a12 = p(0, 1) - nx * p(3, 1);
    float a21 = p(1, 0) - ny * p(3, 0), a22 = p(1, 1) - ny * p(3, 1);
    float b1 = nx * (p(3, 2) * z + p(3, 3)) - (p(0, 2) * z + p(0, 3));
    float b2 = ny * (p(3, 2) * z + p(3, 3)) - (p(1, 2) * z + p(1, 3));
    float det = a11 * a22 - a12 * a21;
    float x = 0, y = 0;
    // Cramer's rule for the pair of equations. For example, with a11 = a22 = 1, a12 = a21 = 0 and
    // b1 = 5, x is 5. When no single solution exists, x and y stay 0 and the result lies d units
    // straight ahead of the camera.
    if (det != 0 && std::isfinite(det)) {
        x = (b1 * a22 - a12 * b2) / det;
        y = (a11 * b2 - b1 * a21) / det;
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * Vector3(x, y, d);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const { return Unproject(v.x, v.y, v.z); }

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    // A camera with no pixels answers as if it had one, so nothing divides by zero.
    Rect r = pixelRect();
    float w = math::Max(r.width, 1.f), h = math::Max(r.height, 1.f);
    return {(s.x - r.x) / w, (s.y - r.y) / h, s.z};
}

// Undoes ScreenToViewportPoint and must use the same minimum size of 1. With a rectangle at x =
// 100 and 200 wide, viewport 0.5 is screen 200 and converts back to 0.5.
Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    float w = math::Max(r.width, 1.f), h = math::Max(r.height, 1.f);
    return {v.x * w + r.x, v.y * h + r.y, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// The direction comes from two points one unit of depth apart, so the same code serves
// perspective, orthographic and set projections. The ray starts on the near plane, not at the
// camera, and the z of the input is ignored.
CameraRay Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 a = Unproject(v.x, v.y, nearClipPlane);
    Vector3 b = Unproject(v.x, v.y, nearClipPlane + 1);
    Vector3 dir = (b - a).normalized();
    // If the two points give no usable direction, the ray falls back to the camera's forward axis.
    if (dir == Vector3::zero()) dir = transform().forward();
    return {a, dir};
}

CameraRay Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// The test errs towards true: a box outside the view but not wholly beyond any one plane still
// counts as inside. A false result is therefore the stronger answer.
bool Camera::InFrustum(const Bounds& b) const {
    Matrix4x4 p = projectionMatrix();
    const Transform& t = transform();
    Quaternion inv = Quaternion::Inverse(t.rotation());
    Vector3 pos = t.position();
    // Outside when every corner is beyond the same clip plane.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    Vector3 mn = b.min(), mx = b.max();
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max per axis, so i = 5 takes the max x, min y and
        // max z.
        Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        Vector3 local = inv * (corner - pos);
        Vector4 c = p * Vector4(local.x, local.y, -local.z, 1);
        // Comparing against w without dividing keeps the test usable for corners behind the
        // camera, where a divide by a negative w would flip the signs.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

}  // namespace engine
