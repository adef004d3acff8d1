// The left-handed mode's view and input: when it is in effect for each setting and scene sequence, what it
// does to camera projections and culling, the gamepad's x, reflected world points and flipped objects.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MirrorTestContent.h"
#include "Scripts/app/MirrorFlipX.h"
#include "Scripts/app/MirrorModule.h"
#include "Scripts/app/MirrorView.h"
#include "Scripts/app/MirrorViewRuntime.h"
#include "TestSupport.h"
#include "engine/rendering/Camera.h"
#include "engine/content/PreferenceStore.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

// Boots a runtime on the mirror test scenes, steps it frame by frame and reads the result back
// through MirrorView's static calls and the scene's cameras and transforms. Mirroring needs two
// things at once: the left-handed setting on, and a scene that does not suppress it. The setting
// comes from PreferenceStore at boot and can later be changed with SetLeftHanded. Both the store
// and MirrorView's state are static and outlive a runtime, so tests that start several runtimes
// reset both before each one.
constexpr float kFrame = test::kFrame;

// Stands in for the UI camera's aspect follower, which is matched by its type name.
class FakeAspectFollower : public Behaviour {
public:
    // This string, not the C++ class name, is what marks the component. If it stops matching the
    // name the mode looks for, "UI Camera" is flipped and the projection test fails.
    static constexpr const char* TypeName = "UICameraAspectFollower";
};

// Compares element by element with an absolute tolerance of 1e-6, so products that differ only by
// float rounding still count as equal.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a(r, c) - b(r, c)) > 1e-6f) return false;
    return true;
}

class MirrorViewTest : public testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::ResetForTests();
        MirrorView::ResetStatics();
    }
    void TearDown() override {
        // The runtime goes before the statics are reset, so no frame of it can run against cleared
        // state.
        rt.reset();
        MirrorView::ResetStatics();
        PreferenceStore::ResetForTests();
    }

    // The preference is written before the runtime exists because the mode reads it while booting.
    // With leftHanded false the key is left absent rather than set to 0, and
    // WritingTheCurrentValueChangesNothing relies on that.
    void Boot(bool leftHanded, int firstScene = mirrortest::kLogo) {
        if (leftHanded) PreferenceStore::SetInt(MirrorView::LeftHandedPrefKey, 1);
        rt = test::MakeRuntime(mirrortest::Content(), RegisterMirror);
        rt->Boot(firstScene);
        rt->Frame(kFrame);
    }
    // LoadScene only requests the load. The first frame carries it out and the second gives the
    // new scene a full frame before the test looks at it.
    void Load(int scene, bool additive = false) {
        rt->LoadScene(scene, additive);
        rt->Frame(kFrame);
        rt->Frame(kFrame);
    }
    // Gives null both when no object has the name and when the object has no Camera, so callers
    // check the pointer before using it.
    Camera* CameraNamed(const std::string& name) {
        SceneObject* o = FindObject(name);
        return o ? o->GetComponent<Camera>() : nullptr;
    }

    std::unique_ptr<Runtime> rt;
};

// ---- mirrored or not: setting x scene ----

struct SceneCase {
    const char* name;
    bool leftHanded;
    std::vector<std::pair<int, bool>> loads;  // build index, additive
    // Expected after the last load in the list, not after each one.
    bool mirrored;
};

