// The music manager from the shipped template, stepped in a runtime: the calm/battle cross-fade sampled
// over time, one fade however often a switch is repeated, the credits round trip, and the duck of the
// music level in the orders dialogues call it (including a chained dialogue and a muted player).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/world/MusicManager.h"
#include "Scripts/world/MusicModule.h"
#include "TestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"

using namespace engine;
using State = MusicManager::MusicState;

namespace {

constexpr float kFrame = test::kFrame;
// Counts in this file are built on this: at 64 frames to the second a two-second fade is 128
// frames and a half-second one 32. The expected samples are fractions of those counts, so a
// different frame length in the test support would shift nearly every number below.
constexpr int kSecond = 64;  // frames

// SetUp builds one stage, and tests that run several passes call Make again to start each pass
// from a fresh runtime. The raw pointers belong to the stage of the latest Make, so a pointer
// copied out before another Make must not be used after it.
class MusicManagerTest : public testing::Test {
protected:
    void SetUp() override { Make(); }

    // Returns void because the ASSERT macros leave through a bare return.
    void Make() {
        // The old runtime is dropped before the new one is built; a plain assignment would
        // construct the second while the first still exists.
        rt.reset();
        rt = test::MakeRuntime(test::ShippedContent(), RegisterMusic);
        SceneObject* tpl = Resources::LoadTemplate("MusicManager");
        ASSERT_NE(tpl, nullptr);
        SceneObject* obj = Instantiate(*tpl);
        // The name is part of the warning text that the missing mixer test counts, so the two must
        // stay in step.
        obj->setName("MusicManager");
        music = obj->GetComponent<MusicManager>();
        ASSERT_NE(music.get(), nullptr);
        // Cached here, so Level and SetLevel keep addressing the shipped mixer even after a test
        // swaps or clears music->mainMixer.
        mixer = music->mainMixer.get();
        ASSERT_NE(mixer, nullptr);
        calm = music->calmMusic.get();
        battle = music->battleMusic.get();
        credits = music->creditsMusic.get();
        ASSERT_TRUE(calm && battle && credits);
        Frames(1);  // first frame: volumes set and every track started
    }

    void Frames(int n) { rt->RunFrames(n, kFrame); }
    float Level() const {
        // A start value far above the levels used here, so a failed read cannot pass for a real
        // level in a comparison.
        float db = 999;
        EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
        return db;
    }
    void SetLevel(float db) { ASSERT_TRUE(mixer->SetFloat("MusicVolume", db)); }
    // Calm, battle, credits.
    std::vector<float> Volumes() const { return {calm->volume, battle->volume, credits->volume}; }

