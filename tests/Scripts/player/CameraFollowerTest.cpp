// The gameplay camera: its depth and fog by the screen's shape, the reflection texture, the shake, the
// framings of one physics step with their order, the lead, and the occluder between camera and hero.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "Scripts/GameModule.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/ObjectFader.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/Screen.h"

using namespace engine;

namespace {

// Compares by component, not by distance. The bound is inclusive, so an eps of 0 demands equal
// values; the tests use that for vectors that are set outright rather than approached.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// ---------------------------------------------------------------- the shipped cave at a screen size

class CameraInCave : public test::HeroTest {
protected:
    // The cave on a screen of w x h pixels; the camera's creation reads it.
    void EnterAt(int w, int h) {
        // Starts from a new runtime, so it can be called once per screen size within a test. The
        // size is set before LoadScene, because the camera takes its depth, fog and texture size
        // from it when it is created; setting it later would leave the values of the old shape.
        Leave();
        rt = test::MakeRuntime(test::ShippedContent());
        Login();
        Screen::SetResolution(w, h);
        rt->LoadScene(test::kGoblinsCave);
        rt->Frame(test::kFrame);  // loaded at its end
        rt->Frame(test::kFrame);  // the first frame
        ASSERT_EQ(rt->activeScene().name, "Goblins_Cave");
        hero = FindObject("Player")->GetComponent<playerController>();
        SceneObject* cam = FindObject("Main Camera");
        ASSERT_NE(cam, nullptr);
        follower = cam->GetComponent<CameraFollower>();
        ASSERT_NE(follower.get(), nullptr);
    }
    Ref<CameraFollower> follower;
};

constexpr float kCaveFogEnd = 28;  // as the scene sets it

TEST_F(CameraInCave, DepthFogAndReflectionFollowTheScreen) {
    // The depths fit -15 * (16/9) / aspect: 2400 x 1080 has an aspect of 2.222 and gives -12, 1440
    // x 1080 has 1.333 and gives -20. The fog end rises by the same distance, so 16:9 ends at 28 +
    // 15 = 43. The reflection is half the screen each way, 960 x 540 for 1920 x 1080.
    struct Case {
        int w, h;
        float depth, fogRaise;
        int reflectionW, reflectionH;
    } cases[] = {
        {1920, 1080, -15, 15, 960, 540},
        {2400, 1080, -12, 12, 1200, 540},
        {1440, 1080, -20, 20, 720, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EnterAt(c.w, c.h);
        EXPECT_NEAR(follower->Z_distance, c.depth, 1e-4f);
        EXPECT_NEAR(RenderSettings::fogEndDistance(), kCaveFogEnd + c.fogRaise, 1e-4f);
        EXPECT_NEAR(RenderSettings::fogStartDistance(), -c.depth, 1e-2f) << "fog starts at the camera's depth";
        EXPECT_TRUE(RenderSettings::fog());
        Color fog = RenderSettings::fogColor();
        Color bg = follower->GetComponent<Camera>()->backgroundColor;
        EXPECT_FLOAT_EQ(bg.r, fog.r);
        EXPECT_FLOAT_EQ(bg.g, fog.g);
        EXPECT_FLOAT_EQ(bg.b, fog.b);
        EXPECT_TRUE(Application::screenNeverSleeps());
        EXPECT_EQ(follower->ReflectionResolution, 1080);
        EXPECT_FLOAT_EQ(follower->Resolution.x, static_cast<float>(c.w));
        EXPECT_FLOAT_EQ(follower->Resolution.y, static_cast<float>(c.h));
        RenderTexture* tex = follower->_RenderTexture.get();
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->width(), c.reflectionW);
        EXPECT_EQ(tex->height(), c.reflectionH);
        EXPECT_FALSE(tex->IsCreated()) << "released for the new size";
        EXPECT_EQ(follower->TargetTransform.get(), follower->PlayerTransform.get());
        ASSERT_NE(follower->PlayerController.get(), nullptr);
        EXPECT_EQ(follower->PlayerController.get(), hero.get());
    }
}

// With the hero at the origin the offset equals the camera's own position. A z of -15 therefore
// shows that the depth was already applied; an offset taken earlier would hold the scene's z and
// pull the camera back there on every follow step.
TEST_F(CameraInCave, TheOffsetIsTakenAfterTheDepthIsSet) {
    EnterAt(1920, 1080);
    // The scene puts the camera at y 2.5 and the hero at the origin.
    ExpectNear(follower->_offset, Vector3(0, 2.5f, -15), 1e-4f, "offset");
}

// The depth is set but the fog end is added to, so repeating a call is not neutral. From 28 it
// goes to 40 on entering at 2400 x 1080, then 55 and 70 for two calls with 16:9, and 90 for 4:3,
// although the depth in between stays at -15.
TEST_F(CameraInCave, EveryRecalculationRaisesTheFogEndAgain) {
    EnterAt(2400, 1080);
    EXPECT_NEAR(RenderSettings::fogEndDistance(), kCaveFogEnd + 12, 1e-4f);
    follower->RecalculateForAspect(16.f / 9.f);
    EXPECT_NEAR(follower->Z_distance, -15, 1e-4f);
    EXPECT_NEAR(follower->transform().position().z, -15, 1e-4f);
    EXPECT_NEAR(RenderSettings::fogEndDistance(), kCaveFogEnd + 12 + 15, 1e-4f);
    follower->RecalculateForAspect(16.f / 9.f);
    EXPECT_NEAR(RenderSettings::fogEndDistance(), kCaveFogEnd + 12 + 30, 1e-4f);
    follower->RecalculateForAspect(4.f / 3.f);
    EXPECT_NEAR(follower->Z_distance, -20, 1e-4f);
    EXPECT_NEAR(RenderSettings::fogEndDistance(), kCaveFogEnd + 12 + 30 + 20, 1e-4f);
}

TEST_F(CameraInCave, AnAspectThatIsNoShapeIsRefused) {
    EnterAt(2400, 1080);
    const float fogEnd = RenderSettings::fogEndDistance();
    // NaN needs its own attention: it compares false with everything, so a plain test for "0 or
    // less" lets it through. A refused value must leave depth and fog end as they were, and the
    // capture inside the loop makes every value log its own message.
    for (float bad : {0.f, -1.f, std::nanf(""), INFINITY}) {
        LogCapture log;
        follower->RecalculateForAspect(bad);
        EXPECT_TRUE(log.contains("RecalculateForAspect: the aspect must be a number above 0")) << bad;
        EXPECT_NEAR(follower->Z_distance, -12, 1e-4f);
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), fogEnd);
        EXPECT_TRUE(std::isfinite(follower->transform().position().z));
    }
}

