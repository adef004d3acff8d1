// Cameras, visibility, materials and the render settings the game leans on.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/rendering/Camera.h"
#include "engine/core/Layers.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/RenderModule.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Rendering.h"
#include "engine/content/Resources.h"
#include "engine/rendering/Screen.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// One recorded visibility callback. The frame number is stored with it so that a test can check in
// which frame a change was reported, not just that it was.
struct VisibilityEvent {
    std::string who;
    bool visible;
    long frame;
};
// Shared by the probes of the whole test binary. Events are appended in call order, so tests index
// it directly: g_events[0] is the first callback since SetUp.
std::vector<VisibilityEvent> g_events;

// Writes each visibility callback to g_events under its label. With throwOnVisible set it records
// first and throws afterwards, so the event counts even when the callback fails.
class VisibilityProbe : public Behaviour {
public:
    std::string label = "probe";
    bool throwOnVisible = false;
    void OnBecameVisible() override {
        g_events.push_back({label, true, Time::frameCount()});
        if (throwOnVisible) throw std::runtime_error("probe failed");
    }
    void OnBecameInvisible() override { g_events.push_back({label, false, Time::frameCount()}); }
};

// Moves its object during the frame's updates, so the render pass of that same frame sees the new place.
class FrameMover : public Behaviour {
public:
    // Frames are counted from 0, so the default of -1 matches none and an unconfigured mover
    // leaves its object alone.
    long atFrame = -1;
    Vector3 to;
    void Update() override {
        if (Time::frameCount() == atFrame) transform().setPosition(to);
    }
};

// The tolerance grows with the largest component of the expected vector and is at least tol. For
// an expected {0.5, 0, 100} and tol 1e-5 the scale is 100, so all three axes may differ by 1e-3.
// Float error in a far depth then does not fail the comparison.
void ExpectNearVec(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    float scale = std::max({1.f, std::fabs(b.x), std::fabs(b.y), std::fabs(b.z)});
    EXPECT_NEAR(a.x, b.x, tol * scale) << what;
    EXPECT_NEAR(a.y, b.y, tol * scale) << what;
    EXPECT_NEAR(a.z, b.z, tol * scale) << what;
}

// True only when no component is NaN or infinite, which is what a division by zero in a conversion
// would leave behind.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Builds a fresh runtime for each test, so objects, cameras and settings start from their
// defaults. Tests add their scene through the two Make helpers and then drive it with rt->Frame.
class Rendering : public testing::Test {
protected:
    void SetUp() override {
        // The list is global and outlives the fixture. Without this the size checks on g_events
        // would also count events from earlier tests.
        g_events.clear();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterRendering);
    }
    // With the default tag the camera is a candidate for Camera::main(). Tests that want a second
    // camera out of that lookup pass another tag.
    Camera* MakeCamera(const Vector3& pos = {}, const Vector3& euler = {}, const std::string& tag = "MainCamera",
                       const std::string& name = "Camera") {
        SceneObject* o = rt->CreateObject(name);
        o->setTag(tag);
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    // Puts a probe with the same label next to the renderer, so an event in g_events can be traced
    // back to the renderer that caused it. The label is the object's name too.
    MeshRenderer* MakeRenderer(const Vector3& pos, const std::string& label = "box", int layer = 0) {
        SceneObject* o = rt->CreateObject(label);
        o->setLayer(layer);
        o->transform().setPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        o->AddComponent<VisibilityProbe>()->label = label;
        return r;
    }
    std::unique_ptr<Runtime> rt;
};

// ---------------- cameras: conversions ----------------

TEST_F(Rendering, WorldToViewportMatchesTheProjection) {
    // The z of a viewport point is the distance along the view direction in world units, not a
    // normalised depth, which is why the table repeats the world z there.
    struct Case {
        const char* name;
        bool ortho;
        Vector3 world;
        Vector3 viewport;
    };
    // Camera at the origin looking down +z: perspective fov 90, or orthographic size 5; aspect 2 for both.
    const Case cases[] = {
        {"centre", false, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"right edge", false, {20, 0, 10}, {1, 0.5f, 10}},
        {"upper left quarter", false, {-10, 5, 10}, {0.25f, 0.75f, 10}},
        {"bottom edge, far", false, {0, -100, 100}, {0.5f, 0, 100}},
        {"ortho centre", true, {0, 0, 3}, {0.5f, 0.5f, 3}},
        {"ortho right edge", true, {10, 0, 1}, {1, 0.5f, 1}},
        {"ortho ignores depth", true, {-5, -2.5f, 50}, {0.25f, 0.25f, 50}},
    };
    // At fov 90 the half height of the view equals the depth, so at depth 10 it is 10 high and,
    // with aspect 2, 20 wide on each side. World x -10 gives 0.5 - 10/40 = 0.25 and y 5 gives 0.5
    // + 5/20 = 0.75. Orthographic size 5 is a half height of 5 and a half width of 10 at any
    // depth, so x -5 gives 0.5 - 5/20 = 0.25.
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90;
    cam->orthographicSize = 5;
    cam->setAspect(2);
    for (const Case& c : cases) {
        // The same camera switches between the two modes, so a conversion has to use the field as
        // it stands at the call and not a matrix kept from an earlier case.
        cam->orthographic = c.ortho;
        ExpectNearVec(cam->WorldToViewportPoint(c.world), c.viewport, 1e-5f, c.name);
    }
}

