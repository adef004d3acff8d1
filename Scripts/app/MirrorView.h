#pragma once
// Left-handed mode: the player's setting, the mirroring in effect, and the camera and input hooks that make
// the whole picture read mirrored while the controls stay on the player's side.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

class MirrorView {
public:
    static constexpr const char* LeftHandedPrefKey = "left_handed_mode";
    static constexpr const char* UnmirroredScenes[] = {"Main_Menu", "Logo"};
    static constexpr const char* RuntimeObjectName = "MirrorViewRuntime";

    // The player's setting; writing a new value stores it in the preference store at once.
    static bool LeftHanded();
    static void SetLeftHanded(bool value);
    // The mode in effect: the setting on and the active scene not one of UnmirroredScenes.
    static bool Mirrored();

    static void ApplyEffective();
    static bool IsUnmirroredScene(const std::string& sceneName);
    static void SetSceneSuppressed(bool suppressed);
    static bool SceneSuppressed();
    static void RestoreAllCameras();

    // The gamepad's horizontal value, negated while mirrored so left still moves left on screen.
    static float InputX(float x);
    // The world point that lines up with the mirrored UI (cam none: the main camera).
    static engine::Vector3 ScreenAlignedWorldPoint(const engine::Vector3& worldPoint, engine::Camera* cam = nullptr);

    // Negates the view-space x before projection.
    static engine::Matrix4x4 FlipX();

    static void OnBeginCameraRendering(engine::Camera& cam);
    static void OnEndCameraRendering(engine::Camera& cam);

    // Start-up hooks: the earliest phase, and after the first scene has loaded.
    static void ResetStatics();
    static void Init();

private:
    static void SetMirrored(bool value);
};