TEST_F(CameraInCave, AScreenWithoutPixelsLeavesTheReflectionTextureAlone) {
    // As width over height the three sizes give the three bad kinds of aspect: 0/0 is no number,
    // 2400/0 is infinite and 0/1080 is zero. The texture keeps its 1200 x 540, and a second of
    // frames shows that nothing non-finite gets into the position.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{2400, 0}, std::pair{0, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EnterAt(w, h);
        RenderTexture* tex = follower->_RenderTexture.get();
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->width(), 1200) << "as the content made it";
        EXPECT_EQ(tex->height(), 540);
        Frames(test::kFramesPerSecond);
        Vector3 p = follower->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

// ---------------------------------------------------------------- a rig built in code

// A camera, a hero with a body-less capsule, a light, and on request the shop's camera mark and the sentry.
// One physics step a frame, so each frame is one step of the framings.
class CameraRig : public test::HeroTest {
protected:
    // The random source and the steered character are static and outlive the runtime. Without the
    // reset a later test could draw from a ScriptedRandom that is gone, or start with the sentry
    // steered.
    void TearDown() override {
        Random::Reset();
        playerController::controlType = ControlType::Player;
        test::HeroTest::TearDown();
    }
    // May be called several times in a test; each call drops the runtime before it. It has already
    // run one frame on return, so the offset, the name lookups and the first lead are in place.
    void Build(bool shop = false, bool sentry = false) {
        Leave();
        Runtime::Options o = GameRuntimeOptions(test::ShippedContent());
        o.fixedStep = test::kFrame;
        rt = std::make_unique<Runtime>(std::move(o));
        heroObj = rt->CreateObject("Player");
        heroObj->setLayer(9);
        auto* capsule = heroObj->AddComponent<CapsuleCollider>();
        capsule->setCenter(Vector3(0, 0.9f, 0));
        // The mark and the sentry are made ahead of the camera, which looks them up by name in its
        // first frame.
        if (shop) {
            shopObj = rt->CreateObject("ShopCameraTransform");
            shopObj->transform().setPosition(Vector3(4, 3, -7));
            shopObj->transform().setRotation(Quaternion::Euler(15, -20, 0));
        }
        if (sentry) {
            sentryObj = rt->CreateObject("Dwarf_Sentry");
            sentryObj->transform().setPosition(Vector3(6, 0, 0));
            sentryObj->AddComponent<sentry_controller>();
        }
        lightObj = rt->CreateObject("Camera_Light");
        // Made inactive and switched on after its fields are filled: the follower checks for its
        // PlayerTransform on activation and would otherwise log an error.
        camObj = rt->CreateObject("Main Camera", false);
        camObj->setTag("MainCamera");
        camObj->transform().setPosition(Vector3(0, 2, -10));
        camObj->AddComponent<Camera>();
        follower = camObj->AddComponent<CameraFollower>();
        follower->PlayerTransform = heroObj;
        follower->Light = lightObj;
        follower->directionOffset = 1.5f;
        follower->InventoryVector = Vector3(1, -0.5f, 4);
        follower->DialoqueVector = Vector3(0, -0.4f, 3);
        follower->BossVector = Vector3(0, 1, -4);
        follower->X_rotation = 8;
        camObj->SetActive(true);
        rt->Frame(test::kFrame);
    }
    Vector3 Cam() const { return camObj->transform().position(); }