TEST_F(Rendering, WorldViewportAndScreenRoundTrips) {
    struct Setup {
        const char* name;
        Vector3 pos, euler;
        bool ortho;
        float fov;
        Rect rect;
    };
    const Setup setups[] = {
        {"level camera", {3, 4, -15}, {12, 0, 0}, false, 60, {0, 0, 1, 1}},
        {"turned and rolled", {-2, 7, 5}, {30, 135, 10}, false, 40, {0, 0, 1, 1}},
        {"top-down ortho", {1, 5, 2}, {90, 0, 0}, true, 60, {0, 0, 1, 1}},
        {"half-screen viewport", {0, 1, -8}, {0, -20, 0}, false, 75, {0.5f, 0.25f, 0.5f, 0.5f}},
    };
    // Some of these lie behind a camera: {0.1, 0.2, -30} is behind the level camera at z -15. The
    // round trip has to hold for negative depth as well, so the sign of z must survive both
    // directions.
    const Vector3 points[] = {{0, 0, 0}, {2.5f, -1, 4}, {-6, 3, 20}, {0.1f, 0.2f, -30}, {10, 10, 10}};
    for (const Setup& s : setups) {
        Camera* cam = MakeCamera(s.pos, s.euler, "Untagged", s.name);
        cam->orthographic = s.ortho;
        cam->fieldOfView = s.fov;
        cam->rect = s.rect;
        for (const Vector3& p : points) {
            std::string what = std::string(s.name) + " point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                               std::to_string(p.z) + ")";
            Vector3 v = cam->WorldToViewportPoint(p);
            ExpectNearVec(cam->ViewportToWorldPoint(v), p, 1e-4f, what + " via viewport");
            Vector3 sp = cam->WorldToScreenPoint(p);
            ExpectNearVec(cam->ScreenToWorldPoint(sp), p, 1e-4f, what + " via screen");
            // Ties the two spaces together: the same world point reached through the screen must
            // give the viewport point computed directly, also for the camera that covers only part
            // of the screen.
            ExpectNearVec(cam->ScreenToViewportPoint(sp), v, 1e-5f, what + " screen to viewport");
        }
    }
}

TEST_F(Rendering, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = MakeCamera({0, 2, -10}, {0, 90, 0});  // looking down +x
    struct Case {
        Vector3 world;
        bool behind;
    };
    // The camera looks down +x from x 0, so depth here is simply the world x. {1, 50, 30} is far
    // outside the picture yet 1 unit ahead, so its z stays positive: the sign tells front from
    // back and nothing about being on screen.
    const Case cases[] = {{{5, 2, -10}, false}, {{-5, 2, -10}, true}, {{-0.01f, 2, -10}, true}, {{1, 50, 30}, false}};
    for (const Case& c : cases) {
        Vector3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_EQ(v.z < 0, c.behind) << c.world.x;
        EXPECT_TRUE(Finite(v));
    }
    // A point behind lands where its reflection through the camera does, so an "on screen" test needs z > 0.
    Vector3 ahead = cam->WorldToViewportPoint({5, 3, -9});
    // Seen from the camera at {0, 2, -10} the two points are at offsets (5, 1, 1) and (-5, -1,
    // -1). Dividing by depth gives 1/5 and -1/-5, the same picture position, and only z tells them
    // apart.
    Vector3 behind = cam->WorldToViewportPoint({-5, 1, -11});
    EXPECT_NEAR(ahead.x, behind.x, 1e-5f);
    EXPECT_NEAR(ahead.y, behind.y, 1e-5f);
    EXPECT_GT(ahead.z, 0);
    EXPECT_LT(behind.z, 0);
    // A point on the camera plane still converts to something finite.
    EXPECT_TRUE(Finite(cam->WorldToViewportPoint({0, 3, -10})));
}

TEST_F(Rendering, ScreenPointRaysStartOnTheNearPlane) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // Half of the default 2400 x 1080 screen, so the ray runs along the view axis. It starts at
    // the near plane, 0.3 in front of the camera by default: z -9.7 rather than -10.
    CameraRay centre = cam->ScreenPointToRay({1200, 540, 0});
    ExpectNearVec(centre.origin, {0, 0, -10 + cam->nearClipPlane}, 1e-5f, "origin");
    ExpectNearVec(centre.direction, {0, 0, 1}, 1e-5f, "direction");
    CameraRay corner = cam->ScreenPointToRay({2400, 1080, 0});
    // A corner ray leans away from the axis, so its direction has unit length only if it is
    // normalised after unprojecting.
    EXPECT_NEAR(corner.direction.magnitude(), 1, 1e-5f);
    // The ray through a pixel passes through the world point that pixel shows.
    Vector3 p(3, 1, 12);
    CameraRay through = cam->ScreenPointToRay(cam->WorldToScreenPoint(p));
    // Measured from the ray's own origin on the near plane, as that is where callers start walking
    // along the ray.
    Vector3 toP = (p - through.origin).normalized();
    ExpectNearVec(toP, through.direction, 1e-4f, "through point");
    cam->orthographic = true;
    // Orthographic rays are parallel, so even the corner pixel looks straight ahead, where a
    // perspective ray would spread outwards.
    CameraRay ortho = cam->ScreenPointToRay({0, 0, 0});
    ExpectNearVec(ortho.direction, {0, 0, 1}, 1e-5f, "ortho direction");
}