// The last scene loaded on its own decides, and additive loads leave the answer alone. That is why
// a menu added on top of a level stays mirrored, while an overlay added to the menu stays
// unmirrored.
TEST_F(MirrorViewTest, MirroredForSettingAndScene) {
    using namespace mirrortest;
    const SceneCase cases[] = {
        {"off, logo", false, {}, false},
        {"off, level", false, {{kMainMenu, false}, {kLevel, false}}, false},
        {"on, logo", true, {}, false},
        {"on, main menu", true, {{kMainMenu, false}}, false},
        {"on, first level after the menu", true, {{kMainMenu, false}, {kLevel, false}}, true},
        {"on, back to the menu", true, {{kLevel, false}, {kMainMenu, false}}, false},
        {"on, back to the logo", true, {{kLevel, false}, {kLogo, false}}, false},
        {"on, added to the menu", true, {{kMainMenu, false}, {kOverlay, true}}, false},
        {"on, added to a level", true, {{kLevel, false}, {kOverlay, true}}, true},
        {"on, menu added on top of a level", true, {{kLevel, false}, {kMainMenu, true}}, true},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without both resets an earlier row's setting would leak into the next, since Boot never
        // writes an "off" value.
        MirrorView::ResetStatics();
        PreferenceStore::ResetForTests();
        Boot(c.leftHanded);
        EXPECT_FALSE(MirrorView::Mirrored()) << "the logo scene is never mirrored";
        for (auto [scene, additive] : c.loads) Load(scene, additive);
        EXPECT_EQ(MirrorView::LeftHanded(), c.leftHanded);
        EXPECT_EQ(MirrorView::Mirrored(), c.mirrored);
        // Negating a float is exact, so 0.7 must come back as precisely -0.7 or 0.7 and no
        // tolerance is needed.
        EXPECT_EQ(MirrorView::InputX(0.7f), c.mirrored ? -0.7f : 0.7f);
        rt.reset();
    }
}

TEST_F(MirrorViewTest, StartingInALevelMirrorsAtOnce) {
    // No logo or menu comes first, so the mode must work out the state from the starting scene
    // itself and cannot wait for a later scene change.
    Boot(true, mirrortest::kLevel);
    EXPECT_TRUE(MirrorView::Mirrored());
    EXPECT_FALSE(MirrorView::SceneSuppressed());
}

TEST_F(MirrorViewTest, OnlyTheStoredValueOneTurnsTheSettingOn) {
    // 2 and -1 show that the setting is not a plain non-zero test: just 1 counts as on.
    for (int stored : {0, 1, 2, -1}) {
        SCOPED_TRACE(stored);
        MirrorView::ResetStatics();
        PreferenceStore::ResetForTests();
        PreferenceStore::SetInt(MirrorView::LeftHandedPrefKey, stored);
        // Boot() is not used here because it can only store a 1. No frame is run either, so the
        // setting must already be read once the boot returns.
        rt = test::MakeRuntime(mirrortest::Content(), RegisterMirror);
        rt->Boot(mirrortest::kLevel);
        EXPECT_EQ(MirrorView::LeftHanded(), stored == 1);
        // The default 99 is none of the stored values, so a key that had been removed would show
        // up as a mismatch.
        EXPECT_EQ(PreferenceStore::GetInt(MirrorView::LeftHandedPrefKey, 99), stored) << "read, never written back";
        rt.reset();
    }
}

TEST_F(MirrorViewTest, TogglingInALevelAppliesAtOnceAndIsSaved) {
    Boot(false);
    Load(mirrortest::kLevel);
    ASSERT_FALSE(MirrorView::Mirrored());

    // No frame runs between the call and the checks below, so the change has to take effect inside
    // SetLeftHanded itself.
    MirrorView::SetLeftHanded(true);
    EXPECT_TRUE(MirrorView::Mirrored());
    EXPECT_EQ(MirrorView::InputX(0.7f), -0.7f);
    EXPECT_EQ(PreferenceStore::GetInt(MirrorView::LeftHandedPrefKey), 1);
    EXPECT_FALSE(PreferenceStore::dirty()) << "saved at once";

    MirrorView::SetLeftHanded(false);
    EXPECT_FALSE(MirrorView::Mirrored());
    // Switching off stores an explicit 0. The default of 99 tells that apart from a deleted key.
    EXPECT_EQ(PreferenceStore::GetInt(MirrorView::LeftHandedPrefKey, 99), 0);
    EXPECT_FALSE(PreferenceStore::dirty());
}