    SceneObject* heroObj = nullptr;
    // This and sentryObj are set by a Build that asks for them and belong to that Build's runtime,
    // so read them only after such a call.
    SceneObject* shopObj = nullptr;
    SceneObject* sentryObj = nullptr;
    SceneObject* lightObj = nullptr;
    SceneObject* camObj = nullptr;
    Ref<CameraFollower> follower;
};

TEST_F(CameraRig, FirstFrameFindsTheShopMarkAndTheSentryByName) {
    Build(true, true);
    EXPECT_EQ(follower->ShopTransform.get(), shopObj);
    EXPECT_EQ(follower->dwarfSentry.get(), sentryObj);
    Build(false, false);
    EXPECT_EQ(follower->ShopTransform.get(), nullptr);
    EXPECT_EQ(follower->dwarfSentry.get(), nullptr);
    EXPECT_EQ(follower->_RenderTexture.get(), nullptr) << "no texture set: nothing to size";
}

TEST_F(CameraRig, TheHeroMessagesSetAndClearTheFramings) {
    Build();
    // Messages are matched by the method's name as text, so the spelling here, "Relese" included,
    // is part of the contract with the senders. Renaming the method alone would break the link
    // without a compile error.
    camObj->SendMessage("GetInventoryPose");
    EXPECT_TRUE(follower->inventoryopened);
    camObj->SendMessage("ReleseInventoryPose");
    EXPECT_FALSE(follower->inventoryopened);
    camObj->SendMessage("GetShopPose");
    EXPECT_TRUE(follower->shopopened);
    camObj->SendMessage("ReleaseShopPose");
    EXPECT_FALSE(follower->shopopened);
    camObj->SendMessage("CameraShake", 0.8f);
    EXPECT_TRUE(follower->camerashake);
    EXPECT_FLOAT_EQ(follower->shakemultiply, 0.8f);
}