TEST_F(Rendering, AZeroSizedScreenNeverDividesByZero) {
    LogCapture log;
    // Set before the camera exists, so that its pixel size, aspect and matrices are all worked out
    // from a screen of zero size. The aspect falls back to 1 in place of 0/0.
    Screen::SetResolution(0, 0);
    Camera* cam = MakeCamera();
    MeshRenderer* r = MakeRenderer({0, 0, 10});
    EXPECT_EQ(Screen::aspect(), 1.f);
    EXPECT_EQ(cam->pixelWidth(), 0);
    EXPECT_EQ(cam->pixelHeight(), 0);
    EXPECT_EQ(cam->aspect(), 1.f);
    EXPECT_TRUE(Finite(cam->WorldToScreenPoint({1, 2, 3})));
    EXPECT_TRUE(Finite(cam->ScreenToWorldPoint({1, 2, 3})));
    EXPECT_TRUE(Finite(cam->ScreenToViewportPoint({5, 5, 1})));
    CameraRay ray = cam->ScreenPointToRay({0, 0, 0});
    EXPECT_TRUE(Finite(ray.origin));
    EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
    // One NaN or infinity in this matrix would spread to the conversions and to the visibility
    // check below.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(cam->projectionMatrix().e[static_cast<size_t>(i)]));
    rt->Frame(test::kFrame);
    // Visibility depends on the view volume and not on pixels: with the fallback aspect of 1 a box
    // straight ahead still counts as seen.
    EXPECT_TRUE(r->isVisible());
    for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// ---------------- cameras: lookup, projection, hooks ----------------

TEST_F(Rendering, MainCameraIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera({}, {}, "Untagged", "UI");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {}, "MainCamera", "First");
    Camera* second = MakeCamera({}, {}, "MainCamera", "Second");
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // An inactive object takes its camera out of the lookup just as disabling the component does.
    second->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Only the untagged camera is left: First is disabled and Second sits on an inactive object.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    first->setEnabled(true);
    // The list holds enabled cameras whatever their tag, while main() skips the untagged one in
    // front.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui, first}));
    // No frame runs between this and the next check, so the destroyed camera has to leave the
    // lookup at once. Second is still inactive and cannot take its place.
    DestroyImmediate(&first->sceneObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Rendering, ProjectionAndAspectOverridesAndResets) {
    Camera* cam = MakeCamera();
    EXPECT_NEAR(cam->aspect(), 2400.f / 1080.f, 1e-6f);
    EXPECT_EQ(cam->projectionMatrix(), Matrix4x4::Perspective(60, 2400.f / 1080.f, 0.3f, 1000));
    cam->setAspect(1.5f);
    EXPECT_EQ(cam->projectionMatrix(), Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000));
    // Drops the fixed 1.5, so the aspect follows the screen again and the resize on the next line
    // shows up as 1600/1200.
    cam->ResetAspect();
    Screen::SetResolution(1600, 1200);
    EXPECT_NEAR(cam->aspect(), 4.f / 3.f, 1e-6f);

    // A mirrored projection (x negated in view space) mirrors the viewport too; the reset undoes it.
    Vector3 p(2, 1, 10);
    Vector3 plain = cam->WorldToViewportPoint(p);
    // The scale stands on the right, so x is negated in view space before the projection applies.
    // At depth 10 with fov 60 and aspect 4/3 the view is about 15.4 wide: x 2 lands at about 0.63
    // without the mirror and at about 0.37 with it.
    cam->setProjectionMatrix(cam->defaultProjectionMatrix() * Matrix4x4::Scale({-1, 1, 1}));
    EXPECT_TRUE(cam->hasCustomProjection());
    Vector3 mirrored = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(mirrored.x, 1 - plain.x, 1e-6f);
    EXPECT_NEAR(mirrored.y, plain.y, 1e-6f);
    // The way back has to invert the custom matrix; using the default one would return x as -2.
    ExpectNearVec(cam->ViewportToWorldPoint(mirrored), p, 1e-4f, "mirrored round trip");
    cam->ResetProjectionMatrix();
    EXPECT_EQ(cam->projectionMatrix(), cam->defaultProjectionMatrix());
}

TEST_F(Rendering, RenderHooksRunPerCameraInDepthOrder) {
    Camera* back = MakeCamera({}, {}, "Untagged", "Back");
    back->depth = -1;
    Camera* main = MakeCamera({}, {}, "MainCamera", "Main");
    Camera* ui = MakeCamera({}, {}, "Untagged", "UI");
    ui->depth = 1;
    Camera* off = MakeCamera({}, {}, "Untagged", "Off");
    off->setEnabled(false);
    std::vector<std::string> trace;
    // The hook for Main changes global state and then throws. Its end hook must still run, or the
    // inverted culling would stay on for the cameras after it.
    auto b = Camera::beginRendering().Add([&](Camera& c) {
        trace.push_back("begin " + c.sceneObject().name());
        if (&c == main) {
            Graphics::setInvertCulling(true);
            throw std::runtime_error("hook failed");  // logged; the pass and the end hook go on
        }
    });
    auto e = Camera::endRendering().Add([&](Camera& c) {
        trace.push_back("end " + c.sceneObject().name() + (Graphics::invertCulling() ? " inverted" : ""));
        // Undoing the flag per camera is what keeps \"inverted\" out of the UI entry of the trace.
        Graphics::setInvertCulling(false);
    });
    LogCapture log;
    rt->Frame(test::kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"begin Back", "end Back", "begin Main", "end Main inverted", "begin UI", "end UI"}));
    EXPECT_TRUE(log.contains("hook failed"));
    EXPECT_FALSE(Graphics::invertCulling());
    // The pass counts as rendered although its begin hook threw.
    EXPECT_EQ(main->renderCount(), 1);
    EXPECT_EQ(off->renderCount(), 0);

    trace.clear();
    // Render works on a disabled camera too: enabled only decides whether the frame picks the
    // camera up.
    off->Render();  // rendering by hand runs the hooks for that camera alone
    EXPECT_EQ(trace, (std::vector<std::string>{"begin Off", "end Off"}));
    EXPECT_EQ(off->renderCount(), 1);
    // Both hooks hold references to locals of this test, and the hook lists are reached through
    // static calls. They are removed here before those locals go out of scope.
    Camera::beginRendering().Remove(b);
    Camera::endRendering().Remove(e);
}

// ---------------- visibility ----------------

TEST_F(Rendering, VisibilityFollowsViewVolumeMaskAndState) {
    struct Case {
        const char* name;
        Vector3 pos;
        Vector3 size;
        int layer;
        bool disabled, inactive;
        bool visible;
    };
    // Main camera at the origin looking down +z, fov 60, 2400 x 1080, near 0.3, far 1000; mask without layer 4.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {1, 1, 1}, 0, false, false, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, 0, false, false, false},
        {"past the far plane", {0, 0, 1002}, {1, 1, 1}, 0, false, false, false},
        {"far off to the side", {30, 0, 10}, {1, 1, 1}, 0, false, false, false},
        {"big box reaching into view", {30, 0, 10}, {50, 1, 1}, 0, false, false, true},
        {"around the camera", {0, 0, 0}, {4, 4, 4}, 0, false, false, true},
        {"layer the camera does not see", {0, 0, 10}, {1, 1, 1}, 4, false, false, false},
        {"renderer disabled", {0, 0, 10}, {1, 1, 1}, 0, true, false, false},
        {"object inactive", {0, 0, 10}, {1, 1, 1}, 0, false, true, false},
    };
    Camera* cam = MakeCamera();
    cam->cullingMask = ~Layers::Mask(4);
    std::vector<MeshRenderer*> list;
    for (const Case& c : cases) {
        MeshRenderer* r = MakeRenderer(c.pos, c.name, c.layer);
        r->size = c.size;
        // Switched off before the first frame, so these renderers were never visible and no event
        // at all is expected from them.
        if (c.disabled) r->setEnabled(false);
        if (c.inactive) r->sceneObject().SetActive(false);
        list.push_back(r);
    }
    rt->Frame(test::kFrame);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->isVisible(), cases[i].visible) << cases[i].name;
        size_t n = 0;
        // Adds 1 for each event carrying this case's label. A visible renderer must report exactly
        // once, and a hidden one must not report becoming invisible, since it was not visible
        // before.
        for (auto& e : g_events) n += e.who == cases[i].name;
        EXPECT_EQ(n, cases[i].visible ? 1u : 0u) << cases[i].name;
    }
}

