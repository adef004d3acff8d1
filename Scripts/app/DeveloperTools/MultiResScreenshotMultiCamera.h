#pragma once
// Editor only: F12 captures the listed cameras (or the main camera) at each listed size into PNG files in
// "Screenshots" beside the project's data folder.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/rendering/Camera.h"

#include "Scripts/player/CameraFollower.h"

// A capture size in pixels.
struct Vector2Int {
    int x = 0;
    int y = 0;
    static void Describe(engine::TypeTable<Vector2Int>& t) { t.Field("x", &Vector2Int::x).Field("y", &Vector2Int::y); }
};

class MultiResScreenshotMultiCamera : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MultiResScreenshotMultiCamera";
    static constexpr const char* NoCameraLine =
        "Nincs kamera beállítva, és fő kamera (MainCamera) sincs a jelenetben!";
    static constexpr const char* SavedLine = "Multi-camera multi-res screenshots elmentve ide: ";
    static constexpr int DepthBits = 240;

    std::vector<engine::Ref<engine::Camera>> cameras;
    engine::Ref<CameraFollower> cameraFollower;
    std::vector<Vector2Int> resolutions{{3840, 2160}, {2796, 1290}, {2732, 2048}};
    bool _isCapturing = false;

    // "screenshot_{w}x{h}_{yyyyMMdd_HHmmss}.png" at the given local time text.
    static std::string FileName(int width, int height, const std::string& stamp);

    static void Describe(engine::TypeTable<MultiResScreenshotMultiCamera>& t) {
        t.Field("cameras", &MultiResScreenshotMultiCamera::cameras)
         .Field("cameraFollower", &MultiResScreenshotMultiCamera::cameraFollower)
         .Field("resolutions", &MultiResScreenshotMultiCamera::resolutions)
         .Field("_isCapturing", &MultiResScreenshotMultiCamera::_isCapturing);
    }

protected:
    void Update() override;

private:
    engine::Routine CaptureAll();
    engine::Routine CaptureOne(std::vector<engine::Ref<engine::Camera>> list, Vector2Int size, std::string folder);
};