// Which moves one physics step makes, and in which order, for every mix of the flags.
TEST_F(CameraRig, OnePhysicsStepAppliesTheFramingsInOrder) {
    // The moves the test replays by hand. Each one goes part of the way from where the last one
    // ended, so the order shows in the result: from 0 with a share of 0.1, toward 10 and then 20
    // gives 2.9, the other way round 2.8.
    enum Step { Follow, Inventory, Shop, Dialogue, BossHero, BossSentry };
    // The rules behind the cases: an open inventory or shop replaces the follow, and with both
    // open both run. Dialogue and boss come on top of whatever ran before them. A framing whose
    // object is not there makes no move at all, and a shop without its mark does not fall back to
    // the follow.
    struct Case {
        const char* name;
        bool inventory, shop, dialogue, boss;
        ControlType steered;
        bool shopMark, sentry;
        std::vector<Step> steps;
    } cases[] = {
        {"follow alone", false, false, false, false, ControlType::Player, true, true, {Follow}},
        {"inventory takes the follow's place", true, false, false, false, ControlType::Player, true, true, {Inventory}},
        {"shop", false, true, false, false, ControlType::Player, true, true, {Shop}},
        {"shop without its mark", false, true, false, false, ControlType::Player, false, true, {}},
        {"dialogue after the follow", false, false, true, false, ControlType::Player, true, true, {Follow, Dialogue}},
        {"boss on the hero", false, false, false, true, ControlType::Player, true, true, {Follow, BossHero}},
        {"boss on the steered sentry", false, false, false, true, ControlType::Sentry, true, true, {Follow, BossSentry}},
        {"boss, sentry steered, no sentry", false, false, false, true, ControlType::Sentry, true, false, {Follow}},
        {"shop, dialogue, boss", false, true, true, true, ControlType::Player, true, true, {Shop, Dialogue, BossHero}},
        {"inventory and dialogue", true, false, true, false, ControlType::Player, true, true, {Inventory, Dialogue}},
        {"inventory and shop", true, true, false, false, ControlType::Player, true, true, {Inventory, Shop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.shopMark, c.sentry);
        // The hero somewhere else than where the camera was made, so every move shows.
        heroObj->transform().setPosition(Vector3(2, 0.5f, 0));
        follower->inventoryopened = c.inventory;
        follower->shopopened = c.shop;
        follower->dialoque = c.dialogue;
        follower->boss = c.boss;
        playerController::controlType = c.steered;
        // Written after Build, because the physics step of the next frame uses these values before
        // the frame step computes a new lead.
        follower->OffsetVector = Vector3(0.7f, 0, 0);
        follower->ShakeVector = Vector3(0.05f, -0.03f, 0);  // no shake runs: it stays for the step

        const float t = 5 * test::kFrame;
        // 2.222 * 9 / 16 = 1.25, the test's screen relative to 16:9. The framing vectors are
        // divided by it, so the inventory's (1, -0.5, 4) acts as (0.8, -0.4, 3.2) and a wider
        // screen gets a smaller shift.
        const float k = 2400.f / 1080.f * 9.f / 16.f;
        const Vector3 off = follower->_offset;
        const Vector3 hero = heroObj->transform().position();
        const Quaternion pitch = Quaternion::Euler(8, 0, 0);
        // p, r and light hold the expected state and are carried from move to move; toward changes
        // p in place.
        Vector3 p = Cam();
        Quaternion r = camObj->transform().rotation();
        Vector3 light = lightObj->transform().position();
        auto toward = [&](const Vector3& target) { p = p + (target - p) * t; };
        for (Step s : c.steps) {
            switch (s) {
                case Follow:
                    toward(hero + off + Vector3(0.7f, 0, 0));
                    // The shake is added whole after the approach, not scaled by t as the lead is.
                    // The other framings use neither lead nor shake.
                    p = p + Vector3(0.05f, -0.03f, 0);
                    r = Quaternion::Lerp(r, pitch, t);
                    // Taken from the camera after the shake, at a fixed z. Only the follow and the
                    // inventory move the light, so when a dialogue or boss move comes after them
                    // it stays where they left it, and in a pure shop step it does not move.
                    light = Vector3(p.x, p.y + 0.3f, -1);
                    break;
                case Inventory:
                    toward(hero + off + Vector3(1, -0.5f, 4) / k);
                    r = Quaternion::Lerp(r, pitch, t);
                    light = Vector3(p.x, p.y + 0.3f, -1);
                    break;
                case Shop:
                    // The mark is the full pose: neither the offset nor the screen factor is
                    // applied, and the camera turns to the mark's rotation instead of the fixed
                    // pitch.
                    toward(shopObj->transform().position());
                    r = Quaternion::Lerp(r, shopObj->transform().rotation(), t);
                    break;
                case Dialogue:
                    toward(hero + off + Vector3(0, -0.4f, 3) / k);
                    r = Quaternion::Lerp(r, pitch, t);
                    break;
                case BossHero:
                    toward(hero + off + Vector3(0, 1, -4) / k);
                    r = Quaternion::Lerp(r, pitch, t);
                    break;
                case BossSentry:
                    // The sentry's position stands in for the hero's; offset and boss vector are
                    // the same.
                    toward(sentryObj->transform().position() + off + Vector3(0, 1, -4) / k);
                    r = Quaternion::Lerp(r, pitch, t);
                    break;
            }
        }
        Frames(1);
        ExpectNear(Cam(), p, 1e-4f, "camera");
        Quaternion got = camObj->transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(Quaternion::Dot(got, r)), 1, 1e-5f) << "rotation";
        ExpectNear(lightObj->transform().position(), light, 1e-4f, "light");
    }
}