TEST_F(MirrorViewTest, WritingTheCurrentValueChangesNothing) {
    Boot(false);
    Load(mirrortest::kLevel);
    // The setting is already off, so the call must return without creating the key.
    MirrorView::SetLeftHanded(false);
    EXPECT_FALSE(PreferenceStore::HasKey(MirrorView::LeftHandedPrefKey));
    EXPECT_FALSE(MirrorView::Mirrored());

    MirrorView::SetLeftHanded(true);
    PreferenceStore::SetInt(MirrorView::LeftHandedPrefKey, 7);  // a marker the no-op must leave alone
    MirrorView::SetLeftHanded(true);
    // The setting in use is kept in memory and not read again from the store. Mirrored() therefore
    // stays true although the store now holds 7.
    EXPECT_EQ(PreferenceStore::GetInt(MirrorView::LeftHandedPrefKey), 7);
    EXPECT_TRUE(MirrorView::Mirrored());
}

TEST_F(MirrorViewTest, SettingInTheMenuWaitsForTheLevel) {
    Boot(false);
    Load(mirrortest::kMainMenu);
    // The setting is accepted and remembered in the menu, but the scene suppresses its effect. The
    // level load alone then turns mirroring on, with no second call.
    MirrorView::SetLeftHanded(true);
    EXPECT_TRUE(MirrorView::LeftHanded());
    EXPECT_FALSE(MirrorView::Mirrored());
    EXPECT_EQ(MirrorView::InputX(0.7f), 0.7f);
    Load(mirrortest::kLevel);
    EXPECT_TRUE(MirrorView::Mirrored());
}

// The name check needs no runtime, so this is a plain test without the fixture. A match takes the
// whole name with exact case: a trailing space, a suffix or an empty name all count as ordinary
// scenes.
TEST(MirrorViewNames, UnmirroredScenesMatchExactly) {
    EXPECT_TRUE(MirrorView::IsUnmirroredScene("Main_Menu"));
    EXPECT_TRUE(MirrorView::IsUnmirroredScene("Logo"));
    for (const char* other : {"main_menu", "LOGO", "Logo ", "", "Goblins_Cave", "Main_Menu2"})
        EXPECT_FALSE(MirrorView::IsUnmirroredScene(other)) << other;
}

// ---- the runtime object ----

TEST_F(MirrorViewTest, RuntimeObjectSurvivesSceneLoadsAndIsMadeOnce) {
    // The setting is off here, so the runtime object must exist whatever the setting is.
    Boot(false);
    SceneObject* host = FindObject(MirrorView::RuntimeObjectName);
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->GetComponent<MirrorViewRuntime>(), nullptr);
    EXPECT_EQ(host->scene(), -1) << "kept across scene loads";
    Load(mirrortest::kLevel);
    Load(mirrortest::kMainMenu);
    EXPECT_EQ(FindAllOfType<MirrorViewRuntime>(true).size(), 1u);

    MirrorView::Init();  // a second set-up neither doubles the object nor the camera hooks
    EXPECT_EQ(FindAllOfType<MirrorViewRuntime>(true).size(), 1u);
}

TEST_F(MirrorViewTest, ResetStaticsUnsubscribesTheCameraHooks) {
    Boot(false);
    // Counted after the boot, so the mode's own hooks are already included. Init() must leave the
    // counts alone, and ResetStatics() must take exactly one from each list.
    size_t begin = Camera::beginRendering().size(), end = Camera::endRendering().size();
    MirrorView::Init();
    EXPECT_EQ(Camera::beginRendering().size(), begin);
    EXPECT_EQ(Camera::endRendering().size(), end);
    MirrorView::ResetStatics();
    EXPECT_EQ(Camera::beginRendering().size(), begin - 1);
    EXPECT_EQ(Camera::endRendering().size(), end - 1);
}

// ---- cameras ----

