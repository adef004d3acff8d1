// The developer tools: the attack tester, the self-removing debug object, the multi-camera capture, the
// time-scale watcher, the forward ray and the spinning body; and the engine's pixels under the capture.
#include <png.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/app/DeveloperTools/Attack.h"
#include "Scripts/app/DeveloperTools/DebugUI.h"
#include "Scripts/app/DeveloperTools/Example.h"
#include "Scripts/app/DeveloperTools/MultiResScreenshotMultiCamera.h"
#include "Scripts/app/DeveloperTools/TimeScaleWatcher.h"
#include "Scripts/app/DeveloperTools/layerMask.h"
#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/ImageConversion.h"
#include "engine/rendering/RenderAssets.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own runtime on the fixture content and a scripted input source. Time
// advances only when a test asks for frames, so timings can be counted exactly in steps of
// test::kFrame.
class DeveloperTools : public testing::Test {
protected:
    void SetUp() override {
        rt = test::MakeRuntime(test::FixtureContent());
        input = &Input::system().UseTestSource();
        rt->Frame(test::kFrame);
    }
    void TearDown() override {
        // The runtime ends first, while the application settings it ran with are still in place.
        rt.reset();
        Application::ResetForTests();
    }
    void Frames(int n) { rt->RunFrames(n, test::kFrame); }
    std::unique_ptr<Runtime> rt;
    TestInputSource* input = nullptr;
};