TEST_F(CameraRig, TheLeadActsInTheNextStepAndFollowsTheSteeredSentry) {
    Build(false, true);
    auto* sentry = sentryObj->GetComponent<sentry_controller>();
    sentry->facingRight = true;
    follower->onDwarfSentry = true;
    const Vector3 off = follower->_offset;
    const float t = 5 * test::kFrame;

    // This frame's step still follows the hero with the old lead; the frame step then takes the sentry.
    Vector3 p = Cam();
    // Read before the frame, since the frame step at its end replaces it and the physics step
    // still works with this one.
    Vector3 lead = follower->OffsetVector;
    Frames(1);
    Vector3 expected = p + (heroObj->transform().position() + off + lead - p) * t;
    ExpectNear(Cam(), expected, 1e-4f, "toward the hero");
    EXPECT_EQ(follower->TargetTransform.get(), sentryObj);
    // The lead is directionOffset, 1.5, along x with the sign of the facing. It is set at once and
    // not blended, so the comparison is exact.
    ExpectNear(follower->OffsetVector, Vector3(1.5f, 0, 0), 0, "the sentry faces right");

    sentry->facingRight = false;
    p = Cam();
    Frames(1);
    // The sentry already faces left, but the step still uses +1.5 from the frame before; -1.5
    // first acts one frame later. Moving the lead's update ahead of the physics step would break
    // this.
    expected = p + (sentryObj->transform().position() + off + Vector3(1.5f, 0, 0) - p) * t;
    ExpectNear(Cam(), expected, 1e-4f, "toward the sentry with the lead of the step before");
    ExpectNear(follower->OffsetVector, Vector3(-1.5f, 0, 0), 0, "now to the left");

    follower->onDwarfSentry = false;
    Frames(1);
    EXPECT_EQ(follower->TargetTransform.get(), heroObj);
}

TEST_F(CameraRig, FollowSentryFallsBackToTheHero) {
    Build(false, false);
    follower->FollowSentry();
    EXPECT_EQ(follower->TargetTransform.get(), heroObj);
    // A sentry placed later is looked up by name.
    SceneObject* late = rt->CreateObject("Dwarf_Sentry");
    // The lookup is repeated while no sentry is known, and its result is kept in dwarfSentry. It
    // goes by name: this object has no sentry_controller.
    follower->FollowSentry();
    EXPECT_EQ(follower->TargetTransform.get(), late);
    EXPECT_EQ(follower->dwarfSentry.get(), late);
    follower->FollowKavri();
    EXPECT_EQ(follower->TargetTransform.get(), heroObj);
}

TEST_F(CameraRig, AShakeFadesOutOverItsTime) {
    Build();
    follower->CameraShake(0.4f);
    EXPECT_TRUE(follower->camerashake);
    // The duration grows with the strength: 0.4 lasts 0.25 s here and 0.8 lasts 0.5 s in the next
    // test, 0.625 s per unit.
    EXPECT_NEAR(follower->shaketimer, 0.25f, 1e-6f);
    int frames = 0;
    while (follower->camerashake && frames < 100) {
        // Taken before the frame because the displacement is scaled by the time left at its start:
        // at most 0.4 * 0.25 = 0.1 in the first frame, then shrinking to nothing. In the last
        // frame the timer may have passed zero, which the max below covers.
        const float left = follower->shaketimer;
        Frames(1);
        ++frames;
        const Vector3 s = follower->ShakeVector;
        EXPECT_LE(std::fabs(s.x), 0.4f * std::max(left, 0.f) + 1e-6f) << frames;
        EXPECT_LE(std::fabs(s.y), 0.4f * std::max(left, 0.f) + 1e-6f) << frames;
        EXPECT_EQ(s.z, 0) << frames;
    }
    // 0.25 s of frames, and the one that ends it.
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 18);
    EXPECT_FALSE(follower->camerashake);
    // It has to end at exactly zero: the follow adds this vector in every step, so a remainder
    // would keep shifting the camera.
    ExpectNear(follower->ShakeVector, Vector3(), 0, "at rest");
}