TEST_F(Rendering, LeavingTheViewRaisesBecameInvisibleInThatFrame) {
    MakeCamera();
    MeshRenderer* r = MakeRenderer({0, 0, 10}, "runner");
    auto* mover = r->sceneObject().AddComponent<FrameMover>();
    // The mover acts in Update of frame 3 and the render pass follows in that same frame, so the
    // loss of visibility is stamped 3 and not 4.
    mover->atFrame = 3;
    mover->to = {0, 0, -10};
    rt->RunFrames(6, test::kFrame);
    // Six frames give two events: messages mark a change of state and are not repeated while it
    // lasts.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_TRUE(g_events[0].visible);
    EXPECT_EQ(g_events[0].frame, 0);
    EXPECT_FALSE(g_events[1].visible);
    EXPECT_EQ(g_events[1].frame, 3);
    EXPECT_FALSE(r->isVisible());
}

TEST_F(Rendering, VisibilityEventsReachEveryBehaviourOfTheObject) {
    MakeCamera();
    MeshRenderer* r = MakeRenderer({0, 0, 10}, "first");
    auto* second = r->sceneObject().AddComponent<VisibilityProbe>();
    second->label = "second, disabled";
    // Visibility messages ignore the enabled flag, so this probe is expected to record its event
    // as well.
    second->setEnabled(false);
    // An exception from one behaviour must not cost the other its message. It ends up in the log,
    // and both events are recorded because the probe writes before it throws.
    r->sceneObject().GetComponent<VisibilityProbe>()->throwOnVisible = true;
    LogCapture log;
    rt->Frame(test::kFrame);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].who, "first");
    EXPECT_EQ(g_events[1].who, "second, disabled");
    EXPECT_TRUE(log.contains("probe failed"));
}

TEST_F(Rendering, AnyEnabledCameraMakesARendererVisible) {
    Camera* main = MakeCamera();
    Camera* side = MakeCamera({0, 0, 0}, {0, 180, 0}, "Untagged", "Side");  // looking down -z
    // Behind the main camera and in front of the side camera, so only the latter can make it
    // visible.
    MeshRenderer* r = MakeRenderer({0, 0, -10});
    rt->Frame(test::kFrame);
    EXPECT_TRUE(r->isVisible());
    side->setEnabled(false);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(r->isVisible());
    // The box moves in front of the main camera next, which leaves the empty mask as the only
    // thing hiding it.
    main->cullingMask = 0;  // sees nothing
    r->transform().setPosition({0, 0, 10});
    rt->Frame(test::kFrame);
    EXPECT_FALSE(r->isVisible());
    // One event for appearing and one for vanishing. The third frame adds none, as the box was
    // already hidden.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_FALSE(g_events[1].visible);
}

TEST_F(Rendering, ForcedVisibilityAndInactiveObjects) {
    MakeCamera();
    MeshRenderer* r = MakeRenderer({0, 0, -10}, "forced");
    // The box is behind the camera, so the override alone makes it visible.
    r->overrideVisibility(true);
    rt->Frame(test::kFrame);
    EXPECT_TRUE(r->isVisible());
    // An empty optional hands the decision back to the cameras, which is different from forcing
    // false. The box then vanishes and raises the second event.
    r->overrideVisibility(std::nullopt);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(r->isVisible());
    ASSERT_EQ(g_events.size(), 2u);

    // Going inactive while visible clears the flag without a message; coming back in view tells again.
    r->transform().setPosition({0, 0, 10});
    rt->Frame(test::kFrame);
    r->sceneObject().SetActive(false);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(r->isVisible());
    // Three so far: visible by force, invisible once the override ended, visible after the move to
    // the front. The deactivation added none.
    EXPECT_EQ(g_events.size(), 3u);
    r->sceneObject().SetActive(true);
    rt->Frame(test::kFrame);
    ASSERT_EQ(g_events.size(), 4u);
    EXPECT_TRUE(g_events[3].visible);
}

