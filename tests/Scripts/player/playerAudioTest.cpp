// The hero's sounds in the stand-in level: the footstep surface from the ground's material, footsteps at
// the input's volume, variants of grunts and death cries, the sneak volume, the one-shots and the voice
// with its fade-out.
#include <string>

#include "HeroTestSupport.h"
#include "Scripts/player/playerAudio.h"
#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::HeroTest;
using test::kFramesPerSecond;

namespace {

// Plays the hero's sounds in an entered level and checks them in the audio system's record of
// plays: clip, kind, volume and pitch. Effects and voice go through separate sources, which is why
// sneaking and fading can touch one and leave the other alone. Random picks are scripted where a
// test needs a certain variant, and fades are stepped in frames and compared with the volume
// expected at that moment.
class HeroSounds : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        Store(Record());
        Enter();
        Settle();
        sounds = hero->_playerAudio.get();
        ASSERT_NE(sounds, nullptr);
        ASSERT_NE(sounds->audioPlayer.get(), nullptr);
        ASSERT_NE(sounds->voiceSource.get(), nullptr);
        ASSERT_NE(sounds->audioPlayer.get(), sounds->voiceSource.get()) << "effects and voice have a source each";
    }
    void TearDown() override {
        // A test may have set its own local object as the random source; this drops it before the
        // base class runs its teardown.
        Random::Reset();
        HeroTest::TearDown();
    }
    static AudioClip* Clip(const std::string& name) { return Resources::Load<AudioClip>("SFX/Player/" + name); }
    // Puts him on the ground at x and lets the contacts tell him what is under his feet.
    void StandAt(float x) {
        hero->myRB->setPosition({x, 0, 0});
        // Moved along with the body, so the hero's remembered x agrees with where he now stands.
        hero->LatestXPosition = x;
        Frames(8);
    }
    Ref<playerAudio> sounds;
};

}  // namespace

TEST_F(HeroSounds, FootstepKindFromTheGroundsMaterial) {
    struct Case {
        float x;
        FootstepSoundType kind;
        bool inwater;
        const char* clip;
    };
    // The order matters: water comes before two dry grounds, so a water flag that stuck would show
    // in the next case.
    const Case cases[] = {
        {0, FootstepSoundType::Gravel, false, "footsteps_gravel"},
        {20, FootstepSoundType::Wood, false, "footsteps_wood"},
        {40, FootstepSoundType::Metal, false, "footsteps_metal"},
        {60, FootstepSoundType::Water, true, "footsteps_water"},
        {-20, FootstepSoundType::Stone, false, "footsteps_stone"},  // "Stone": any other name
        {0, FootstepSoundType::Gravel, false, "footsteps_gravel"},  // and back off the water
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        StandAt(c.x);
        EXPECT_EQ(sounds->_footstepSoundType, c.kind);
        EXPECT_EQ(hero->inwater, c.inwater);
        // Set with no frame before the foot event, so the value is still there when the step is
        // played.
        hero->sliderValueAbs = 0.8f;
        hero->Left_Foot_Effect();
        ASSERT_NE(Audio::LastPlay(c.clip), nullptr);
        // Needed besides the lookup above: in the last case a gravel play from the first one is
        // still on record.
        EXPECT_EQ(sounds->FootstepSound.get(), Clip(c.clip));
        // The newest play of any clip, so this is the step just made.
        EXPECT_FLOAT_EQ(Audio::LastPlay()->volume, 0.8f);
        EXPECT_GE(Audio::LastPlay()->pitch, 0.7f);
        EXPECT_LE(Audio::LastPlay()->pitch, 1.2f);
    }
}

TEST_F(HeroSounds, AGroundWithoutMaterialIsStone) {
    SceneObject* slab = CreateObject("Slab");
    slab->setLayer(8);
    // The box is 1 high, so a centre at -0.5 puts its top at y 0, where StandAt places the hero.
    slab->transform().setPosition({100, -0.5f, 0});
    slab->AddComponent<BoxCollider>()->setSize({10, 1, 6});
    StandAt(100);
    // Shows that he really touches the slab, so Stone comes from this ground and not from missing
    // contact.
    EXPECT_TRUE(hero->isGrounded);
    EXPECT_EQ(sounds->_footstepSoundType, FootstepSoundType::Stone);
    EXPECT_FALSE(hero->inwater);
}