TEST_F(CameraRig, AShakeStartsAtItsFullStrengthAndARestartTakesTheNewOne) {
    Build();
    ScriptedRandom random;
    Random::SetSource(&random);
    // The first draw is for x, the second for y. With 0.4 * 0.25 = 0.1 as the full strength, 1 and
    // -1 give (0.1, -0.1).
    random.QueueFloat(1);
    random.QueueFloat(-1);
    follower->CameraShake(0.4f);
    Frames(1);
    ExpectNear(follower->ShakeVector, Vector3(0.1f, -0.1f, 0), 1e-6f, "the first frame");
    ASSERT_GE(random.calls().size(), 2u);
    for (const auto& call : random.calls()) {
        EXPECT_EQ(call.lo, -1);
        EXPECT_EQ(call.hi, 1);
    }
    // Its displacement reaches the camera through the follow step of the next frame.
    const Vector3 before = Cam();
    // The two values queued next shape a new displacement in this frame's own step, which comes
    // too late for its physics step. The camera therefore still moves by (0.1, -0.1).
    const Vector3 target = heroObj->transform().position() + follower->_offset + follower->OffsetVector;
    random.QueueFloat(0.5f);
    random.QueueFloat(0.5f);
    Frames(1);
    ExpectNear(Cam(), before + (target - before) * (5 * test::kFrame) + Vector3(0.1f, -0.1f, 0), 1e-4f, "shaken");

    Frames(4);
    // Called while the first shake is still running: strength and time are replaced, not added up.
    // The next frame gives 0.8 * 0.5 = 0.4 in full.
    follower->CameraShake(0.8f);
    EXPECT_FLOAT_EQ(follower->shakemultiply, 0.8f);
    EXPECT_NEAR(follower->shaketimer, 0.5f, 1e-6f);
    random.QueueFloat(-1);
    random.QueueFloat(1);
    Frames(1);
    ExpectNear(follower->ShakeVector, Vector3(-0.4f, 0.4f, 0), 1e-5f, "restarted at 0.8");
    // Starts at 1 for the frame already run since the restart.
    int frames = 1;
    while (follower->camerashake && frames < 100) Frames(1), ++frames;
    EXPECT_GE(frames, 32);
    EXPECT_LE(frames, 34);
}

TEST_F(CameraRig, ACutsceneOwnsTheCamera) {
    Build();
    follower->_iscinematic = true;
    // Opened as well, to show that a cutscene holds back the framings and not just the follow.
    follower->inventoryopened = true;
    follower->CameraShake(0.4f);
    const Vector3 p = Cam();
    const Quaternion r = camObj->transform().rotation();
    heroObj->transform().setPosition(Vector3(5, 0, 0));
    Frames(test::kFramesPerSecond);
    ExpectNear(Cam(), p, 0, "not moved");
    EXPECT_NEAR(std::fabs(Quaternion::Dot(camObj->transform().rotation(), r)), 1, 1e-6f) << "not turned";
    EXPECT_NEAR(follower->shaketimer, 0.25f, 1e-6f) << "the shake waits";
    ExpectNear(follower->ShakeVector, Vector3(), 0, "no shake");

    follower->_iscinematic = false;
    // Closed again, or the inventory would take the follow's place and the camera would not settle
    // at the hero's x plus the lead. The three seconds also outlast the 0.25 s shake that was
    // waiting.
    follower->inventoryopened = false;
    Frames(test::kFramesPerSecond * 3);
    EXPECT_NEAR(Cam().x, 5 + follower->OffsetVector.x, 0.05f) << "handed back, it follows again";
}

TEST_F(CameraRig, NoHeroIsOneErrorAndACameraThatStays) {
    // Build can't serve here, as it always sets a hero. The capture is opened before SetActive,
    // which is when the error is logged; no frame is needed for it.
    Leave();
    Runtime::Options o = GameRuntimeOptions(test::ShippedContent());
    rt = std::make_unique<Runtime>(std::move(o));
    LogCapture log;
    SceneObject* cam = rt->CreateObject("Main Camera", false);
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraFollower>();
    cam->SetActive(true);
    EXPECT_TRUE(log.contains("CameraFollower on 'Main Camera': no PlayerTransform"));
    const Vector3 p = cam->transform().position();
    Frames(10);
    ExpectNear(cam->transform().position(), p, 1e-6f, "stays");
}

// ---------------------------------------------------------------- the occluder