    // Declared first and therefore destroyed last: the Ref below is released while the runtime
    // still exists.
    std::unique_ptr<Runtime> rt;
    Ref<MusicManager> music;
    AudioMixer* mixer = nullptr;
    AudioSource* calm = nullptr;
    AudioSource* battle = nullptr;
    AudioSource* credits = nullptr;
};

void ExpectVolumes(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " track " << i;
}

TEST_F(MusicManagerTest, ShippedTemplateStartsCalmWithEveryTrackPlaying) {
    EXPECT_EQ(rt->contentErrors(), 0);
    // Compares addresses: the template must refer to the very mixer that Resources hands out, not
    // to an equal one.
    EXPECT_EQ(mixer, Resources::Load<AudioMixer>("MainMixer"));
    ExpectVolumes(Volumes(), {1, 0, 0}, "start");
    for (AudioSource* s : {calm, battle, credits}) {
        EXPECT_TRUE(s->isPlaying()) << s->sceneObject().name();
        EXPECT_TRUE(s->loop) << s->sceneObject().name();
    }
    EXPECT_EQ(Audio::CountPlays("Calm_Theme"), 1u);
    EXPECT_EQ(Audio::CountPlays("Battle_Theme"), 1u);
    EXPECT_EQ(Audio::CountPlays("Credits_Theme"), 1u);
    EXPECT_EQ(music->currentState, State::Calm);
    EXPECT_FALSE(music->isBattle);
}

TEST_F(MusicManagerTest, CrossFadeSampledOverTimeAndInterrupted) {
    // Two passes: the switch runs on unscaled time, so a paused game fades the same way.
    for (float scale : {1.f, 0.f}) {
        Make();
        Time::setTimeScale(scale);
        std::string at = "time scale " + std::to_string(scale) + ", ";
        music->SwitchToBattle();
        EXPECT_EQ(music->currentState, State::Battle);
        EXPECT_TRUE(music->isBattle);
        struct Sample {
            int frames;  // since the previous sample
            float calm, battle;
        };
        // Each sample is a share of the 128-frame fade: 16 frames give 16/128 = 0.125 for battle
        // and 0.875 for calm, and the frame counts add up to 64, the half-way point.
        const Sample toBattle[] = {{16, 0.875f, 0.125f}, {16, 0.75f, 0.25f}, {32, 0.5f, 0.5f}};
        int elapsed = 0;
        for (const Sample& s : toBattle) {
            Frames(s.frames);
            elapsed += s.frames;
            ExpectVolumes(Volumes(), {s.calm, s.battle, 0}, at + "to battle after " + std::to_string(elapsed));
        }
        // Back to calm half way: each track goes on from where it stands, over a full fade length.
        music->SwitchToCalm();
        EXPECT_EQ(music->currentState, State::Calm);
        // Calm climbs the remaining 0.5 over a full 128 frames: after 32 it is 0.5 + 0.5 * 32/128
        // = 0.625, after 127 it is 0.99609375. The last single frame shows that the fade ends on
        // frame 128 and not one earlier.
        const Sample toCalm[] = {{32, 0.625f, 0.375f}, {32, 0.75f, 0.25f}, {63, 0.99609375f, 0.00390625f}, {1, 1, 0}};
        elapsed = 0;
        for (const Sample& s : toCalm) {
            Frames(s.frames);
            elapsed += s.frames;
            ExpectVolumes(Volumes(), {s.calm, s.battle, 0}, at + "to calm after " + std::to_string(elapsed));
        }
        // A finished fade has to clear both its routine and its target; a target left behind could
        // make a later switch look like one already under way.
        EXPECT_FALSE(music->currentFade.running()) << at;
        EXPECT_EQ(music->fadingTo.get(), nullptr) << at;
        Frames(kSecond);
        ExpectVolumes(Volumes(), {1, 0, 0}, at + "settled");
        EXPECT_EQ(Audio::CountPlays("Calm_Theme"), 1u) << at << "tracks are never restarted by a cross-fade";
    }
}

TEST_F(MusicManagerTest, SwitchToBattleEveryFrameStartsOneFade) {
    music->SwitchToBattle();
    // The handle identifies the routine, so comparing against it in the loop catches a fade that
    // was stopped and started again, even where the volumes would look plausible.
    RoutineHandle first = music->currentFade;
    ASSERT_TRUE(first.running());
    float last = battle->volume;
    for (int f = 1; f <= 2 * kSecond; ++f) {
        music->SwitchToBattle();
        EXPECT_EQ(music->currentFade, first) << "frame " << f;
        Frames(1);
        // Strictly greater on each of the 128 frames: a frame without progress fails here, before
        // the end value is checked.
        EXPECT_GT(battle->volume, last) << "frame " << f;
        last = battle->volume;
    }
    // One fade of two seconds: done exactly on time, not pushed back by the repeated calls.
    EXPECT_EQ(battle->volume, 1.f);
    EXPECT_EQ(calm->volume, 0.f);
    EXPECT_FALSE(music->currentFade.running());
    for (int f = 0; f < 10; ++f) {
        music->SwitchToBattle();
        EXPECT_FALSE(music->currentFade.running()) << "already in battle: nothing to fade";
        Frames(1);
    }
}

TEST_F(MusicManagerTest, ReportEnemyCountSwitchesWithDelays) {
    struct Step {
        int enemies, frames;
        bool battleAfter;
        const char* what;
    };
    // The steps run on one manager without a reset, so each starts from the waits the previous one
    // left. 31 + 1 reports make the 32 of the battle delay; 127 + 1 make the 128 of the calm
    // delay. The single enemy between the two runs of 127 has to discard the first run, otherwise
    // calm would come on the next empty report.
    const Step steps[] = {
        {2, 31, false, "enemies for less than 0.5 s"},
        {2, 1, true, "enemies for 0.5 s"},
        {0, 127, true, "no enemies for less than 2 s"},
        {1, 1, true, "an enemy again resets the calm wait"},
        {0, 127, true, "no enemies again, just short of 2 s"},
        {0, 1, false, "no enemies for 2 s"},
    };
    for (const Step& s : steps) {
        for (int f = 0; f < s.frames; ++f) {
            // The frame is stepped first and reported after, once per frame, so the number of
            // reports equals the frame count of the step.
            Frames(1);
            music->ReportEnemyCount(s.enemies);
        }
        EXPECT_EQ(music->isBattle, s.battleAfter) << s.what;
    }
}

TEST_F(MusicManagerTest, CreditsRoundTripReturnsToTheTrackBefore) {
    for (bool fromBattle : {false, true}) {
        Make();
        std::string from = fromBattle ? "from battle: " : "from calm: ";
        if (fromBattle) {
            music->SwitchToBattle();
            Frames(2 * kSecond);
        }
        // Lets the credits track, which plays silently from the start, move off zero; otherwise
        // the check for time 0 after the switch would prove nothing.
        Frames(10);
        EXPECT_GT(credits->time(), 0.f);
        size_t plays = Audio::CountPlays("Credits_Theme");
        music->SwitchToCredits();
        EXPECT_EQ(music->currentState, State::Credits) << from;
        EXPECT_EQ(Audio::CountPlays("Credits_Theme"), plays + 1) << from << "the credits track starts over";
        EXPECT_EQ(credits->time(), 0.f) << from;
        Frames(kSecond);
        // 64 of 128 frames: the track that was audible has fallen from 1 to 0.5, credits has risen
        // to 0.5, and the third stays at 0.
        ExpectVolumes(Volumes(), {fromBattle ? 0.f : 0.5f, fromBattle ? 0.5f : 0.f, 0.5f}, from + "half way");

        // The level's calm/battle switches and a second credits call change nothing meanwhile.
        music->SwitchToBattle();
        music->SwitchToCalm();
        music->SwitchToCredits();
        // These 64 frames complete the 128 of the credits fade, so the volumes below also show
        // that the calls above did not restart it. In the calm pass three enemies are reported for
        // twice the 32 frames that normally bring on battle.
        for (int f = 0; f < kSecond; ++f) {
            music->ReportEnemyCount(fromBattle ? 0 : 3);
            Frames(1);
        }
        EXPECT_EQ(music->currentState, State::Credits) << from;
        ExpectVolumes(Volumes(), {0, 0, 1}, from + "credits audible");
        EXPECT_EQ(Audio::CountPlays("Credits_Theme"), plays + 1) << from;

        music->SwitchBackFromCredits();
        EXPECT_EQ(music->currentState, fromBattle ? State::Battle : State::Calm) << from;
        // The flag has to agree with the restored state, whatever was requested or reported during
        // the credits.
        EXPECT_EQ(music->isBattle, fromBattle) << from;
        Frames(2 * kSecond);
        ExpectVolumes(Volumes(), {fromBattle ? 0.f : 1.f, fromBattle ? 1.f : 0.f, 0}, from + "back");
        // Out of the credits the switches work again.
        if (fromBattle) music->SwitchToCalm();
        else music->SwitchToBattle();
        EXPECT_TRUE(music->currentFade.running()) << from;
    }
}

TEST_F(MusicManagerTest, WithoutCreditsTrackTheCreditsSwitchWarnsAndIsIgnored) {
    music->creditsMusic = nullptr;
    LogCapture log;
    music->SwitchToCredits();
    // An exact match on the whole message: rewording the warning in the manager means changing
    // this string too.
    EXPECT_TRUE(log.containsExact(LogLevel::Warning, "MusicManager.SwitchToCredits: nincs beállítva creditsMusic!"));
    EXPECT_EQ(music->currentState, State::Calm);
    // The state never became Credits, so the way back has nothing to undo, and the battle switch
    // after it shows that the ignored request did not block later ones.
    music->SwitchBackFromCredits();
    EXPECT_EQ(music->currentState, State::Calm);
    music->SwitchToBattle();
    EXPECT_EQ(music->currentState, State::Battle);
}

// One call of a dialogue or a scene change on the music level.
enum class Call { Duck, Restore, ChainedDialogue };

// calls and levels run in parallel: levels[i] is the mixer level in dB after calls[i] and its
// frames. Both need the same length, and at least one entry, since the last level is checked again
// at the end.
struct DuckCase {
    const char* name;
    float startDb;
    std::vector<std::pair<Call, int>> calls;  // the call, then frames to step
    std::vector<float> levels;                // after each step
};

TEST_F(MusicManagerTest, DuckAndRestoreKeepThePlayersLevel) {
    // Fades here take 32 frames and are linear in dB. From -6 towards -40, 16 frames reach -23; a
    // restore from there is at -14.5 after 16 frames and at -6 after 32. The repeated duck with 0
    // frames comes mid-fade and must not store -23 as the level to return to. Likewise a duck at
    // -25 during a restore still leads back to -10.
    const DuckCase cases[] = {
        {"plain duck and restore", -6, {{Call::Duck, 16}, {Call::Duck, 0}, {Call::Restore, 16}, {Call::Restore, 32}},
         {-23, -23, -14.5f, -6}},
        {"a duck for a scene change reaches -40 exactly", 0, {{Call::Duck, 32}, {Call::Duck, 64}}, {-40, -40}},
        {"chained dialogue after a full duck", -6,
         {{Call::Duck, 32}, {Call::ChainedDialogue, 16}, {Call::ChainedDialogue, 64}, {Call::Restore, 32}},
         {-40, -40, -40, -6}},
        {"chained dialogue while the duck still fades", -6,
         {{Call::Duck, 16}, {Call::ChainedDialogue, 32}, {Call::Restore, 32}}, {-23, -40, -6}},
        {"duck while the restore fade runs", -10, {{Call::Duck, 32}, {Call::Restore, 16}, {Call::Duck, 32}, {Call::Restore, 32}},
         {-40, -25, -40, -10}},
        {"duck again after a finished restore remembers the new level", -10,
         {{Call::Duck, 32}, {Call::Restore, 32}, {Call::Duck, 32}, {Call::Restore, 32}}, {-40, -10, -40, -10}},
        {"a muted player stays muted", -80, {{Call::Duck, 1}, {Call::Duck, 32}, {Call::Restore, 32}}, {-80, -80, -80}},
        {"a level below the target is not raised", -50,
         {{Call::Duck, 32}, {Call::ChainedDialogue, 32}, {Call::Restore, 32}}, {-50, -50, -50}},
        {"a restore without a duck leaves the level", -12, {{Call::Restore, 32}}, {-12}},
    };
    for (const DuckCase& c : cases) {
        for (float scale : {1.f, 0.f}) {
            Make();
            Time::setTimeScale(scale);
            SetLevel(c.startDb);
            std::string name = std::string(c.name) + (scale == 0 ? " (paused)" : "");
            for (size_t i = 0; i < c.calls.size(); ++i) {
                switch (c.calls[i].first) {
                    case Call::Duck: music->FadeOutToDb(-40); break;
                    case Call::Restore: music->FadeBackToOriginal(); break;
                    case Call::ChainedDialogue:  // the end of one dialogue and the start of the next
                        // Both calls fall in the same frame, so the restore has no time to raise
                        // the level, yet the duck after it must still remember the player's level
                        // and not the ducked one.
                        music->FadeBackToOriginal();
                        music->FadeOutToDb(-40);
                        break;
                }
                // The level never goes above where the player had it.
                for (int f = 0; f < c.calls[i].second; ++f) {
                    Frames(1);
                    EXPECT_LE(Level(), c.startDb + 1e-4f) << name << " step " << i;
                }
                EXPECT_NEAR(Level(), c.levels[i], 1e-4f) << name << " after step " << i;
            }
            // Another second without calls, twice a fade's length, exposes a routine that is still
            // moving the level after the last step.
            Frames(kSecond);
            EXPECT_NEAR(Level(), c.levels.back(), 1e-4f) << name << " settled";
        }
    }
}

TEST_F(MusicManagerTest, MissingMixerIsReportedOnceAndLeavesTheMusicAlone) {
    for (bool noParameter : {false, true}) {
        Make();
        // Created after Make, so messages from building the stage are not counted.
        LogCapture log;
        if (noParameter) {
            // A mixer that exists but exposes only another parameter takes the second failure
            // path: the reference is set, but the music level cannot be read. Resources takes
            // ownership, and the manager gets the pointer it returns.
            auto other = std::make_unique<AudioMixer>();
            other->Expose("SFXVolume", 0);
            music->mainMixer = static_cast<AudioMixer*>(Resources::Add("MusicTest/SfxOnlyMixer", std::move(other)));
        } else {
            music->mainMixer = nullptr;
        }
        music->FadeOutToDb(-40);
        // Longer than the 32 frames of a fade, so a routine started in spite of the missing level
        // would have run to its end and logged.
        Frames(40);
        music->FadeBackToOriginal();
        Frames(40);
        // One message for the duck and the restore together, not one for each call or frame.
        EXPECT_EQ(log.count("MusicManager on 'MusicManager'"), 1u) << noParameter;
        EXPECT_TRUE(log.contains(noParameter ? "no exposed parameter 'MusicVolume'" : "mainMixer is not set"));
        EXPECT_NEAR(Level(), 0, 1e-6f) << "the shipped mixer is untouched";
        music->mainMixer = nullptr;
    }
}

}  // namespace