TEST_F(Rendering, WorldBoundsFollowTheTransform) {
    struct Case {
        const char* name;
        Vector3 center, size, pos, euler, scale;
        Vector3 wantCenter, wantSize;
    };
    // The result is the axis-aligned box around the turned and scaled one. With scale {2, 3, 1}
    // the centre offset 1 becomes 3 and the size 2, 2, 2 becomes 4, 6, 2. In the eighth turn the
    // corners at (1, 1) swing out to the square root of 2 on the axis, so the width grows from 2
    // to about 2.83.
    const Case cases[] = {
        {"unit box moved", {}, {1, 1, 1}, {1, 2, 3}, {}, {1, 1, 1}, {1, 2, 3}, {1, 1, 1}},
        {"offset centre scaled", {0, 1, 0}, {2, 2, 2}, {0, 0, 0}, {}, {2, 3, 1}, {0, 3, 0}, {4, 6, 2}},
        {"quarter turn swaps x and z", {}, {4, 1, 2}, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {2, 1, 4}},
        {"eighth turn widens", {}, {2, 2, 2}, {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {2.828427f, 2, 2.828427f}},
    };
    for (const Case& c : cases) {
        SceneObject* o = rt->CreateObject(c.name);
        o->transform().setPosition(c.pos);
        o->transform().setEulerAngles(c.euler);
        o->transform().setLocalScale(c.scale);
        auto* r = o->AddComponent<SkinnedMeshRenderer>();
        r->center = c.center;
        r->size = c.size;
        // Read without running a frame, so the box has to be worked out from the transform as it
        // is at the call.
        Bounds b = r->bounds();
        ExpectNearVec(b.center, c.wantCenter, 1e-5f, std::string(c.name) + " centre");
        ExpectNearVec(b.size(), c.wantSize, 1e-5f, std::string(c.name) + " size");
    }
    // A mesh filter's vertices take over from the box.
    SceneObject* o = rt->CreateObject("meshed");
    Mesh* mesh = Mesh::Create("quad");
    // x runs from -1 to 3 and z from -2 to 2, so the centre is {1, 0, 0} and the size {4, 0, 4}.
    // The flat y stays at 0 and gets no padding.
    mesh->vertices = {{-1, 0, -2}, {3, 0, -2}, {3, 0, 2}, {-1, 0, 2}};
    o->AddComponent<MeshFilter>()->setMesh(mesh);
    Bounds b = o->AddComponent<MeshRenderer>()->bounds();
    ExpectNearVec(b.center, {1, 0, 0}, 1e-6f, "mesh centre");
    ExpectNearVec(b.size(), {4, 0, 4}, 1e-6f, "mesh size");
}

TEST_F(Rendering, LineRendererPointsAndBounds) {
    MakeCamera();
    SceneObject* o = rt->CreateObject("thread");
    o->transform().setPosition({100, 0, 0});
    auto* line = o->AddComponent<LineRenderer>();
    line->setPositionCount(2);
    line->SetPosition(0, {0, 5, 10});
    line->SetPosition(1, {0, 1, 10});
    line->startWidth = 0.2f;
    line->endWidth = 0.1f;
    // The points span y 1 to 5, and the larger of the two widths pads the box by half of 0.2 on
    // each side: 4 + 0.2 = 4.2 in height and 0.2 in x and z.
    Bounds b = line->bounds();  // world space: the object's position does not matter
    ExpectNearVec(b.center, {0, 3, 10}, 1e-6f, "centre");
    ExpectNearVec(b.size(), {0.2f, 4.2f, 0.2f}, 1e-6f, "size");
    LogCapture log;
    // Valid indices are 0 and 1. An index past the end is logged and dropped, and it does not make
    // the line longer.
    line->SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(log.contains("position index 2"));
    EXPECT_EQ(line->positionCount(), 2);
    rt->Frame(test::kFrame);
    EXPECT_TRUE(line->isVisible());
    // The points now sit at x 100 and depth 10, where the view reaches only about 12.8 sideways.
    line->useWorldSpace = false;  // now the points hang off the far-away object
    rt->Frame(test::kFrame);
    EXPECT_FALSE(line->isVisible());
}

// ---------------- materials ----------------

TEST_F(Rendering, RendererMaterialIsCopiedOnceAndSharedStaysUntouched) {
    Material* shared = Material::Create("Kavri/Dissolve", {"_alpha_cutout", "_Color"});
    shared->setName("Orc_Body");
    MeshRenderer* a = MakeRenderer({}, "a");
    MeshRenderer* b = MakeRenderer({}, "b");
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);

    // The first access makes a copy for this renderer and puts it into the slot, so later calls to
    // material() and also sharedMaterial() return that copy.
    Material* inst = a->material();
    ASSERT_NE(inst, nullptr);
    EXPECT_NE(inst, shared);
    EXPECT_EQ(inst->name(), "Orc_Body (Instance)");
    EXPECT_TRUE(inst->isInstance());
    EXPECT_EQ(a->material(), inst);
    EXPECT_EQ(a->sharedMaterial(), inst);
    inst->SetFloat("_alpha_cutout", 1);
    EXPECT_EQ(shared->GetFloat("_alpha_cutout"), 0);
    // Checked before the next line on purpose: calling b->material() makes a copy for b as well
    // and replaces its shared one.
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_NE(b->material(), inst);

    // Putting the shared one back ends the copy: the next access copies again.
    a->setSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    Material* again = a->material();
    EXPECT_NE(again, inst);
    EXPECT_NE(again, shared);
    // The new copy is taken from the shared material, so the 1 written to the first copy is gone.
    EXPECT_EQ(again->GetFloat("_alpha_cutout"), 0);
}

TEST_F(Rendering, MaterialsArrayCopiesEverySlotOnce) {
    Material* body = Material::Create("Std", {"_Color"});
    Material* eyes = Material::Create("Std", {"_Color"});
    MeshRenderer* r = MakeRenderer({});
    // The empty slot in the middle must stay empty and keep its place, so that the index of the
    // eyes material does not shift.
    r->setSharedMaterials({body, nullptr, eyes});
    std::vector<Material*> first = r->materials();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0], body);
    EXPECT_EQ(first[1], nullptr);
    EXPECT_NE(first[2], eyes);
    // Equal pointers mean that the second call made no further copies.
    EXPECT_EQ(r->materials(), first);
    EXPECT_EQ(r->sharedMaterials(), first);
    // Restoring a remembered array puts those very materials back.
    r->setMaterials({body, nullptr, eyes});
    EXPECT_EQ(r->sharedMaterials(), (std::vector<Material*>{body, nullptr, eyes}));
}