// Boxes that can stand between the camera (at z -10) and the hero (at the origin).
class Occluder : public CameraRig {
protected:
    void SetUp() override {
        CameraRig::SetUp();
        Build();
        follower->_iscinematic = false;
    }
    // A wall piece in the ray's way (or moved away), with a fading material at the given alpha.
    SceneObject* Wall(const std::string& name, bool fader, float alpha = 1) {
        // The box covers x -1.5 to 1.5 and y -2 to 4 around z -5, enough to cross the line from
        // camera to hero. The fader is added last, when the renderer already has its material.
        SceneObject* o = rt->CreateObject(name);
        o->transform().setPosition(Vector3(0, 1, -5));
        o->AddComponent<BoxCollider>()->setSize(Vector3(3, 6, 0.5f));
        auto* r = o->AddComponent<MeshRenderer>();
        Material* m = Material::Create("Test/Fade", {"_Alpha"}, true);
        m->SetFloat("_Alpha", alpha);
        r->setSharedMaterial(m);
        if (fader) o->AddComponent<ObjectFader>();
        return o;
    }
    static void Away(SceneObject* o) { o->transform().setPosition(Vector3(100, 0, -5)); }
    static void InWay(SceneObject* o) { o->transform().setPosition(Vector3(0, 1, -5)); }
    // Reads through material(), the same object the fader changes, so the value is the one being
    // faded.
    static float Alpha(SceneObject* o) { return o->GetComponent<Renderer>()->material()->GetFloat("_Alpha"); }
    static ObjectFader* FaderOf(SceneObject* o) { return o->GetComponent<ObjectFader>(); }
};