TEST_F(MirrorViewTest, MirroredCamerasFlipTheirProjectionAndCulling) {
    Boot(true);
    Load(mirrortest::kLevel);
    ASSERT_TRUE(MirrorView::Mirrored());
    Camera* main = CameraNamed("Main Camera");
    Camera* side = CameraNamed("Side Camera");
    Camera* excluded = CameraNamed("Overlay Camera");
    ASSERT_TRUE(main && side && excluded);
    Camera* follower = CreateObject("UI Camera")->AddComponent<Camera>();
    // This camera is left out because of its component, and the preview camera below because of
    // its type. "Overlay Camera" comes from the scene itself.
    follower->sceneObject().AddComponent<FakeAspectFollower>();
    Camera* preview = CreateObject("Preview Camera")->AddComponent<Camera>();
    preview->cameraType = CameraType::Preview;

    // What each camera looks like while it renders, seen by a hook subscribed after the mode's own.
    struct Seen {
        Matrix4x4 projection;
        bool inverted = false;
    };
    std::map<std::string, Seen> seen;
    // The callback holds a reference to the local map, and the hook list outlives this test, so
    // the token has to be removed before the map goes away.
    auto token = Camera::beginRendering().Add([&](Camera& c) {
        // Entries are keyed by object name, so the cameras in this test need distinct names.
        seen[c.sceneObject().name()] = {c.projectionMatrix(), Graphics::invertCulling()};
    });
    rt->Frame(kFrame);
    Camera::beginRendering().Remove(token);

    // Multiplying by the flip on the right mirrors x in camera space before projecting. That
    // negates the first column of the projection, which is why element (0, 0) changes sign below.
    Matrix4x4 flipped = main->defaultProjectionMatrix() * MirrorView::FlipX();
    EXPECT_TRUE(SameMatrix(seen["Main Camera"].projection, flipped));
    EXPECT_FLOAT_EQ(seen["Main Camera"].projection(0, 0), -main->defaultProjectionMatrix()(0, 0));
    // A mirrored image reverses the winding of every triangle. Without inverted culling the front
    // faces would be dropped and the back faces drawn.
    EXPECT_TRUE(seen["Main Camera"].inverted);
    EXPECT_TRUE(SameMatrix(seen["Side Camera"].projection, side->defaultProjectionMatrix() * MirrorView::FlipX()));
    for (const char* plain : {"Overlay Camera", "UI Camera", "Preview Camera"}) {
        SCOPED_TRACE(plain);
        Camera* cam = CameraNamed(plain);
        EXPECT_TRUE(SameMatrix(seen[plain].projection, cam->defaultProjectionMatrix()));
        EXPECT_FALSE(cam->hasCustomProjection());
    }
    // The culling flag is global, so one left on would turn the faces of the next unmirrored
    // camera inside out.
    EXPECT_FALSE(Graphics::invertCulling()) << "turned off after every camera";

    // Rendering twice does not compound the flip.
    rt->Frame(kFrame);
    // The flip is built from the default projection, not the current one. A second flip on top of
    // the first would cancel it and give the plain projection again.
    EXPECT_TRUE(SameMatrix(main->projectionMatrix(), flipped));
}

TEST_F(MirrorViewTest, TurningOffRestoresEveryCameraItFlipped) {
    Boot(true);
    Load(mirrortest::kLevel);
    Camera* main = CameraNamed("Main Camera");
    Camera* side = CameraNamed("Side Camera");
    ASSERT_TRUE(main && side);
    rt->Frame(kFrame);
    // Makes sure both cameras really were flipped, so that the checks after switching off prove a
    // restore.
    ASSERT_TRUE(main->hasCustomProjection());
    ASSERT_TRUE(side->hasCustomProjection());

    side->setEnabled(false);  // a camera resting while the mode turns off must not come back mirrored
    MirrorView::SetLeftHanded(false);
    // Checked before another frame runs: the restore belongs to switching off and does not wait
    // for the cameras to render.
    EXPECT_FALSE(main->hasCustomProjection());
    EXPECT_FALSE(side->hasCustomProjection());
    side->setEnabled(true);
    rt->Frame(kFrame);
    EXPECT_TRUE(SameMatrix(side->projectionMatrix(), side->defaultProjectionMatrix()));
}