TEST_F(Rendering, MaterialPropertiesQueueAndKeywords) {
    Material* m = Material::Create("Kavri/Water", {"_alpha_cutout", "_Color"});
    EXPECT_TRUE(m->HasProperty("_alpha_cutout"));
    EXPECT_TRUE(m->HasProperty(Shader::PropertyToID("_Color")));
    EXPECT_FALSE(m->HasProperty("_Dark_Blend"));
    m->SetFloat("_Dark_Blend", 1);  // the shader lacks it: ignored
    EXPECT_FALSE(m->HasProperty("_Dark_Blend"));
    // Reading a property the shader lacks gives 0 and does not fail.
    EXPECT_EQ(m->GetFloat("_Dark_Blend"), 0);
    m->SetColor("_Color", Color::red());
    EXPECT_EQ(m->color(), Color::red());
    // A property can be set by id and read by name, since both lead to the same value.
    m->SetFloat(Shader::PropertyToID("_alpha_cutout"), 0.5f);
    EXPECT_EQ(m->GetFloat("_alpha_cutout"), 0.5f);

    EXPECT_EQ(m->renderQueue(), 2000);
    m->setTransparent(true);
    EXPECT_EQ(m->renderQueue(), 3000);
    m->setRenderQueue(2450);  // lowered, then given back to the shader
    EXPECT_EQ(m->renderQueue(), 2450);
    // -1 clears the explicit queue. The material is still transparent, so it goes back to 3000 and
    // not to the opaque 2000.
    m->setRenderQueue(-1);
    EXPECT_EQ(m->renderQueue(), 3000);

    m->EnableKeyword("_EMISSION");
    // Keywords form a set: enabling one twice stores it once, so a single disable is enough to
    // turn it off.
    m->EnableKeyword("_EMISSION");
    EXPECT_EQ(m->shaderKeywords().size(), 1u);
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    m->DisableKeyword("_EMISSION");
    EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));

    // Only two things are relied on: the same name gives the same id, and different names give
    // different ids. The number itself carries no meaning for callers.
    EXPECT_EQ(Shader::PropertyToID("_channelIndex"), Shader::PropertyToID("_channelIndex"));
    EXPECT_NE(Shader::PropertyToID("_channelIndex"), Shader::PropertyToID("_seed"));
    EXPECT_EQ(Shader::IdToName(Shader::PropertyToID("_seed")), "_seed");
}

TEST_F(Rendering, PropertyBlocksOverridePerRendererWithoutACopy) {
    Material* shared = Material::Create("Kavri/Glow", {"_channelIndex"});
    MeshRenderer* r = MakeRenderer({});
    r->setSharedMaterial(shared);
    MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    // A renderer without a block leaves the caller's block empty.
    EXPECT_TRUE(block.isEmpty());
    int id = Shader::PropertyToID("_channelIndex");
    block.SetInt(id, 3);
    r->SetPropertyBlock(block);
    MaterialPropertyBlock back;
    r->GetPropertyBlock(back);
    EXPECT_EQ(back.GetInt(id), 3);
    // The value was stored as an int by id and is read as a float by name, so the block converts
    // between number types.
    EXPECT_EQ(back.GetFloat("_channelIndex"), 3.f);
    EXPECT_TRUE(r->HasPropertyBlock());
    // Unlike material(), a property block leaves the renderer on the shared material, whose own
    // value stays 0.
    EXPECT_EQ(r->sharedMaterial(), shared);
    EXPECT_EQ(shared->GetInt(id), 0);
}

TEST_F(Rendering, CopiedMaterialsGoWithTheSceneThatUsedThem) {
    // Starts in scene 0, so that loading it again below throws out the objects made here, except
    // the one marked to stay.
    rt->Boot(0);
    Material* shared = Material::Create("Std", {"_Color"});
    MeshRenderer* inScene = MakeRenderer({}, "in scene");
    inScene->setSharedMaterial(shared);
    // A Ref turns false once its object is destroyed, so it can be tested after the load where a
    // raw pointer would dangle.
    Ref<Material> sceneCopy = inScene->material();
    MeshRenderer* kept = MakeRenderer({}, "kept");
    DontDestroyOnLoad(kept->sceneObject());
    kept->setSharedMaterial(shared);
    Ref<Material> keptCopy = kept->material();
    rt->LoadScene(0);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(sceneCopy);
    EXPECT_TRUE(keptCopy);
    // The shared material was created by hand and belongs to no renderer, so the scene change
    // leaves it alone.
    EXPECT_TRUE(Ref<Material>(shared));
    // The kept renderer goes on using its existing copy and does not make a new one after the
    // load.
    EXPECT_EQ(kept->material(), keptCopy.get());
}

TEST_F(Rendering, MaterialAndTexturesLoadFromContent) {
    auto* m = Resources::Load<Material>("RenderTest/Dissolve");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "Dissolve");
    EXPECT_EQ(m->shader(), "Kavri/Dissolve");
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_EQ(m->GetFloat("_alpha_cutout"), 0.25f);
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(m->GetVector("_WaterUVStart"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m->GetInt("_channelIndex"), 2);
    ASSERT_NE(m->mainTexture(), nullptr);
    EXPECT_EQ(m->mainTexture()->width(), 64);
    EXPECT_EQ(m->mainTexture()->height(), 32);
    // The property is declared in the content without a texture: it exists, and reading it gives
    // null.
    EXPECT_TRUE(m->HasProperty("_RippleTex"));
    EXPECT_EQ(m->GetTexture("_RippleTex"), nullptr);
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(m->HasProperty("_Alpha"));
    // A second load returns the same object, so a change made through one pointer is seen by all
    // who loaded this path.
    EXPECT_EQ(Resources::Load<Material>("RenderTest/Dissolve"), m);

    auto* rtex = Resources::Load<RenderTexture>("RenderTest/Reflection");
    ASSERT_NE(rtex, nullptr);
    // A render texture from content arrives already created, while one made with
    // RenderTexture::New waits for Create.
    EXPECT_TRUE(rtex->IsCreated());
    EXPECT_EQ(rtex->depth(), 16);
    EXPECT_EQ(rtex->width(), 256);
}

