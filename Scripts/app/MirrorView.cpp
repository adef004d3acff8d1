/*
 * Derives one effective flag from the stored setting and the scene suppression, and passes each
 * change of it on to the UI mirroring. While the flag is set, the begin-render handler flips the
 * projection of eligible game cameras and inverts culling, and the end-render handler puts culling
 * back. Init has to run after ResetStatics, which clears the state and the subscriptions that Init
 * sets up.
 */
#include "Scripts/app/MirrorView.h"

#include <vector>

#include "Scripts/app/MirrorUI.h"
#include "Scripts/app/MirrorViewExclude.h"
#include "Scripts/app/MirrorViewRuntime.h"
#include "engine/rendering/Camera.h"
#include "engine/content/PreferenceStore.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"

namespace {

// Follows from the two flags below through ApplyEffective; outside ResetStatics, only SetMirrored
// writes it.
bool _mirrored = false;
bool _leftHanded = false;
bool _sceneSuppressed = false;
// Cameras whose projection this mode set, so a camera disabled while mirrored is not left flipped.
std::vector<engine::Ref<engine::Camera>> _flippedCameras;

// The camera notifications belong to one runtime; the tokens live with it so a new app start never
// removes a handler of someone else's runtime.
struct MirrorViewHooks : engine::RuntimeSystem {
    engine::Event<engine::Camera&>::Token begin = 0;
    engine::Event<engine::Camera&>::Token end = 0;

    // A zero token means not subscribed, so repeated calls do nothing.
    void Unsubscribe() {
        if (begin) engine::Camera::beginRendering().Remove(begin);
        if (end) engine::Camera::endRendering().Remove(end);
        begin = end = 0;
    }
};

bool CarriesAspectFollower(const engine::SceneObject& o) {
    for (auto& c : o.components())
        if (c && c->typeName() == "UICameraAspectFollower") return true;
    return false;
}

}  // namespace

bool MirrorView::LeftHanded() { return _leftHanded; }

void MirrorView::SetLeftHanded(bool value) {
    if (value == _leftHanded) return;
    _leftHanded = value;
    engine::PreferenceStore::SetInt(LeftHandedPrefKey, value ? 1 : 0);
    engine::PreferenceStore::Save();
    ApplyEffective();
}

bool MirrorView::Mirrored() { return _mirrored; }
bool MirrorView::SceneSuppressed() { return _sceneSuppressed; }

void MirrorView::SetMirrored(bool value) {
    if (value == _mirrored) return;
    _mirrored = value;
    // Projections must be reset here, because OnBeginCameraRendering returns early once the flag
    // is clear and would leave the last flip in place.
    if (!value) RestoreAllCameras();
    MirrorUI::Apply(value);
}

// With the setting on, loading Main_Menu gives false and loading a scene outside the list gives
// true again; the stored setting stays untouched either way.
void MirrorView::ApplyEffective() { SetMirrored(_leftHanded && !_sceneSuppressed); }

bool MirrorView::IsUnmirroredScene(const std::string& sceneName) {
    for (const char* s : UnmirroredScenes)
        if (sceneName == s) return true;
    return false;
}

void MirrorView::SetSceneSuppressed(bool suppressed) {
    if (suppressed == _sceneSuppressed) return;
    _sceneSuppressed = suppressed;
    ApplyEffective();
}

void MirrorView::RestoreAllCameras() {
    // Without a runtime the list is only dropped and no camera is touched.
    if (!engine::Runtime::currentOrNull()) {
        _flippedCameras.clear();
        return;
    }
    for (engine::Camera* cam : engine::Camera::allCameras()) cam->ResetProjectionMatrix();
    for (auto& ref : _flippedCameras)
        if (engine::Camera* cam = ref.get()) cam->ResetProjectionMatrix();
    _flippedCameras.clear();
}

float MirrorView::InputX(float x) { return _mirrored ? -x : x; }

engine::Vector3 MirrorView::ScreenAlignedWorldPoint(const engine::Vector3& worldPoint, engine::Camera* cam) {
    if (!_mirrored) return worldPoint;
    if (!cam && engine::Runtime::currentOrNull()) cam = engine::Camera::main();
    if (!cam) return worldPoint;
    engine::Transform& t = cam->transform();
    engine::Vector3 local = t.InverseTransformPoint(worldPoint);
    // Only the sideways offset from the camera changes: a point at (2, 1, 5) in camera space
    // becomes (-2, 1, 5), at the same height and depth.
    local.x = -local.x;
    return t.TransformPoint(local);
}

engine::Matrix4x4 MirrorView::FlipX() { return engine::Matrix4x4::Scale({-1, 1, 1}); }

void MirrorView::OnBeginCameraRendering(engine::Camera& cam) {
    if (!_mirrored) return;
    if (cam.cameraType != engine::CameraType::Game) return;
    const engine::SceneObject& o = cam.sceneObject();
    if (o.GetComponent<MirrorViewExclude>() || CarriesAspectFollower(o)) return;
    // The flip has to start from the plain projection; multiplied onto last frame's result, the
    // two negations would cancel out.
    cam.ResetProjectionMatrix();
    cam.setProjectionMatrix(cam.projectionMatrix() * FlipX());
    bool known = false;
    for (auto& ref : _flippedCameras) known = known || ref.get() == &cam;
    if (!known) _flippedCameras.push_back(&cam);
    // The flip turns every triangle's winding around.
    engine::Graphics::setInvertCulling(true);
}

// Runs for unflipped cameras too, which is harmless, and keeps one camera's inverted culling from
// reaching the next.
void MirrorView::OnEndCameraRendering(engine::Camera&) { engine::Graphics::setInvertCulling(false); }

void MirrorView::ResetStatics() {
    _mirrored = false;
    _leftHanded = false;
    _sceneSuppressed = false;
    _flippedCameras.clear();
    if (engine::Runtime* rt = engine::Runtime::currentOrNull())
        if (auto* hooks = rt->findSystem<MirrorViewHooks>()) hooks->Unsubscribe();
    // A new app start has no wrappers yet.
    MirrorUI::ResetStatics();
}

void MirrorView::Init() {
    engine::Runtime& rt = engine::Runtime::current();
    auto& hooks = rt.system<MirrorViewHooks>();
    // Drops the tokens of an earlier Init on the same runtime, so the handlers are not registered
    // twice.
    hooks.Unsubscribe();
    hooks.begin = engine::Camera::beginRendering().Add([](engine::Camera& c) { OnBeginCameraRendering(c); });
    hooks.end = engine::Camera::endRendering().Add([](engine::Camera& c) { OnEndCameraRendering(c); });

    if (!engine::FindFirstOfType<MirrorViewRuntime>(true)) {
        engine::SceneObject* host = engine::CreateObject(RuntimeObjectName);
        engine::DontDestroyOnLoad(*host);
        host->AddComponent<MirrorViewRuntime>();
    }

    // Both inputs are set directly and applied once. Going through SetLeftHanded would write the
    // preference back and could mirror the UI before the scene's suppression is known.
    _leftHanded = engine::PreferenceStore::GetInt(LeftHandedPrefKey, 0) == 1;
    _sceneSuppressed = IsUnmirroredScene(rt.activeScene().name);
    ApplyEffective();
}