TEST_F(MirrorViewTest, EnteringTheMenuRestoresTheCameras) {
    Boot(true);
    Load(mirrortest::kLevel);
    Load(mirrortest::kMainMenu);
    // Looked up after the load, so this is a camera that exists in the menu.
    Camera* main = CameraNamed("Main Camera");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->hasCustomProjection());
    EXPECT_FALSE(MirrorView::Mirrored());
}

// ---- reflected world points ----

TEST_F(MirrorViewTest, ScreenAlignedWorldPointReflectsInTheCameraSpace) {
    Boot(true);
    Load(mirrortest::kLevel);
    Camera* main = CameraNamed("Main Camera");  // at (0, 0, -10) looking along +z
    ASSERT_NE(main, nullptr);
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       // straight ahead
        {{2, 0, 0}, {-2, 0, 0}},      // 2 to the right comes out 2 to the left
        {{-3, 4, 5}, {3, 4, 5}},
    };
    // The point moves across the plane through the camera spanned by its up and forward axes. For
    // (-3, 4, 5) the offset along the right axis is -3, so x becomes 3 while y and z stay.
    for (const Case& c : cases) {
        Vector3 p = MirrorView::ScreenAlignedWorldPoint(c.in);  // the main camera by default
        EXPECT_NEAR(p.x, c.out.x, 1e-5f);
        EXPECT_NEAR(p.y, c.out.y, 1e-5f);
        EXPECT_NEAR(p.z, c.out.z, 1e-5f);
    }

    // A turned camera reflects across its own right axis.
    Camera* side = CameraNamed("Side Camera");
    side->transform().setPosition({0, 0, 0});
    side->transform().setEulerAngles({0, 90, 0});  // looking along +x, its right is -z
    // The right axis is (0, 0, -1), so the point lies 2 along it. Taking away twice that offset
    // moves z from -2 to 2 and leaves x and y alone.
    Vector3 p = MirrorView::ScreenAlignedWorldPoint({4, 1, -2}, side);
    EXPECT_NEAR(p.x, 4, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 2, 1e-4f);

    MirrorView::SetLeftHanded(false);
    Vector3 same = MirrorView::ScreenAlignedWorldPoint({2, 0, 0});
    EXPECT_EQ(same, Vector3(2, 0, 0));
}

TEST_F(MirrorViewTest, ScreenAlignedWorldPointWithoutACameraIsUnchanged) {
    Boot(true);
    Load(mirrortest::kLevel);
    // The mode stays on, so the unchanged point below comes from the lack of a camera and not from
    // mirroring being off.
    FindObject("Main Camera")->SetActive(false);
    ASSERT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(MirrorView::ScreenAlignedWorldPoint({2, 0, 0}), Vector3(2, 0, 0));
}

// ---- flipped objects ----

TEST_F(MirrorViewTest, FlipXFollowsTheModeAroundTheCreationScale) {
    Boot(false);
    Load(mirrortest::kLevel);
    SceneObject* banner = CreateObject("Banner");
    // The scale is set before the component is added, because the component takes the scale it
    // finds as its base. Three different values would reveal a wrong axis or a reset to 1.
    banner->transform().setLocalScale({2, 3, 4});
    banner->AddComponent<MirrorFlipX>();
    rt->Frame(kFrame);
    EXPECT_EQ(banner->transform().localScale(), Vector3(2, 3, 4));

    MirrorView::SetLeftHanded(true);
    // The object follows the mode on the next frame, not inside SetLeftHanded, so each check of
    // the scale comes after a frame.
    rt->Frame(kFrame);
    EXPECT_EQ(banner->transform().localScale(), Vector3(-2, 3, 4));
    rt->Frame(kFrame);
    EXPECT_EQ(banner->transform().localScale(), Vector3(-2, 3, 4)) << "not negated again";

    MirrorView::SetLeftHanded(false);
    rt->Frame(kFrame);
    EXPECT_EQ(banner->transform().localScale(), Vector3(2, 3, 4));
}

}  // namespace