TEST_F(HeroSounds, WalkingClipsStepAtTheInputsVolumeAndStandingIsSilent) {
    // Drops the plays from entering and settling, so the count covers the walk alone.
    Audio::ClearPlays();
    for (int f = 0; f < 2 * kFramesPerSecond; ++f) {
        // Written again before each frame to hold the input to the left for two seconds.
        hero->inputvalue = -1;
        Frames(1);
    }
    size_t steps = Audio::CountPlays("footsteps_gravel");
    // A lower bound only, so changes to the timing of the clips do not break the test.
    EXPECT_GE(steps, 3u) << "the walk and run clips carry the foot events";
    // An input of -1 gives volume 1: the direction does not matter, only the size.
    EXPECT_FLOAT_EQ(Audio::LastPlay("footsteps_gravel")->volume, 1);
    // Standing: a foot event plays at volume 0.
    hero->inputvalue = 0;
    Frames(kFramesPerSecond);
    hero->Right_Foot_Effect();
    // The play is still recorded; silence here means volume 0, not a missing entry.
    EXPECT_FLOAT_EQ(Audio::LastPlay("footsteps_gravel")->volume, 0);
}

TEST_F(HeroSounds, VariantsAndEmptyLists) {
    ScriptedRandom r;
    Random::SetSource(&r);
    struct Case {
        const char* what;
        const char* asked;
        bool emptyLists;
        // Index into the list: 2 takes the third entry, grunt_03.
        int pick;
        const char* played;
    };
    const Case cases[] = {
        {"a grunt picks from its list", "grunt_01", false, 2, "grunt_03"},
        {"a death cry picks from its list", "kavri_death_01", false, 1, "kavri_death_02"},
        {"an empty grunt list plays the grunt", "grunt_01", true, 0, "grunt_01"},
        {"an empty death list plays the cry", "kavri_death_01", true, 0, "kavri_death_01"},
        {"any other clip plays itself", "grunt_02", false, 0, "grunt_02"},
        {"the roll", "rolling", false, 0, "rolling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies, put back at the end of the pass, because a case may empty the lists.
        auto grunts = sounds->GruntSoundList;
        auto deaths = sounds->DeathSoundList;
        if (c.emptyLists) sounds->GruntSoundList.clear(), sounds->DeathSoundList.clear();
        r.QueueFloat(0.75f);  // the pitch
        // Queued in every case, though a clip that plays itself has no list to pick from.
        r.QueueInt(c.pick);
        size_t before = Audio::plays().size();
        sounds->PlaySound(Clip(c.asked));
        // Exactly one more play, so the asked clip and the variant cannot both sound.
        ASSERT_EQ(Audio::plays().size(), before + 1);
        EXPECT_EQ(Audio::plays().back().clip, c.played);
        EXPECT_EQ(Audio::plays().back().kind, SoundKind::OneShot);
        EXPECT_FLOAT_EQ(Audio::plays().back().pitch, 0.75f);
        sounds->GruntSoundList = grunts;
        sounds->DeathSoundList = deaths;
        r.clearCalls();
    }
    size_t before = Audio::plays().size();
    sounds->PlaySound(nullptr);
    EXPECT_EQ(Audio::plays().size(), before) << "no clip, no sound";
}

TEST_F(HeroSounds, TheOneShotsPlayTheirClipsAtTheLastPitch) {
    struct Case {
        void (playerAudio::*play)();
        const char* clip;
    };
    const Case cases[] = {{&playerAudio::PlayDamageTaken, "damage_taken"}, {&playerAudio::PlayRally, "rally"},
                          {&playerAudio::PlayCrossbowPull, "crossbow_pull"}, {&playerAudio::PlayCrossbowShot, "crossbow_shot"},
                          {&playerAudio::PlayCriticalPulse, "critical_pulse"}};
    // Set beforehand because these methods draw no pitch of their own but keep the one the source
    // has.
    sounds->audioPlayer->pitch = 0.9f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        size_t before = Audio::CountPlays(c.clip);
        ((*sounds).*c.play)();
        EXPECT_EQ(Audio::CountPlays(c.clip), before + 1);
        EXPECT_FLOAT_EQ(Audio::LastPlay(c.clip)->pitch, 0.9f);
        EXPECT_FLOAT_EQ(Audio::LastPlay(c.clip)->volume, 1);
    }
    // Only the clip is taken away; the source stays, so the silence comes from the missing clip.
    sounds->damageTaken = nullptr;
    size_t before = Audio::plays().size();
    sounds->PlayDamageTaken();
    EXPECT_EQ(Audio::plays().size(), before) << "an unset clip is silence";
}

