/*
 * Takes screenshots at several sizes by redirecting live cameras into an off-screen texture.
 * Update starts CaptureAll, which settles the camera list and folder and then awaits CaptureOne
 * for one size after another. CaptureOne lends the cameras its texture and aspect, waits for the
 * end of the frame, renders, gives the cameras their own values back and writes the PNG.
 * _isCapturing stays set for the whole run so that a second key press cannot start an overlapping
 * capture.
 */
#include "Scripts/app/DeveloperTools/MultiResScreenshotMultiCamera.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "Scripts/player/CameraFollower.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/loop/World.h"
#include "engine/rendering/ImageConversion.h"
#include "engine/rendering/RenderAssets.h"

namespace fs = std::filesystem;

std::string MultiResScreenshotMultiCamera::FileName(int width, int height, const std::string& stamp) {
    return "screenshot_" + std::to_string(width) + "x" + std::to_string(height) + "_" + stamp + ".png";
}

void MultiResScreenshotMultiCamera::Update() {
    if (!engine::Application::isEditor()) return;
    if (engine::Input::GetKeyDown("f12") && !_isCapturing) StartRoutine(CaptureAll());
}

engine::Routine MultiResScreenshotMultiCamera::CaptureAll() {
    _isCapturing = true;
    std::vector<engine::Ref<engine::Camera>> list = cameras;
    if (list.empty()) {
        engine::Camera* main = engine::Camera::main();
        if (!main) {
            engine::Log::Error(NoCameraLine, this);
            _isCapturing = false;
            co_return;
        }
        list.emplace_back(main);
    }
    fs::path folder = fs::path(engine::Application::dataPath()) / ".." / "Screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) engine::Log::Error("Screenshot folder " + folder.string() + " cannot be created: " + ec.message(), this);
    // Resolves the ".." for a readable path; if that fails the result is empty and the unresolved
    // folder is used.
    fs::path full = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (full.empty()) full = folder;
    for (const Vector2Int& size : resolutions) co_await CaptureOne(list, size, full.string());
    engine::Log::Info(SavedLine + full.string(), this);
    _isCapturing = false;
}

// The parameters are copies because the routine suspends and must own what it uses afterwards.
engine::Routine MultiResScreenshotMultiCamera::CaptureOne(std::vector<engine::Ref<engine::Camera>> list,
                                                          Vector2Int size, std::string folder) {
    const int w = size.x, h = size.y;
    if (w <= 0 || h <= 0) {
        engine::Log::Error("Screenshot size " + std::to_string(w) + "x" + std::to_string(h) + " skipped: not a picture",
                           this);
        co_return;
    }
    // Needs the check above, which rules out a zero height; 3840x2160 gives about 1.78, 2732x2048
    // about 1.33.
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    if (CameraFollower* follower = cameraFollower.get()) follower->RecalculateForAspect(aspect);

    engine::Ref<engine::RenderTexture> target = engine::RenderTexture::New(w, h, DepthBits);
    target->Create();
    struct Saved {
        engine::Ref<engine::Camera> camera;
        engine::Ref<engine::RenderTexture> texture;
        float aspect;
    };
    std::vector<Saved> saved;
    for (const engine::Ref<engine::Camera>& cam : list) {
        if (!cam) continue;
        saved.push_back({cam, cam->targetTexture, cam->aspect()});
        cam->targetTexture = target;
        cam->setAspect(aspect);
    }

    co_await engine::WaitForEndOfFrame{};

    std::vector<engine::Ref<engine::Camera>> order = list;
    // A camera destroyed during the wait sorts first instead of being dereferenced, and the render
    // loop then skips it.
    auto depthOf = [](const engine::Ref<engine::Camera>& c) {
        return c ? c->depth : -std::numeric_limits<float>::infinity();
    };
    // Lower depths render first so that higher ones draw over them; the stable sort keeps the
    // listed order for equal depths.
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) { return depthOf(a) < depthOf(b); });
    engine::Texture2D* image = nullptr;
    // The texture too may be gone after the wait; image then stays null and the routine ends once
    // the cameras are restored.
    if (target) {
        target->Clear(engine::Color(0, 0, 0, 0));
        for (const engine::Ref<engine::Camera>& cam : order)
            if (cam && cam->enabled()) cam->Render();
        image = engine::Texture2D::Create(w, h, engine::TextureFormat::RGB24);
        image->ReadPixels(*target, 0, 0, w, h, 0, 0);
        image->Apply();
    }
    // A camera destroyed meanwhile has nothing to get back.
    for (const Saved& s : saved) {
        if (!s.camera) continue;
        s.camera->targetTexture = s.texture;
        s.camera->setAspect(s.aspect);
    }
    if (target) {
        // Only after the cameras have let go of the texture.
        target->Release();
        engine::Destroy(target.get());
    }
    if (!image) co_return;

    std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*image);
    engine::Destroy(image);
    if (png.empty()) co_return;
    fs::path file = fs::path(folder) / FileName(w, h, engine::DateTime::Now().ToString("yyyyMMdd_HHmmss"));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Tested after the close, so a failed open, write or final flush all show up here.
    if (!out) engine::Log::Error("Screenshot " + file.string() + " could not be written", this);
}