TEST_F(Occluder, OnlyOneOccluderIsFadedAtATime) {
    SceneObject* a = Wall("A", true);
    SceneObject* b = Wall("B", true);
    Away(b);
    Frames(10);
    EXPECT_EQ(follower->_currentFader.get(), FaderOf(a));
    EXPECT_LT(Alpha(a), 1);
    EXPECT_TRUE(FaderOf(a)->currentRoutine.running());
    // A value partway through the fade. Ten frames later it must have risen, which shows A on its
    // way back without waiting for the end.
    const float aOut = Alpha(a);

    // B steps in: A comes back while B goes.
    Away(a);
    InWay(b);
    Frames(10);
    EXPECT_EQ(follower->_currentFader.get(), FaderOf(b));
    EXPECT_GT(Alpha(a), aOut);
    EXPECT_LT(Alpha(b), 1);

    // Something without a fader: B comes back and nothing fades out.
    SceneObject* c = Wall("C", false);
    c->transform().setPosition(Vector3(0, 1, -6));  // nearer the camera than B
    const float bOut = Alpha(b);
    Frames(10);
    // B still stands in the way behind C, but the nearest hit alone decides. C has no fader, so
    // nothing is current and B returns.
    EXPECT_EQ(follower->_currentFader.get(), nullptr);
    EXPECT_GT(Alpha(b), bOut);
    EXPECT_FLOAT_EQ(Alpha(c), 1);

    // Nothing in the way but the hero: everything returns.
    Away(b);
    Away(c);
    // Six seconds is more than a full fade takes, so the alphas can be compared with their end
    // values and the routine must have ended.
    Frames(test::kFramesPerSecond * 6);
    EXPECT_EQ(follower->_currentFader.get(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(a), 1);
    EXPECT_FLOAT_EQ(Alpha(b), 1);
    EXPECT_FALSE(FaderOf(a)->currentRoutine.running());
}

TEST_F(Occluder, TheHeroInTheWayClearsTheOccluder) {
    SceneObject* a = Wall("A", true);
    Frames(10);
    ASSERT_EQ(follower->_currentFader.get(), FaderOf(a));
    // A wall piece that is the hero's own object counts as the hero.
    a->GetComponent<BoxCollider>()->setEnabled(false);
    BoxCollider* shield = heroObj->AddComponent<BoxCollider>();
    shield->setCenter(Vector3(0, 1, -5));
    shield->setSize(Vector3(3, 6, 0.5f));
    const float out = Alpha(a);
    Frames(10);
    EXPECT_EQ(follower->_currentFader.get(), nullptr);
    EXPECT_GT(Alpha(a), out);
}

TEST_F(Occluder, FadingGoesOnWhileACutsceneOwnsTheCamera) {
    follower->_iscinematic = true;
    SceneObject* a = Wall("A", true);
    Frames(test::kFramesPerSecond * 6);
    EXPECT_EQ(follower->_currentFader.get(), FaderOf(a));
    // The fade goes down to a fixed 0.3, not to a share of the material's alpha: walls that start
    // at 0.6 end at the same value in the tests below.
    EXPECT_FLOAT_EQ(Alpha(a), 0.3f);
}

// Spawns an occluder during its frame step, ahead of the camera's in the same frame.
class OccluderSpawner : public Behaviour {
public:
    static constexpr const char* TypeName = "OccluderSpawner";
    std::function<void()> spawn;
    void Update() override {
        // Runs once: the function is cleared after the call, so later frames add no further walls.
        if (spawn) spawn(), spawn = nullptr;
    }
    static void Describe(TypeTable<OccluderSpawner>&) {}
};

TEST_F(Occluder, AFaderHitInTheFrameItWasMadeFadesFromItsMaterial) {
    // The spawner is stepped before the camera: it is made first.
    Leave();
    Runtime::Options o = GameRuntimeOptions(test::ShippedContent());
    o.fixedStep = test::kFrame;
    // The component exists only in this test, so its type is registered by an extra module before
    // AddComponent uses it.
    o.modules.push_back([](Runtime&) { TypeRegistry::Add<OccluderSpawner>(); });
    rt = std::make_unique<Runtime>(std::move(o));
    auto* spawner = rt->CreateObject("Spawner")->AddComponent<OccluderSpawner>();
    heroObj = rt->CreateObject("Player");
    heroObj->AddComponent<CapsuleCollider>()->setCenter(Vector3(0, 0.9f, 0));
    camObj = rt->CreateObject("Main Camera", false);
    camObj->setTag("MainCamera");
    camObj->transform().setPosition(Vector3(0, 2, -10));
    camObj->AddComponent<Camera>();
    follower = camObj->AddComponent<CameraFollower>();
    follower->PlayerTransform = heroObj;
    camObj->SetActive(true);
    // The camera gets its first frame over with while the way is clear; the wall then appears in
    // an ordinary frame.
    rt->Frame(test::kFrame);

    SceneObject* made = nullptr;
    spawner->spawn = [&] { made = Wall("Fresh", true, 0.6f); };
    LogCapture log;
    // Within this one frame the spawner makes the wall, and the camera's step hits it and starts
    // the fade before the fader has had its first frame. The fader must therefore fetch its
    // material and note the alpha when asked to fade, not wait for its start.
    rt->Frame(test::kFrame);
    ASSERT_NE(made, nullptr);
    ObjectFader* f = FaderOf(made);
    EXPECT_FALSE(f->started()) << "its first frame is still to come";
    EXPECT_EQ(follower->_currentFader.get(), f);
    ASSERT_NE(f->material.get(), nullptr);
    EXPECT_EQ(f->material.get(), made->GetComponent<Renderer>()->material());
    EXPECT_FLOAT_EQ(f->originalAlpha, 0.6f);
    EXPECT_LT(Alpha(made), 0.6f);
    // Kept to compare after the fader has started. Taking the material and its alpha again at that
    // point would note a half-faded value below 0.6 as the original, and the wall would never
    // return to its full alpha.
    const Material* m = f->material.get();

    Frames(test::kFramesPerSecond * 6);
    EXPECT_TRUE(f->started());
    EXPECT_EQ(f->material.get(), m) << "the first frame does not take it again";
    EXPECT_FLOAT_EQ(f->originalAlpha, 0.6f);
    EXPECT_FLOAT_EQ(Alpha(made), 0.3f);
    for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;

    // Out of the way it returns to its own alpha.
    Away(made);
    Frames(test::kFramesPerSecond * 6);
    EXPECT_FLOAT_EQ(Alpha(made), 0.6f);
}

TEST_F(Occluder, ADisabledFaderStillFadesFromItsMaterial) {
    SceneObject* a = Wall("A", true, 0.6f);
    // Disabled before any frame and kept out of the way, so the fader is still not started when
    // the ray first meets it. The fade has to find the material by itself and run to its end with
    // the component off.
    FaderOf(a)->setEnabled(false);
    Away(a);
    Frames(2);
    EXPECT_FALSE(FaderOf(a)->started());
    InWay(a);
    Frames(test::kFramesPerSecond * 6);
    EXPECT_FLOAT_EQ(FaderOf(a)->originalAlpha, 0.6f);
    EXPECT_FLOAT_EQ(Alpha(a), 0.3f);
}

}  // namespace