TEST_F(HeroSounds, SneakingHalvesTheEffectsNotTheVoice) {
    hero->isSneaking = true;
    // The flag reaches the source's volume in a frame, not at the moment it is set.
    Frames(1);
    sounds->PlaySound(Clip("pickup"));
    EXPECT_FLOAT_EQ(Audio::LastPlay("pickup")->volume, 0.5f);
    sounds->PlayVoice(Clip("rally"));
    EXPECT_FLOAT_EQ(Audio::LastPlay("rally")->volume, 1);
    // Started as the source's own clip and not as a one-shot, so the line can later be stopped and
    // faded.
    EXPECT_EQ(Audio::LastPlay("rally")->kind, SoundKind::Play);
    hero->isSneaking = false;
    Frames(1);
    sounds->PlaySound(Clip("pickup"));
    EXPECT_FLOAT_EQ(Audio::LastPlay("pickup")->volume, 1);
}

TEST_F(HeroSounds, VoiceFadeOutTable) {
    struct Case {
        const char* what;
        float seconds;
        bool paused;       // the fade runs on unscaled time
        float checkAt;     // seconds after the fade began
        bool playing;
        float volume;
    };
    // The fade is a straight line: half a second into a 1 s fade leaves 0.5. When it is over, the
    // source stops and gets its full volume back, ready for the next line.
    const Case cases[] = {
        {"0 s stops at once and restores the volume", 0, false, 0, false, 1},
        {"half way down", 1, false, 0.5f, true, 0.5f},
        {"over: stopped, volume back", 1, false, 1.1f, false, 1},
        {"while paused it fades on", 1, true, 0.5f, true, 0.5f},
    };
    // Thirty seconds long, so the clip cannot end by itself and be taken for a finished fade.
    AudioClip* line = AudioClip::Create("long_line", 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* voice = sounds->voiceSource.get();
        sounds->PlayVoice(line);
        ASSERT_TRUE(voice->isPlaying());
        Time::setTimeScale(c.paused ? 0 : 1);
        sounds->FadeOutVoice(c.seconds);
        // For the first case this is 0 frames, so a fade of 0 s has to be complete when the call
        // returns.
        Frames(static_cast<int>(c.checkAt * kFramesPerSecond));
        EXPECT_EQ(voice->isPlaying(), c.playing);
        EXPECT_NEAR(voice->volume, c.volume, 0.03f);
        Time::setTimeScale(1);
        Frames(2 * kFramesPerSecond);  // whatever runs ends
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_FLOAT_EQ(voice->volume, 1);
    }
}

TEST_F(HeroSounds, ASecondFadeTakesOverAndAVoiceEndsAFade) {
    AudioClip* line = AudioClip::Create("long_line", 30);
    AudioSource* voice = sounds->voiceSource.get();
    sounds->PlayVoice(line);
    sounds->FadeOutVoice(2);
    Frames(kFramesPerSecond / 2);
    // A quarter of the 2 s fade is over: 1 - 0.5 / 2 = 0.75.
    EXPECT_NEAR(voice->volume, 0.75f, 0.03f);
    sounds->FadeOutVoice(0.5f);  // from 0.75 down in half a second
    Frames(kFramesPerSecond / 4);
    // Half of the new half second: 0.75 / 2 = 0.375. The second fade starts from the present
    // volume, not from 1.
    EXPECT_NEAR(voice->volume, 0.375f, 0.03f);
    Frames(kFramesPerSecond / 4 + 2);
    EXPECT_FALSE(voice->isPlaying()) << "the second fade's half second decides";
    // Had the second fade taken 0.75 as the volume to restore, later lines would stay quieter.
    EXPECT_FLOAT_EQ(voice->volume, 1) << "the volume from before the first fade comes back";
    // Runs past the moment at which the first 2 s fade would have ended.
    Frames(2 * kFramesPerSecond);
    EXPECT_FLOAT_EQ(voice->volume, 1) << "the first fade does not come back either";

    // A new line during a fade plays at full volume to its end.
    AudioClip* shortLine = AudioClip::Create("short_line", 1);
    sounds->PlayVoice(line);
    sounds->FadeOutVoice(2);
    Frames(kFramesPerSecond / 2);
    sounds->PlayVoice(shortLine);
    EXPECT_FLOAT_EQ(voice->volume, 1);
    // Had the old fade gone on, the volume would now be about 0.5; the clip lasts 1 s and is still
    // playing.
    Frames(kFramesPerSecond / 2);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_FLOAT_EQ(voice->volume, 1);
    EXPECT_FALSE(sounds->fadeRoutine.running());
}

TEST_F(HeroSounds, AFadeWithNothingPlayingEndsAtOnce) {
    // With no line playing there is nothing to fade, so no routine is left running after the call.
    sounds->FadeOutVoice(1);
    EXPECT_FALSE(sounds->fadeRoutine.running());
    sounds->voiceSource = nullptr;
    sounds->FadeOutVoice(1);
    sounds->PlayVoice(Clip("rally"));  // no source: nothing, no crash
    EXPECT_FALSE(sounds->fadeRoutine.running());
}
