// The hero's health and stamina bars in the shipped level: the fill and trail after a hit, the whole-unit
// widths, the critical pulse and its warning loop, the stamina pulse's delays, and a paused game.
#include <cmath>

#include "HudTestSupport.h"
#include "Scripts/player/HPBarUI.h"
#include "Scripts/player/StaminaBarUI.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/UIGraphics.h"

using namespace engine;

namespace {
constexpr float k200 = 1.f / 200.f;  // fine frames, so the times below land on a frame

class HudBarsTest : public test::HudTest {
protected:
    void EnterBars(float hp = 100, float stamina = 100) {
        PlayerData d = Record();
        d.playerHP = hp;
        d.playerStamina = stamina;
        Store(d);
        Enter();
        Settle();
        hp_ = hero->GetComponent<HPBarUI>();
        st_ = hero->GetComponent<StaminaBarUI>();
        ASSERT_NE(hp_, nullptr);
        ASSERT_NE(st_, nullptr);
        ASSERT_TRUE(hp_->isloaded);
        hero->playerHPMaximum = 100;
        hero->playerStaminaMaximum = 100;
    }
    float FillWidth() { return hp_->hpBarFill->sizeDelta().x; }
    float TrailWidth() { return hp_->hpDamageFill->sizeDelta().x; }
    // Frames of k200 until the condition holds; the time it took.
    template <class F> float Until(F done, float limit = 2) {
        float t = 0;
        while (!done() && t < limit) {
            rt->Frame(k200);
            t += k200;
        }
        return t;
    }
    HPBarUI* hp_ = nullptr;
    StaminaBarUI* st_ = nullptr;
};

TEST_F(HudBarsTest, AHitShrinksTheFillThenTheTrailAndFlashesIt) {
    EnterBars();
    rt->RunFrames(10, k200);
    ASSERT_EQ(FillWidth(), 200);
    Data().playerHP = 40;
    hp_->OnDamaged(100, 40);
    EXPECT_EQ(hp_->damageDisplayedHP, 100);
    Image* trail = hp_->hpDamageFill->GetComponent<Image>();
    float fillTime = Until([&] { return FillWidth() == 80; });
    EXPECT_NEAR(fillTime, 0.075f, 2 * k200);
    EXPECT_NE(trail->color.r + trail->color.g + trail->color.b,
              hp_->damageBarOriginalColor.r + hp_->damageBarOriginalColor.g + hp_->damageBarOriginalColor.b);
    float trailTime = fillTime + Until([&] { return TrailWidth() == 80; });
    EXPECT_NEAR(trailTime, 0.15f, 2 * k200);
    // The flash is over after 0.12 s.
    EXPECT_EQ(trail->color.r, hp_->damageBarOriginalColor.r);
    EXPECT_EQ(trail->color.g, hp_->damageBarOriginalColor.g);
}

TEST_F(HudBarsTest, WidthsGoToTheEvenWholeUnitAtHalves) {
    EnterBars();
    for (auto [hp, width] : {std::pair{6.25f, 12.f}, {6.75f, 14.f}}) {
        hp_->displayedHP = hp_->damageDisplayedHP = hp;
        hp_->UpdateImmediate();
        EXPECT_EQ(FillWidth(), width) << hp;
    }
}

TEST_F(HudBarsTest, TheCriticalBandPulsesAndLoopsTheWarningUntilLeft) {
    EnterBars();
    Data().playerHP = 25;
    Until([&] { return hp_->displayedHP == 25; });
    rt->Frame(k200);
    EXPECT_TRUE(hp_->criticalSoundPlaying);
    AudioSource* source = hp_->criticalAudioSource.get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    float expected = 1 + hp_->pulseScaleAmplitude * std::sin(Time::time() * hp_->pulseSpeed);
    EXPECT_NEAR(hp_->hpBarFill->localScale().x, expected, 1e-4f);

    // At 0 HP: no width, no trail, the loop plays on.
    Data().playerHP = 0;
    rt->RunFrames(60, k200);
    EXPECT_EQ(FillWidth(), 0);
    EXPECT_EQ(TrailWidth(), 0);
    EXPECT_FALSE(hp_->hpDamageFill->sceneObject().activeSelf());
    EXPECT_TRUE(source->isPlaying());

    // Healed above the band: the loop stops.
    Data().playerHP = 80;
    rt->RunFrames(60, k200);
    EXPECT_FALSE(hp_->criticalSoundPlaying);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(hp_->hpDamageFill->sceneObject().activeSelf());
}

TEST_F(HudBarsTest, StaminaPulsesAfterStayingLowAndKeepsItOverShortRises) {
    EnterBars();
    hero->setEnabled(false);  // his regeneration would move the stamina the test sets
    Data().playerStamina = 10;
    rt->RunFrames(40, k200);  // 0.2 s low
    EXPECT_FALSE(st_->isInLowStaminaPulse);
    Data().playerStamina = 100;
    rt->RunFrames(40, k200);
    Data().playerStamina = 10;
    rt->RunFrames(40, k200);
    EXPECT_FALSE(st_->isInLowStaminaPulse);  // never 0.3 s in a row
    rt->RunFrames(60, k200);
    EXPECT_TRUE(st_->isInLowStaminaPulse);
    Data().playerStamina = 100;
    rt->RunFrames(40, k200);  // a rise of 0.2 s
    Data().playerStamina = 10;
    rt->RunFrames(20, k200);
    EXPECT_TRUE(st_->isInLowStaminaPulse);
    EXPECT_NEAR(st_->staminaBarFill->sizeDelta().x, 200 * 0.1f, 1e-3f);  // not whole units
}

TEST_F(HudBarsTest, NothingMovesWhilePaused) {
    EnterBars();
    Time::setTimeScale(0);
    Data().playerHP = 40;
    Data().playerStamina = 10;
    hp_->OnDamaged(100, 40);
    Image* trail = hp_->hpDamageFill->GetComponent<Image>();
    Color before = trail->color;
    rt->RunFrames(100, k200);
    EXPECT_EQ(FillWidth(), 200);
    EXPECT_EQ(st_->staminaBarFill->sizeDelta().x, 200);
    EXPECT_FALSE(st_->isInLowStaminaPulse);
    EXPECT_EQ(trail->color.r, before.r);
    Time::setTimeScale(1);
}

}  // namespace
