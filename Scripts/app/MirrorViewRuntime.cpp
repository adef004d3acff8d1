#include "Scripts/app/MirrorViewRuntime.h"

#include "Scripts/app/MirrorUI.h"
#include "Scripts/app/MirrorView.h"
#include "engine/core/Guarded.h"
#include "engine/core/Time.h"

void MirrorViewRuntime::OnEnable() {
    if (subscribedTo_) return;
    subscribedTo_ = &engine::Runtime::current();
    // The scene loader raises this outside any guard: keep a fault of ours out of the load.
    sceneToken_ = subscribedTo_->sceneLoaded.Add([this](engine::SceneInfo scene, bool additive) {
        engine::Guarded([&] { OnSceneLoaded(scene, additive); });
    });
}

void MirrorViewRuntime::OnDisable() {
    if (!subscribedTo_) return;
    subscribedTo_->sceneLoaded.Remove(sceneToken_);
    subscribedTo_ = nullptr;
    sceneToken_ = 0;
}

void MirrorViewRuntime::OnSceneLoaded(const engine::SceneInfo& scene, bool additive) {
    // An added scene never changes which scene is active, so it keeps the suppression in force.
    if (!additive) MirrorView::SetSceneSuppressed(MirrorView::IsUnmirroredScene(scene.name));
    if (MirrorView::Mirrored()) MirrorUI::Apply(true);
}

void MirrorViewRuntime::Update() {
    engine::SceneInfo active = engine::Runtime::current().activeScene();
    if (active.handle != _lastSceneHandle) {
        _lastSceneHandle = active.handle;
        MirrorView::SetSceneSuppressed(MirrorView::IsUnmirroredScene(active.name));
    }
    if (!MirrorView::Mirrored()) return;
    _rescanTimer -= engine::Time::unscaledDeltaTime();
    if (_rescanTimer <= 0) {
        _rescanTimer = RescanInterval;
        MirrorUI::Rescan();
    }
}
