// Fading an occluder's "_Alpha" and back, and the camera helper that hides what its forward ray meets.
#include <memory>
#include <string>

#include "Scripts/GameModule.h"
#include "Scripts/player/CameraCollider.h"
#include "Scripts/player/ObjectFader.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/Rendering.h"

using namespace engine;

namespace {

// Steps a real runtime frame by frame and reads results straight from the components' fields.
// Pillar gives a renderer a shared material, adds the fader and runs one frame, in which the fader
// takes its own material instance and remembers the starting alpha. StartFadeOut and StartFadeIn
// then run a routine that RunOut steps to its end. The camera helper's tests work the same way,
// but their camera stays inactive until the objects around it are placed.
class Fader : public testing::Test {
protected:
    void SetUp() override { rt = test::MakeRuntime(test::ShippedContent()); }
    // A pillar whose material starts at the given alpha, one frame in (its first frame done).
    ObjectFader* Pillar(float alpha, bool withAlpha = true) {
        SceneObject* o = rt->CreateObject("Pillar");
        auto* r = o->AddComponent<MeshRenderer>();
        const std::vector<std::string> properties{withAlpha ? "_Alpha" : "_Color"};
        Material* m = Material::Create("Test/Fade", properties, true);
        m->SetFloat("_Alpha", alpha);
        r->setSharedMaterial(m);
        shared = m;
        // Added after the material is set, so the fader's first frame finds something to take.
        auto* f = o->AddComponent<ObjectFader>();
        rt->Frame(test::kFrame);
        return f;
    }
    static float Alpha(ObjectFader* f) { return f->material->GetFloat("_Alpha"); }
    // Frames until the fade ends (or the cap); the count.
    int RunOut(ObjectFader* f, int cap = 64 * 30) {
        // The default cap of 1920 frames keeps a fade that never arrives from hanging the run; a
        // caller sees that case when the count equals the cap. A fade that is already over gives
        // 0.
        int n = 0;
        while (f->currentRoutine.running() && n < cap) rt->Frame(test::kFrame), ++n;
        return n;
    }
    std::unique_ptr<Runtime> rt;
    Material* shared = nullptr;
};

TEST_F(Fader, TheFirstFrameTakesTheRenderersOwnMaterialAndItsAlpha) {
    ObjectFader* f = Pillar(0.6f);
    ASSERT_NE(f->material.get(), nullptr);
    EXPECT_NE(f->material.get(), shared) << "an instance of its own";
    EXPECT_TRUE(f->material->isInstance());
    EXPECT_FLOAT_EQ(f->originalAlpha, 0.6f);
    EXPECT_FLOAT_EQ(f->fadeSpeed, 5);
    EXPECT_FLOAT_EQ(f->fadeAmount, 0.3f);
    EXPECT_FALSE(f->currentRoutine.running());
}

TEST_F(Fader, OutAndBackEndExactlyOnEachTarget) {
    ObjectFader* f = Pillar(1);
    f->StartFadeOut();
    EXPECT_TRUE(f->currentRoutine.running());
    const float first = Alpha(f);
    // Each step closes a share of the remaining gap, speed times frame time: from 1 towards 0.3
    // the gap is 0.7, so the first step takes off 0.7 * 5 * frame.
    EXPECT_NEAR(first, 1 - 0.7f * 5 * test::kFrame, 1e-3f) << "the first step goes at once, from the time of the frame before";
    int frames = RunOut(f);
    EXPECT_LT(frames, 64 * 30);
    // Compared exactly on purpose: a step that closes only a share of the gap merely comes near,
    // so the fade has to set the target itself at the end.
    EXPECT_EQ(Alpha(f), 0.3f);
    EXPECT_FALSE(f->currentRoutine.running());
    EXPECT_EQ(f->currentRoutine, RoutineHandle{}) << "cleared";

    f->StartFadeIn();
    RunOut(f);
    EXPECT_EQ(Alpha(f), 1.f);
    EXPECT_EQ(f->currentRoutine, RoutineHandle{});
    EXPECT_FLOAT_EQ(shared->GetFloat("_Alpha"), 1) << "the shared material is never touched";
}

TEST_F(Fader, AReversalContinuesFromThePresentAlpha) {
    ObjectFader* f = Pillar(1);
    f->StartFadeOut();
    for (int i = 0; i < 10; ++i) rt->Frame(test::kFrame);
    const float mid = Alpha(f);
    // These two bounds make sure the reversal starts in mid-fade; at either end the checks below
    // would prove nothing.
    ASSERT_LT(mid, 0.9f);
    ASSERT_GT(mid, 0.35f);
    f->StartFadeIn();
    const float after = Alpha(f);
    EXPECT_GT(after, mid);
    // The gap is now measured from mid up to 1, so one step may add at most that gap times 5 *
    // frame, plus a little float slack.
    EXPECT_LT(after - mid, (1 - mid) * 5 * test::kFrame + 1e-5f) << "one step on from where it was, no jump";
    // Restarting the same fade every frame, as the camera does, keeps a smooth approach.
    float last = after;
    for (int i = 0; i < 20; ++i) {
        f->StartFadeIn();
        rt->Frame(test::kFrame);
        // Not strictly greater, since the alpha may already rest on its target.
        EXPECT_GE(Alpha(f), last);
        last = Alpha(f);
    }
    RunOut(f);
    EXPECT_EQ(Alpha(f), 1.f);
}

TEST_F(Fader, AMaterialThatStartsAt06ReturnsTo06) {
    ObjectFader* f = Pillar(0.6f);
    f->StartFadeOut();
    RunOut(f);
    EXPECT_EQ(Alpha(f), 0.3f);
    // The way back leads to the alpha read in the first frame, not to 1.
    f->StartFadeIn();
    RunOut(f);
    EXPECT_EQ(Alpha(f), 0.6f);
}

TEST_F(Fader, AFadeAlreadyAtItsTargetEndsAtOnce) {
    // 0.3 equals the default fadeAmount, so the fade finishes inside the StartFadeOut call, before
    // any frame runs.
    ObjectFader* f = Pillar(0.3f);
    f->StartFadeOut();
    EXPECT_FALSE(f->currentRoutine.running());
    EXPECT_EQ(f->currentRoutine, RoutineHandle{});
    EXPECT_EQ(Alpha(f), 0.3f);
}

TEST_F(Fader, ASlowFadeStillArrives) {
    // So slow that near the end a step no longer changes the float.
    ObjectFader* f = Pillar(1);
    f->fadeSpeed = 0.05f;
    f->StartFadeOut();
    // At speed 0.05 a step closes a hundredth of the share it closes at speed 5, hence the larger
    // cap of 76,800 frames.
    int frames = RunOut(f, 64 * 60 * 20);
    EXPECT_LT(frames, 64 * 60 * 20);
    EXPECT_EQ(Alpha(f), 0.3f);
    EXPECT_FALSE(f->currentRoutine.running());
}

TEST_F(Fader, AFadeStandsStillWhileTimeDoes) {
    ObjectFader* f = Pillar(1);
    f->StartFadeOut();
    Time::setTimeScale(0);
    // Read after the freeze, because StartFadeOut has already taken its first step.
    const float a = Alpha(f);
    for (int i = 0; i < 10; ++i) rt->Frame(test::kFrame);
    EXPECT_EQ(Alpha(f), a);
    // A step of zero length changes nothing either, yet it must not count as arrival the way a
    // stalled slow fade does.
    EXPECT_TRUE(f->currentRoutine.running());
    Time::setTimeScale(1);
    RunOut(f);
    EXPECT_EQ(Alpha(f), 0.3f);
}

TEST_F(Fader, NothingToFadeIsOneErrorAndNoFade) {
    {
        // One capture per block, so each count covers its own object only.
        LogCapture log;
        SceneObject* o = rt->CreateObject("Bare");
        auto* f = o->AddComponent<ObjectFader>();
        rt->Frame(test::kFrame);
        EXPECT_TRUE(log.contains("ObjectFader on 'Bare': no renderer with a material to fade"));
        f->StartFadeOut();
        EXPECT_FALSE(f->currentRoutine.running());
        // Still one after StartFadeOut: the message comes from the first frame, and a later fade
        // request adds no second one.
        EXPECT_EQ(log.count("ObjectFader on 'Bare'"), 1u);
    }
    {
        LogCapture log;
        ObjectFader* f = Pillar(1, false);
        EXPECT_TRUE(log.contains("has no \"_Alpha\""));
        f->StartFadeOut();
        EXPECT_FALSE(f->currentRoutine.running());
    }
}

// ---------------------------------------------------------------- CameraCollider

class Hider : public testing::Test {
protected:
    void SetUp() override {
        rt = test::MakeRuntime(test::ShippedContent());
        player = rt->CreateObject("Player");
        player->transform().setPosition(Vector3(8, 0, 5));  // 8 away in x-y, whatever its depth
        // Created inactive, so Player is set and the obstacles stand in place before the helper's
        // first frame.
        cam = rt->CreateObject("Main Camera", false);
        cam->transform().setRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
        cam->AddComponent<Camera>();
        hider = cam->AddComponent<CameraCollider>();
        hider->Player = player;
    }
    // Puts a box on the x axis, the line the camera looks along; without a renderer it is an
    // obstacle with nothing to hide.
    SceneObject* Thing(const std::string& name, float x, bool renderer = true) {
        SceneObject* o = rt->CreateObject(name);
        o->transform().setPosition(Vector3(x, 0, 0));
        o->AddComponent<BoxCollider>();
        if (renderer) o->AddComponent<MeshRenderer>();
        return o;
    }
    static bool Shown(SceneObject* o) { return o->GetComponent<Renderer>()->enabled(); }
    std::unique_ptr<Runtime> rt;
    SceneObject* player = nullptr;
    SceneObject* cam = nullptr;
    CameraCollider* hider = nullptr;
};

TEST_F(Hider, WhatCrossedTheRayOnceStaysHidden) {
    SceneObject* near = Thing("Near", 4);
    SceneObject* far = Thing("Far", 12);
    // Nearest of the three and without a renderer: it must neither cause trouble nor shield Near,
    // which stands behind it.
    SceneObject* bare = Thing("Bare", 2, false);
    cam->SetActive(true);
    rt->Frame(test::kFrame);
    // Depth is left out: with the z of 5 counted, the distance would be about 9.43.
    EXPECT_FLOAT_EQ(hider->distance, 8);
    EXPECT_EQ(hider->cam.get(), cam->GetComponent<Camera>());
    EXPECT_FALSE(Shown(near));
    EXPECT_TRUE(Shown(far)) << "beyond the hero";
    EXPECT_NE(bare->GetComponent<BoxCollider>(), nullptr);

    // Ten units up, clear of the ray, so only a remembered state can keep it hidden.
    near->transform().setPosition(Vector3(4, 10, 0));
    for (int i = 0; i < 10; ++i) rt->Frame(test::kFrame);
    EXPECT_FALSE(Shown(near)) << "never switched back on";

    // Something that walks into the ray later is hidden too.
    SceneObject* late = Thing("Late", 100);
    rt->Frame(test::kFrame);
    EXPECT_TRUE(Shown(late));
    // From 100 to 6, which is inside the distance of 8; the ray is therefore cast anew while the
    // game runs.
    late->transform().setPosition(Vector3(6, 0, 0));
    rt->Frame(test::kFrame);
    EXPECT_FALSE(Shown(late));
}

}  // namespace
