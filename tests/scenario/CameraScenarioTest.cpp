// The gameplay camera in the shipped Goblins Cave: it follows the hero with the lead on his facing side,
// the pillar between them fades while it hides him and comes back after, and the HUD's inventory messages
// move the camera to the inventory framing and back.
#include <functional>

#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/ObjectFader.h"
#include "Scripts/player/HeroTestSupport.h"
#include "engine/core/Log.h"
#include "engine/rendering/Rendering.h"

using namespace engine;

namespace {

class CameraScenario : public test::HeroTest {
protected:
    // Frames until done, at most the given seconds; whether it came true.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * test::kFramesPerSecond) && !done(); ++i) Frames(1);
        return done();
    }
    bool Walk(float input, const std::function<bool()>& done, float seconds) {
        return Until(
            [&] {
                hero->inputvalue = input;
                return done();
            },
            seconds);
    }
};

TEST_F(CameraScenario, PastThePillarAndIntoTheInventory) {
    LogCapture log;
    Enter();
    Settle();
    SceneObject* camObj = FindObject("Main Camera");
    ASSERT_NE(camObj, nullptr);
    Ref<CameraFollower> follower = camObj->GetComponent<CameraFollower>();
    ASSERT_NE(follower.get(), nullptr);
    SceneObject* pillar = FindObject("Pillar");
    ASSERT_NE(pillar, nullptr);
    Ref<ObjectFader> fader = pillar->GetComponent<ObjectFader>();
    ASSERT_NE(fader.get(), nullptr);
    EXPECT_FLOAT_EQ(fader->originalAlpha, 0.6f) << "the pillar's own material";
    auto alpha = [&] { return fader->material->GetFloat("_Alpha"); };
    SceneObject* light = FindObject("Camera_Light");
    ASSERT_NE(light, nullptr);
    auto heroAt = [&] { return hero->transform().position(); };
    auto camAt = [&] { return camObj->transform().position(); };

    // To the right until the pillar stands between them, and a stop behind it.
    ASSERT_TRUE(Walk(1, [&] { return follower->_currentFader.get() == fader.get(); }, 6)) << heroAt().x;
    EXPECT_TRUE(hero->facingRight);
    EXPECT_FLOAT_EQ(follower->OffsetVector.x, 1.5f);
    EXPECT_LT(alpha(), 0.6f);
    hero->inputvalue = 0;
    ASSERT_TRUE(Until([&] { return alpha() == 0.3f; }, 6)) << alpha() << " with the hero at " << heroAt().x;
    EXPECT_EQ(follower->_currentFader.get(), fader.get()) << "still hiding him";
    EXPECT_NEAR(light->transform().position().x, camAt().x, 1e-4f);
    EXPECT_NEAR(light->transform().position().y, camAt().y + 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(light->transform().position().z, -1);

    // On past it: the pillar comes back to its own alpha.
    ASSERT_TRUE(Walk(1, [&] { return heroAt().x > 14; }, 8));
    EXPECT_EQ(follower->_currentFader.get(), nullptr);
    hero->inputvalue = 0;
    ASSERT_TRUE(Until([&] { return alpha() == 0.6f; }, 6)) << alpha();
    EXPECT_FALSE(fader->currentRoutine.running());
    Frames(test::kFramesPerSecond * 2);
    // Settled: the camera stands its offset from him, led to the right.
    Vector3 rest = heroAt() + follower->_offset + Vector3(1.5f, 0, 0);
    EXPECT_NEAR(camAt().x, rest.x, 0.05f);
    EXPECT_NEAR(camAt().y, rest.y, 0.05f);
    EXPECT_NEAR(camAt().z, follower->Z_distance, 0.05f);
    EXPECT_GT(camAt().x, heroAt().x + 1);

    // Turned to the left, the lead goes to the left.
    ASSERT_TRUE(Walk(-1, [&] { return !hero->facingRight; }, 2));
    Walk(-1, [] { return false; }, 0.5f);
    hero->inputvalue = 0;
    Frames(test::kFramesPerSecond * 2);
    EXPECT_FLOAT_EQ(follower->OffsetVector.x, -1.5f);
    EXPECT_LT(camAt().x, heroAt().x - 1);

    // The HUD's inventory button: the inventory framing and back.
    const Vector3 before = camAt();
    camObj->SendMessage("GetInventoryPose");
    EXPECT_TRUE(follower->inventoryopened);
    Frames(test::kFramesPerSecond * 3);
    const float k = 2400.f / 1080.f * 9.f / 16.f;
    Vector3 framed = heroAt() + follower->_offset + follower->InventoryVector / k;
    EXPECT_NEAR(camAt().x, framed.x, 0.05f);
    EXPECT_NEAR(camAt().y, framed.y, 0.05f);
    EXPECT_NEAR(camAt().z, framed.z, 0.05f);
    camObj->SendMessage("ReleseInventoryPose");
    EXPECT_FALSE(follower->inventoryopened);
    Frames(test::kFramesPerSecond * 3);
    EXPECT_NEAR(camAt().x, before.x, 0.05f);
    EXPECT_NEAR(camAt().y, before.y, 0.05f);
    EXPECT_NEAR(camAt().z, before.z, 0.05f);

    EXPECT_EQ(rt->contentErrors(), 0);
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error && l.text.find("Social authenticate error") == std::string::npos) ADD_FAILURE() << l.text;
}

}  // namespace