TEST_F(Rendering, BadRenderContentNamesTheFileAndKey) {
    struct Case {
        const char* file;
        const char* json;
        const char* key;
    };
    // Each entry breaks one rule: a wrong value type, an unknown key, too few numbers, a missing
    // size or an unsupported depth. The key is the full dotted path down to the offending entry,
    // so the log line leads straight to the place in the file.
    const Case cases[] = {
        {"ShaderNotText", R"({"material": {"shader": 3}})", "key 'material.shader'"},
        {"UnknownKey", R"({"material": {"propertys": {}}})", "key 'material.propertys'"},
        {"PropertyText", R"({"material": {"properties": {"_A": "x"}}})", "key 'material.properties._A'"},
        {"PropertyKind", R"({"material": {"properties": {"_A": {"colour": [1, 1, 1]}}}})", "key 'material.properties._A.colour'"},
        {"ShortColour", R"({"material": {"properties": {"_A": [1, 1]}}})", "key 'material.properties._A'"},
        {"NoWidth", R"({"texture": {"height": 4}})", "key 'texture.width'"},
        {"OddDepth", R"({"rendertexture": {"width": 4, "height": 4, "depth": 8}})", "key 'rendertexture.depth'"},
    };
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kavri_render_content_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources" / "Bad");
    // The stream is a temporary, so it closes at the end of the statement and the file is complete
    // before the runtime below reads it.
    for (const Case& c : cases) std::ofstream(dir / "Resources" / "Bad" / (std::string(c.file) + ".json")) << c.json;
    std::ofstream(dir / "Resources" / "Bad" / "MissingTexture.json")
        << R"({"material": {"properties": {"_MainTex": {"texture": "Nowhere/Stone"}}}})";
    {
        // While this runtime lives, Resources reads from the temporary folder. The block ends it
        // before the folder is removed.
        auto local = test::MakeRuntime(dir.string(), RegisterRendering);
        for (const Case& c : cases) {
            // A new capture per case, so the count below covers only this load.
            LogCapture log;
            EXPECT_EQ(Resources::LoadObject(std::string("Bad/") + c.file), nullptr) << c.file;
            // One bad file must give one message and no follow-up errors. ASSERT stops the test
            // here, because the next lines read the first entry.
            ASSERT_EQ(log.lines().size(), 1u) << c.file;
            EXPECT_NE(log.lines()[0].text.find(std::string(c.file) + ".json"), std::string::npos) << log.lines()[0].text;
            EXPECT_NE(log.lines()[0].text.find(c.key), std::string::npos) << log.lines()[0].text;
        }
        // A texture that is not there leaves its slot empty; the material still loads.
        LogCapture log;
        auto* m = Resources::Load<Material>("Bad/MissingTexture");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mainTexture(), nullptr);
        EXPECT_TRUE(log.contains("key 'material.properties._MainTex.texture'"));
        EXPECT_TRUE(log.contains("'Nowhere/Stone' not found"));
    }
    fs::remove_all(dir);
}

// ---------------- textures, screen and settings ----------------

TEST_F(Rendering, RenderTextureResizesOnlyWhenReleased) {
    RenderTexture* t = RenderTexture::New(256, 256, 16, RenderTextureFormat::ARGB32, "WaterRT_Pool");
    EXPECT_FALSE(t->IsCreated());
    EXPECT_TRUE(t->Create());
    LogCapture log;
    // Refused with a log line while the texture is created; the width stays 256 until Release
    // allows a new size.
    t->setWidth(128);
    EXPECT_TRUE(log.contains("cannot change size while created"));
    EXPECT_EQ(t->width(), 256);
    t->Release();
    t->SetSize(1200, 540);
    t->Create();
    EXPECT_TRUE(t->IsCreated());
    EXPECT_EQ(t->width(), 1200);
    EXPECT_EQ(t->height(), 540);

    // A camera drawing into a texture measures itself by the texture, not the screen.
    Camera* cam = MakeCamera();
    cam->targetTexture = t;
    EXPECT_EQ(cam->pixelWidth(), 1200);
    EXPECT_NEAR(cam->aspect(), 1200.f / 540.f, 1e-6f);

    Texture2D* tex = Texture2D::Create(2, 2, "noise");
    tex->SetPixels({Color::red(), Color::green(), Color::blue(), Color::white()});
    tex->Apply();
    EXPECT_EQ(tex->GetPixel(1, 1), Color::white());
    // Coordinates outside the texture are clamped: (-3, 0) reads (0, 0), which is red. Wrapping
    // around would have given x 1, the green pixel.
    EXPECT_EQ(tex->GetPixel(-3, 0), Color::red());
    // A list of the wrong length is refused as a whole, so not even the first pixel turns black.
    tex->SetPixels({Color::black()});
    EXPECT_TRUE(log.contains("SetPixels got 1 pixels, expected 4"));
    EXPECT_EQ(tex->GetPixel(0, 0), Color::red());
    EXPECT_EQ(tex->applyCount(), 1);
}

TEST_F(Rendering, ScreenSizeSafeAreaAndOrientation) {
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 2400, 1080));
    // Turning to portrait swaps width and height, and a safe area that was not set by hand follows
    // the new size.
    Screen::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));
    Screen::setOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::width(), 2400);
    // Once set by hand the safe area survives a change of resolution unaltered, even though 90 +
    // 2220 is wider than the new 1920. It follows the screen again only after ResetSafeArea.
    Screen::setSafeArea(Rect(90, 0, 2220, 1080));
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(Screen::safeArea(), Rect(90, 0, 2220, 1080));
    Screen::ResetSafeArea();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1920, 1080));
    // A negative width is stored as 0, so code reading the size has to cope with zero but not with
    // negative numbers.
    Screen::SetResolution(-5, 10);
    EXPECT_EQ(Screen::width(), 0);

    // Each runtime has its own screen, starting from the default.
    {
        auto other = test::MakeRuntime(test::FixtureContent(), RegisterRendering);
        EXPECT_EQ(Screen::width(), 2400);
        Screen::SetResolution(640, 480);
    }
    // The static calls reach the fixture's screen again once the inner runtime is gone, and its
    // width is still the 0 set above, not 640.
    EXPECT_EQ(Screen::width(), 0);
}