// A unique empty folder under the system's temporary one, removed with the test.
struct TempFolder {
    fs::path path;
    TempFolder() {
        const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
        // Carries the running test's name, so it must be built while a test is current; outside
        // one, current_test_info() is null.
        path = fs::temp_directory_path() / ("kavri-tools-" + std::to_string(unit->random_seed()) + "-" +
                                            unit->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(path);
        fs::create_directories(path / "Data");
    }
    ~TempFolder() {
        // The error_code form does not throw on a failed removal, which in a destructor would end
        // the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Decodes a PNG file through libpng, which checks every chunk's checksum; false when it refuses.
bool DecodePng(const fs::path& file, int& w, int& h, std::vector<uint8_t>& rgb) {
    // libpng's simplified reader needs the structure zeroed and the version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    // Set before sizing the buffer, because PNG_IMAGE_SIZE depends on the format: a 3 by 2 picture
    // in RGB takes 18 bytes.
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, top row first.
    bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    png_image_free(&image);
    return ok;
}

std::vector<fs::path> Pngs(const fs::path& folder) {
    std::vector<fs::path> out;
    // Iterating a folder that does not exist would throw; here it counts as holding no pictures.
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

TEST_F(DeveloperTools, TimeScaleChangeIsLoggedOnceWithItsObject) {
    SceneObject* o = rt->CreateObject("Watcher");
    o->AddComponent<TimeScaleWatcher>();
    Frames(2);
    // Capture starts after two settling frames, so lines from the watcher's start are not counted.
    LogCapture log;
    Time::setTimeScale(0);
    // Five frames at scale 0 must give one line, which shows that the change is reported and not
    // the state.
    Frames(5);
    EXPECT_EQ(log.count(TimeScaleWatcher::ChangedLine), 1u);
    EXPECT_TRUE(log.contains(std::string(TimeScaleWatcher::ChangedLine) + "0"));
    Time::setTimeScale(0.5f);
    Frames(3);
    EXPECT_TRUE(log.contains(std::string(TimeScaleWatcher::ChangedLine) + "0.5"));
    Time::setTimeScale(0.5f + 1e-8f);  // within the tolerance
    Frames(2);
    // Two in total: one for 0 and one for 0.5.
    EXPECT_EQ(log.count(TimeScaleWatcher::ChangedLine), 2u);
    // The scale is set through a static call, so it is put back before the test ends.
    Time::setTimeScale(1);
}

TEST_F(DeveloperTools, DebugUIRemovesItsObject) {
    SceneObject* o = rt->CreateObject("Debug_UI");
    // The handle turns false once its object is destroyed; the raw pointer must not be used after
    // that.
    Ref<SceneObject> ref(o);
    o->AddComponent<DebugUI>();
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(DeveloperTools, AttackHoldsItsFlagForTheCooldown) {
    SceneObject* o = rt->CreateObject("Tester");
    auto* animator = o->AddComponent<Animator>();
    auto* attack = o->AddComponent<Attack>();
    Frames(1);
    // The component found the Animator on its own object without being given it.
    EXPECT_EQ(attack->animator.get(), animator);
    input->Key("space", true);
    Frames(1);
    EXPECT_TRUE(attack->attacking);
    // The timer is still full after the press frame, so the countdown begins with the next one.
    EXPECT_FLOAT_EQ(attack->attackTimer, 0.1f);
    // Released so that a held key cannot start the attack again while the frames are counted.
    input->Key("space", false);
    // 0.1 s at 1/64 s a frame: 6 frames leave 0.00625 s, the 7th ends it.
    Frames(6);
    EXPECT_TRUE(attack->attacking);
    Frames(1);
    EXPECT_FALSE(attack->attacking);
    input->Key("v", true);
    Frames(1);
    EXPECT_TRUE(attack->attacking2);
    EXPECT_FALSE(attack->attacking);
    input->Key("v", false);
    // Eight frames are 0.125 s, past the 0.1 s that the first attack needed.
    Frames(8);
    EXPECT_FALSE(attack->attacking2);
}

TEST_F(DeveloperTools, TheForwardRayNamesWhatItHits) {
    SceneObject* wall = rt->CreateObject("Wall");
    wall->transform().setPosition(Vector3(0, 0.8f, 5));
    wall->AddComponent<BoxCollider>();
    SceneObject* o = rt->CreateObject("Eye");
    auto* ray = o->AddComponent<layerMask>();
    // A bit mask: 1 has only bit 0 set, which is layer 0.
    ray->myLayerMask.value = 1;  // the default layer
    LogCapture log;
    Frames(2);
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "Did Hit Wall"));
    log.clear();
    // Only bit 9 is set now, so the wall on layer 0 is left out. The log was cleared first, or the
    // earlier hit would still be found.
    ray->myLayerMask.value = 1 << 9;
    Frames(2);
    EXPECT_FALSE(log.contains("Did Hit"));
}

TEST_F(DeveloperTools, ExampleTurnsAHundredDegreesASecond) {
    SceneObject* o = rt->CreateObject("Spinner");
    auto* body = o->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so forces do not disturb the turning being measured.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    o->AddComponent<Example>();
    Frames(1);
    // Read after the first frame, so any turn made during start-up is subtracted.
    const float start = o->transform().eulerAngles().y;
    rt->RunSeconds(0.5, test::kFrame);
    float turned = o->transform().eulerAngles().y - start;
    // 100 degrees a second for 0.5 s is 50; the margin of 2.5 degrees equals 0.025 s of turning.
    EXPECT_NEAR(turned, 50.f, 2.5f) << "half a second, give or take a physics step";
}

// ---------------------------------------------------------------- the capture

class Capture : public DeveloperTools {
protected:
    void SetUp() override {
        DeveloperTools::SetUp();
        Application::setDataPath((folder.path / "Data").string());
        SceneObject* camObj = rt->CreateObject("Main Camera");
        camObj->setTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        SceneObject* o = rt->CreateObject("Capture");
        shot = o->AddComponent<MultiResScreenshotMultiCamera>();
        // Two different sizes, so each file can be told apart by its dimensions.
        shot->resolutions = {{8, 4}, {6, 6}};
        Frames(1);
    }
    void F12() {
        input->Key("f12", true);
        // The key is down for exactly one frame, so each call advances the runtime by one.
        Frames(1);
        input->Key("f12", false);
    }
    // The pictures are expected beside the Data folder, not inside it.
    fs::path Shots() const { return folder.path / "Screenshots"; }
    // Created before SetUp and removed after TearDown, so it outlives the runtime that writes to
    // it.
    TempFolder folder;
    Camera* cam = nullptr;
    MultiResScreenshotMultiCamera* shot = nullptr;
};

TEST_F(Capture, OutsideTheEditorF12DoesNothing) {
    F12();
    // Leaves time for a capture to run, so the missing folder is not just a matter of checking too
    // early.
    Frames(4);
    EXPECT_FALSE(shot->_isCapturing);
    EXPECT_FALSE(fs::exists(Shots()));
}

TEST_F(Capture, InTheEditorEachSizeIsAPngAndTheCamerasGetTheirSettingsBack) {
    Application::setIsEditor(true);
    RenderTexture* own = RenderTexture::New(32, 32, 24);
    own->Create();
    cam->targetTexture = own;
    // Taken after the camera's own 32 by 32 target is assigned, since this is the state that must
    // come back.
    const float aspect = cam->aspect();
    SceneObject* second = rt->CreateObject("Overlay");
    Camera* overlay = second->AddComponent<Camera>();
    overlay->depth = 5;
    SceneObject* gone = rt->CreateObject("Gone");
    Camera* goneCam = gone->AddComponent<Camera>();
    // The third handle goes dead when its object is destroyed below, so the capture meets a list
    // with a missing camera in it.
    shot->cameras = {Ref<Camera>(overlay), Ref<Camera>(cam), Ref<Camera>(goneCam)};
    Destroy(gone);
    Frames(1);

    LogCapture log;
    F12();
    EXPECT_TRUE(shot->_isCapturing);
    F12();  // while it runs: ignored
    Frames(6);
    EXPECT_FALSE(shot->_isCapturing);
    EXPECT_EQ(log.count(MultiResScreenshotMultiCamera::SavedLine), 1u);
    // Resolves symbolic links, as the system's temporary folder may be reached through one and the
    // texts would then differ.
    const std::string saved = MultiResScreenshotMultiCamera::SavedLine + fs::weakly_canonical(Shots()).string();
    EXPECT_TRUE(log.contains(saved));

    std::vector<fs::path> files = Pngs(Shots());
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::pair<int, int>> sizes;
    for (const fs::path& f : files) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(DecodePng(f, w, h, rgb)) << f;
        sizes.emplace_back(w, h);
        const std::string name = f.filename().string();
        const std::string prefix = "screenshot_" + std::to_string(w) + "x" + std::to_string(h) + "_";
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        // Date, underscore and time make 8 + 1 + 6 = 15 characters and ".png" adds 4; an 8x4 shot
        // has a 15-character prefix and so a 34-character name.
        EXPECT_EQ(name.size(), prefix.size() + 15 + 4) << "yyyyMMdd_HHmmss.png: " << name;
        for (uint8_t b : rgb) EXPECT_EQ(b, 0) << "cleared to black, nothing drawn headless";
    }
    // Directory order is unspecified, so the sizes are sorted before they are compared.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{6, 6}, {8, 4}}));
    EXPECT_EQ(cam->targetTexture.get(), own);
    EXPECT_EQ(cam->aspect(), aspect);
    EXPECT_EQ(overlay->targetTexture.get(), nullptr);
    // At least one render for each of the two sizes; ordinary frames may add more.
    EXPECT_GE(cam->renderCount(), 2);
    EXPECT_GE(overlay->renderCount(), 2);
}

TEST_F(Capture, WithoutAnyCameraAnErrorAndNoFile) {
    Application::setIsEditor(true);
    // The fixture's camera was the only one and the capture's list was not filled, so no camera is
    // left to use.
    Destroy(&cam->sceneObject());
    Frames(1);
    LogCapture log;
    F12();
    Frames(3);
    EXPECT_TRUE(log.containsExact(LogLevel::Error, MultiResScreenshotMultiCamera::NoCameraLine));
    EXPECT_FALSE(shot->_isCapturing);
    EXPECT_TRUE(Pngs(Shots()).empty());
}

// Follows one small image from render target to texture to PNG and back, so a mistake in row
// order, channels or encoding shows up as a wrong byte.
TEST(RenderPixels, ClearReadAndEncode) {
    auto rt = test::MakeRuntime(test::FixtureContent());
    RenderTexture* target = RenderTexture::New(3, 2, 24);
    EXPECT_TRUE(target->pixels().empty()) << "no pixels before it is created";
    target->Create();
    EXPECT_EQ(target->GetPixel(2, 1), Color::clear());
    target->Clear(Color(1, 0, 0, 0.5f));
    Camera* cam = rt->CreateObject("Cam")->AddComponent<Camera>();
    cam->targetTexture = target;
    cam->Render();
    EXPECT_EQ(target->GetPixel(1, 1), Color(1, 0, 0, 0.5f)) << "a headless render leaves the clear";

    Texture2D* image = Texture2D::Create(3, 2, TextureFormat::RGB24);
    image->ReadPixels(*target, 0, 0, 3, 2, 0, 0);
    EXPECT_EQ(image->GetPixel(0, 0), Color(1, 0, 0, 1)) << "RGB24 keeps no alpha";
    image->SetPixel(0, 1, Color(0, 0, 1, 0));  // top-left in the picture
    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(*image);
    // Stops the test here if the data is too short, before the next line reads bytes 1 to 3 of the
    // signature.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    TempFolder folder;
    fs::path file = folder.path / "t.png";
    auto write = [&](const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is decoded.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(png);
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodePng(file, w, h, rgb));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Texture rows count from the bottom and PNG rows from the top, so y = 1 of 2 comes first: the
    // blue pixel, then its red neighbour.
    EXPECT_EQ((std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6)), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));

    // A corrupted byte breaks the checksum.
    png[40] ^= 0xFF;
    // Index 40 is past the 8 signature bytes and the 25-byte header chunk; it is the last byte of
    // the next chunk's type, which that chunk's checksum covers.
    write(png);
    EXPECT_FALSE(DecodePng(file, w, h, rgb));

    target->Release();
    LogCapture log;
    target->Clear(Color::white());
    image->ReadPixels(*target, 0, 0, 3, 2, 0, 0);
    // Each of the two calls on the released target must log one line; the sum accepts either
    // wording from either call.
    EXPECT_EQ(log.count("not created") + log.count("before it is created"), 2u);
}

}  // namespace