TEST_F(Rendering, QualityTableFrameRateAndRenderScale) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Null means that the current level has no pipeline of its own; the default one is asked for
    // separately.
    EXPECT_EQ(QualitySettings::renderPipeline(), nullptr);
    RenderPipelineAsset* def = QualitySettings::defaultRenderPipeline();
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->isUniversal());
    EXPECT_EQ(def->renderScale, 1.f);

    LogCapture log;
    // With three levels the valid indices are 0 to 2. Anything else is logged, and neither the
    // level nor the apply count changes.
    QualitySettings::SetQualityLevel(7);
    EXPECT_TRUE(log.contains("Quality level 7 does not exist"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::applyCount(), 0);
    // Setting the level that is already active still counts as an apply. The second argument marks
    // the expensive part, so these two calls give 2 applies and 1 expensive one.
    QualitySettings::SetQualityLevel(2, true);
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::applyCount(), 2);
    EXPECT_EQ(QualitySettings::expensiveApplyCount(), 1);

    // Resources takes ownership through the unique_ptr and hands back a plain pointer of a base
    // type, hence the cast on the next line.
    auto* own = Resources::Add("RenderTest/LowPipeline", std::make_unique<RenderPipelineAsset>());
    QualitySettings::SetRenderPipelineAssetAt(0, static_cast<RenderPipelineAsset*>(own));
    // Level 0 is the active level at this point, so the new asset shows without another
    // SetQualityLevel.
    EXPECT_EQ(QualitySettings::renderPipeline(), own);

    QualitySettings::setVSyncCount(0);
    QualitySettings::setTargetFrameRate(30);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(QualitySettings::targetFrameRate(), 30);
    // Zero is not kept as a rate: it reads back as -1.
    QualitySettings::setTargetFrameRate(0);
    EXPECT_EQ(QualitySettings::targetFrameRate(), -1);
}

TEST_F(Rendering, SceneRenderSettingsApplyOnWakeAndResetOnLoad) {
    rt->Boot(0);
    // Created inactive so that the fields can be filled in first. The component copies them to
    // RenderSettings when the object wakes, and on an active object it would do so with its
    // defaults.
    SceneObject* o = rt->CreateObject("Lighting", false);
    auto* s = o->AddComponent<SceneRenderSettings>();
    s->fog = true;
    s->fogColor = Color(0.1f, 0.2f, 0.3f, 1);
    s->fogStartDistance = 15;
    s->fogEndDistance = 40;
    o->SetActive(true);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(RenderSettings::fogEndDistance(), 40.f);
    // The settings are live values that can be changed after the scene applied them. The load
    // below has to drop this change together with the component's own values.
    RenderSettings::setFogEndDistance(RenderSettings::fogEndDistance() + 15);
    EXPECT_EQ(RenderSettings::fogEndDistance(), 55.f);
    rt->LoadScene(0);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogEndDistance(), 300.f);
    EXPECT_EQ(RenderSettings::fogStartDistance(), 0.f);
}

TEST_F(Rendering, CamerasRenderersLightsAndTextLoadFromContent) {
    SceneObject* tpl = Resources::LoadTemplate("RenderTest/Watcher");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Camera::main(), nullptr);  // templates never take part
    SceneObject* o = Instantiate(*tpl);
    auto* cam = o->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    // Instantiating the template makes its camera real, and the tag from the content makes it the
    // main one.
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(cam->fieldOfView, 40.f);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, Color::black());
    EXPECT_EQ(cam->depth, 3.f);
    EXPECT_EQ(cam->pixelWidth(), 256);  // measured by its target texture
    auto* light = o->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::Point);
    EXPECT_EQ(light->range, 12.f);
    // The search in children starts with the object itself, so it finds the light on the root.
    EXPECT_EQ(o->GetComponentInChildren<Light>(), light);

    // Find gives null when there is no such child. The check turns that into a failed ASSERT
    // instead of a null dereference.
    SceneObject* body = o->transform().Find("Body") ? &o->transform().Find("Body")->sceneObject() : nullptr;
    ASSERT_NE(body, nullptr);
    auto* mesh = body->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    // The reference in the template leads to the same loaded material that Resources returns, not
    // to a copy.
    EXPECT_EQ(mesh->sharedMaterial(), Resources::Load<Material>("RenderTest/Dissolve"));
    EXPECT_EQ(mesh->size, Vector3(2, 2, 2));
    auto* text = body->GetComponent<TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "+10");
    EXPECT_EQ(text->color, Color::red());
    EXPECT_EQ(text->anchor, TextMeshAnchor::MiddleCenter);
    auto* line = body->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->enabled());
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->startWidth, 0.05f);
    rt->Frame(test::kFrame);
    EXPECT_TRUE(mesh->isVisible());
    // The line sits on the same object as the visible mesh, so it is its own disabled flag that
    // keeps it hidden.
    EXPECT_FALSE(line->isVisible());
}

TEST_F(Rendering, CopiesKeepCameraAndRendererSettings) {
    // Copies keep the described fields: camera settings, local box, shared materials.
    SceneObject* src = rt->CreateObject("Source");
    auto* cam = src->AddComponent<Camera>();
    cam->orthographic = true;
    cam->cullingMask = Layers::Mask(1);
    // The left half of the screen. The copy is checked through its pixel width: 0.5 * 2400 = 1200.
    cam->rect = Rect(0, 0, 0.5f, 1);
    Material* shared = Material::Create("Std", {});
    auto* r = src->AddComponent<MeshRenderer>();
    r->size = {2, 3, 4};
    r->setSharedMaterial(shared);
    r->setEnabled(false);
    SceneObject* copy = Instantiate(*src);
    auto* cc = copy->GetComponent<Camera>();
    auto* cr = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cc, nullptr);
    ASSERT_NE(cr, nullptr);
    EXPECT_TRUE(cc->orthographic);
    EXPECT_EQ(cc->cullingMask.value, Layers::Mask(1));
    EXPECT_EQ(cc->pixelWidth(), 1200);
    EXPECT_EQ(cr->size, Vector3(2, 3, 4));
    // Both renderers point to the same material afterwards: copying an object does not duplicate
    // its shared materials.
    EXPECT_EQ(cr->sharedMaterial(), shared);
    EXPECT_FALSE(cr->enabled());
    // The source and the copy both count, so the new camera is registered like one added by hand.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
}

}  // namespace
