// Sources on the real clock, one-shots, the play record, listeners and the mixer.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// An empty component, there only to be added to a live object so a test can see whether that sets
// off play on awake again.
class Filler : public Behaviour {};

// Each test gets its own runtime on the fixture content, with the audio types registered through
// RegisterAudio. Tests count entries in the play record from zero and move time on only by running
// frames of 1/64 s.
class AudioPlayback : public testing::Test {
protected:
    void SetUp() override { rt = test::MakeRuntime(test::FixtureContent(), RegisterAudio); }
    // Builds a source on a new object with play on awake off, so a sound starts only when the test
    // asks for it. A null clip is allowed and gives a source with nothing to play.
    AudioSource* MakeSource(AudioClip* clip, const std::string& name = "Speaker") {
        SceneObject* o = rt->CreateObject(name);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    std::unique_ptr<Runtime> rt;
};

// The expected frame count is length / |pitch| * 64; the time scale takes no part. For example,
// 1.25 s at pitch 1.25 lasts 1 s, or 64 frames, and 0.25 s at time scale 0.1 still lasts 16.
TEST_F(AudioPlayback, ASoundPlaysForItsLengthOverItsPitch) {
    struct Case {
        const char* name;
        float length, pitch, timeScale;
        int framesPlaying;  // of 1/64 s each
    };
    const Case cases[] = {
        {"pitch 1", 1, 1, 1, 64},
        {"pitch 2 ends after half its length", 1, 2, 1, 32},
        {"pitch 0.5 takes twice as long", 0.5f, 0.5f, 1, 64},
        {"negative pitch counts by its size", 1, -2, 1, 32},
        {"odd length and pitch", 1.25f, 1.25f, 1, 64},
        {"time scale 0 does not hold audio back", 1, 2, 0, 32},
        {"slow motion does not slow audio", 0.25f, 1, 0.1f, 16},
    };
    for (const Case& c : cases) {
        // A new runtime for each row drops the previous row's source, and the time scale is then
        // set for this row, so no row depends on the one before it.
        rt = test::MakeRuntime(test::FixtureContent(), RegisterAudio);
        Time::setTimeScale(c.timeScale);
        AudioSource* s = MakeSource(AudioClip::Create("clip", c.length));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying()) << c.name;
        // Checking one frame before the end and then the end itself pins the length to the exact
        // frame; a sound that stops early or late by one frame fails.
        rt->RunFrames(c.framesPlaying - 1, test::kFrame);
        EXPECT_TRUE(s->isPlaying()) << c.name;
        rt->Frame(test::kFrame);
        EXPECT_FALSE(s->isPlaying()) << c.name;
        // A clip that runs out by itself goes back to time 0, the same as after Stop.
        EXPECT_EQ(s->time(), 0.f) << c.name;
    }
}

TEST_F(AudioPlayback, TimeAdvancesWithPitchAndLoopsWrap) {
    AudioSource* s = MakeSource(AudioClip::Create("loop", 1));
    s->pitch = 2;
    s->loop = true;
    s->Play();
    // 16 frames are 0.25 s, which at pitch 2 moves the clip on by 0.5 s. The numbers are exact
    // binary fractions, so plain equality works here.
    rt->RunFrames(16, test::kFrame);
    EXPECT_EQ(s->time(), 0.5f);
    rt->RunFrames(24, test::kFrame);  // 1.25 clip seconds: wrapped once
    EXPECT_EQ(s->time(), 0.25f);
    // 640 frames are 10 s, or 20 laps of the clip at pitch 2. A looping source must still be
    // playing after all of them and end only through Stop.
    rt->RunFrames(640, test::kFrame);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioPlayback, PlayRestartsAndPauseHoldsTheTime) {
    AudioSource* s = MakeSource(AudioClip::Create("music", 1));
    s->Play();
    // 48 frames leave only 0.25 s of the clip. If the second Play merely carried on, the clip
    // would run out during the 32 frames that follow it.
    rt->RunFrames(48, test::kFrame);
    s->Play();  // from the start again: a full second to go
    EXPECT_EQ(s->time(), 0.f);
    rt->RunFrames(32, test::kFrame);
    EXPECT_EQ(s->time(), 0.5f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // 200 frames are over 3 s, far longer than the clip, so time that leaked in during the pause
    // would show. isPlaying is false while paused; isPaused tells this state from a stopped one.
    rt->RunFrames(200, test::kFrame);
    EXPECT_EQ(s->time(), 0.5f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // The clip resumes at 0.5 s, so 32 frames remain: 31 keep it playing and the next one ends it.
    rt->RunFrames(31, test::kFrame);
    EXPECT_TRUE(s->isPlaying());
    rt->Frame(test::kFrame);
    EXPECT_FALSE(s->isPlaying());
    s->setTime(5);  // clamped to the clip
    EXPECT_EQ(s->time(), 1.f);
    // Only the two Play calls are in the record; UnPause resumes a sound without adding an entry.
    EXPECT_EQ(Audio::CountPlays("music"), 2u);
}

TEST_F(AudioPlayback, OneShotsOverlapAreRecordedAndLeaveThePlayingStateAlone) {
    AudioClip* loopClip = AudioClip::Create("flamethrower", 2);
    AudioClip* hit = AudioClip::Create("grunt_01", 0.5f);
    AudioSource* s = MakeSource(loopClip, "Orc");
    s->volume = 0.5f;
    s->pitch = 1.5f;
    s->output = "SFX";
    s->transform().setPosition({1, 2, 3});
    // Runs one frame first so the recorded frame number and real time are 1 and 1/64 s instead of
    // zero.
    rt->Frame(test::kFrame);
    // The recorded volume is the source's volume times the scale given here: 0.5 * 0.5 = 0.25. The
    // next call uses the default scale and records 0.5.
    s->PlayOneShot(hit, 0.5f);
    s->PlayOneShot(hit);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->activeOneShots(), 2);
    EXPECT_EQ(s->clip.get(), loopClip);

    const auto& plays = Audio::plays();
    // The size is asserted before indexing, so a missing entry ends the test instead of reading
    // past the end.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].kind, SoundKind::OneShot);
    EXPECT_EQ(plays[0].clip, "grunt_01");
    EXPECT_EQ(plays[0].source, "Orc");
    EXPECT_EQ(plays[0].volume, 0.25f);
    EXPECT_EQ(plays[0].pitch, 1.5f);
    EXPECT_EQ(plays[0].output, "SFX");
    EXPECT_EQ(plays[0].position, Vector3(1, 2, 3));
    EXPECT_EQ(plays[0].frame, 1);
    EXPECT_EQ(plays[0].realTime, test::kFrame);
    EXPECT_EQ(plays[1].volume, 0.5f);

    // 0.5 s of clip at pitch 1.5 is over after 1/3 s (22 frames of 1/64).
    rt->RunFrames(21, test::kFrame);
    // After 21 frames each one-shot has used 21/64 * 1.5, about 0.492 s of its 0.5 s; the 22nd
    // frame takes it to about 0.516 s and ends both.
    EXPECT_EQ(s->activeOneShots(), 2);
    rt->Frame(test::kFrame);
    EXPECT_EQ(s->activeOneShots(), 0);

    // Stop ends running one-shots together with the clip.
    s->Play();
    s->PlayOneShot(hit);
    s->Stop();
    EXPECT_EQ(s->activeOneShots(), 0);
    EXPECT_FALSE(s->isPlaying());
    // Two from the start plus the one just stopped: Stop ends the sound but keeps its entry. The
    // order of the calls above matters too, as LastPlay without a name gives the newest entry,
    // here the one-shot.
    EXPECT_EQ(Audio::CountPlays("grunt_01"), 3u);
    EXPECT_EQ(Audio::LastPlay()->clip, "grunt_01");
    EXPECT_EQ(Audio::LastPlay("flamethrower")->kind, SoundKind::Play);
    EXPECT_EQ(Audio::LastPlay("kavri_death_01"), nullptr);
    Audio::ClearPlays();
    EXPECT_TRUE(Audio::plays().empty());
}

TEST_F(AudioPlayback, SilentSourcesWarnAndRecordNothing) {
    AudioClip* clip = AudioClip::Create("step", 0.2f);
    AudioSource* disabled = MakeSource(clip, "Disabled");
    disabled->setEnabled(false);
    AudioSource* inactive = MakeSource(clip, "Inactive");
    inactive->sceneObject().SetActive(false);
    AudioSource* empty = MakeSource(nullptr, "Empty");
    // Capture starts after the sources are set up, so the counts below cover the four calls that
    // follow.
    LogCapture log;
    disabled->Play();
    inactive->PlayOneShot(clip);
    empty->PlayOneShot(nullptr);
    empty->Play();
    // A disabled component and an inactive object draw the same warning, one each.
    EXPECT_EQ(log.count("Can not play a disabled audio source"), 2u);
    EXPECT_TRUE(log.contains("called without a clip"));
    EXPECT_TRUE(Audio::plays().empty());
    EXPECT_FALSE(empty->isPlaying());

    // Turning a playing source off stops it.
    AudioSource* s = MakeSource(clip, "Playing");
    // Looping rules out the clip's own end as the reason the source stops.
    s->loop = true;
    s->Play();
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlayback, PlayOnAwakeSoundsOncePerActivation) {
    SceneObject* tpl = Resources::LoadTemplate("AudioTest/PickUpSound");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(Audio::plays().empty());  // templates never play
    // The copy sounds during Instantiate itself, before any frame runs.
    SceneObject* copy = Instantiate(*tpl);
    ASSERT_EQ(Audio::plays().size(), 1u);
    EXPECT_EQ(Audio::plays()[0].clip, "Beep");
    EXPECT_EQ(Audio::plays()[0].source, "PickUpSound(Clone)");
    EXPECT_EQ(Audio::plays()[0].volume, 0.8f);
    EXPECT_EQ(Audio::plays()[0].output, "SFX");
    EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying());
    copy->AddComponent<Filler>();  // more components on a live object do not replay it
    EXPECT_EQ(Audio::plays().size(), 1u);
    // Switching the object off and on is a new activation, so it adds a second play.
    copy->SetActive(false);
    copy->SetActive(true);
    EXPECT_EQ(Audio::plays().size(), 2u);
}

TEST_F(AudioPlayback, PlayClipAtPointCleansUpAfterTheClip) {
    AudioClip* clip = AudioClip::Create("explosion", 0.5f);
    AudioSource* s = AudioSource::PlayClipAtPoint(clip, {4, 0, 2}, 0.7f);
    ASSERT_NE(s, nullptr);
    // The Ref turns false once the object is destroyed, so it can be tested after the object's
    // life, which a plain pointer could not.
    Ref<SceneObject> temp = &s->sceneObject();
    EXPECT_EQ(temp->name(), "One shot audio");
    EXPECT_EQ(s->spatialBlend, 1.f);
    ASSERT_EQ(Audio::plays().size(), 1u);
    EXPECT_EQ(Audio::plays()[0].kind, SoundKind::AtPoint);
    EXPECT_EQ(Audio::plays()[0].volume, 0.7f);
    EXPECT_EQ(Audio::plays()[0].position, Vector3(4, 0, 2));
    // 0.5 s is 32 frames: the temporary object lives through 31 and is gone after the one in which
    // its clip ends.
    rt->RunFrames(31, test::kFrame);
    EXPECT_TRUE(temp);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(temp);
    LogCapture log;
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}, 1), nullptr);
    EXPECT_TRUE(log.contains("without a clip"));
}

TEST_F(AudioPlayback, ASecondEnabledListenerDrawsOneWarning) {
    LogCapture log;
    SceneObject* a = rt->CreateObject("Hero");
    a->AddComponent<AudioListener>();
    auto* second = rt->CreateObject("Sentry")->AddComponent<AudioListener>();
    // Three frames with two listeners enabled give one warning, not one per frame.
    rt->RunFrames(3, test::kFrame);
    EXPECT_EQ(log.count("audio listeners enabled"), 1u);
    second->setEnabled(false);
    // A frame with a single listener ends the first conflict, so enabling the second one again
    // counts as new and warns once more.
    rt->Frame(test::kFrame);
    second->setEnabled(true);
    rt->Frame(test::kFrame);
    EXPECT_EQ(log.count("audio listeners enabled"), 2u);
}

// ---------------- mixer and content ----------------

TEST_F(AudioPlayback, MixerParametersByNameAndAcrossSceneLoads) {
    rt->Boot(0);
    auto* mixer = Resources::Load<AudioMixer>("AudioTest/Mixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->exposedParameters(), (std::vector<std::string>{"MusicVolume", "SFXVolume"}));
    EXPECT_EQ(mixer->groups, (std::vector<std::string>{"Master", "SFX", "Music"}));
    // 99 is not a value the mixer holds, so the test can tell a written result from an untouched
    // one. GetFloat leaves the variable alone for an unknown name, and SetFloat refuses such a
    // name rather than adding it.
    float v = 99;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
    EXPECT_EQ(v, -5.f);
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", -80));
    EXPECT_FALSE(mixer->SetFloat("VoiceVolume", 0));
    v = 99;
    EXPECT_FALSE(mixer->GetFloat("VoiceVolume", v));
    EXPECT_EQ(v, 99.f);

    // The mixer outlives the scene change: loading it again gives the same object, still holding
    // the -80 set before.
    rt->LoadScene(0);
    rt->RunFrames(2, test::kFrame);
    auto* again = Resources::Load<AudioMixer>("AudioTest/Mixer");
    EXPECT_EQ(again, mixer);
    EXPECT_TRUE(again->GetFloat("SFXVolume", v));
    EXPECT_EQ(v, -80.f);
    // Clearing drops the value set at run time, and the parameter reads 0 again rather than -80.
    EXPECT_TRUE(again->ClearFloat("SFXVolume"));
    EXPECT_TRUE(again->GetFloat("SFXVolume", v));
    EXPECT_EQ(v, 0.f);
}

TEST_F(AudioPlayback, ShippedExamplesLoad) {
    auto shipped = test::MakeRuntime(test::ShippedContent(), RegisterAudio);
    auto* clip = Resources::Load<AudioClip>("Example_Sound");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Example_Sound");
    EXPECT_EQ(clip->length(), 1.2f);
    auto* mixer = Resources::Load<AudioMixer>("MainMixer");
    ASSERT_NE(mixer, nullptr);
    // Only the lookups are checked, not the levels, so the shipped mixer's volumes can change
    // without breaking this test.
    float v = 1;
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", v));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
}

TEST_F(AudioPlayback, BadAudioContentNamesTheFileAndKey) {
    // Each row is one broken file: its name without extension, its whole text, and the key path
    // the log line must contain.
    struct Case {
        const char* file;
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {"NoLength", R"({"audioclip": {}})", "key 'audioclip.length'"},
        {"NegativeLength", R"({"audioclip": {"length": -1}})", "key 'audioclip.length'"},
        {"TextLength", R"({"audioclip": {"length": "long"}})", "key 'audioclip.length'"},
        {"ExtraKey", R"({"audioclip": {"length": 1, "loop": true}})", "key 'audioclip.loop'"},
        {"NotAnObject", R"({"audioclip": 1.5})", "key 'audioclip'"},
        {"TextParameter", R"({"audiomixer": {"parameters": {"SFXVolume": "loud"}}})", "key 'audiomixer.parameters.SFXVolume'"},
        {"GroupsNotAList", R"({"audiomixer": {"groups": "Master"}})", "key 'audiomixer.groups'"},
    };
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kavri_audio_content_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources" / "Bad");
    // The stream is a temporary, so each file is flushed and closed before the runtime below loads
    // it.
    for (const Case& c : cases) std::ofstream(dir / "Resources" / "Bad" / (std::string(c.file) + ".json")) << c.json;
    {
        // The inner block ends this runtime before its content folder is deleted.
        auto local = test::MakeRuntime(dir.string(), RegisterAudio);
        for (const Case& c : cases) {
            // A new capture for each file lets the test demand exactly one log line per failure,
            // holding both the file name and the key.
            LogCapture log;
            EXPECT_EQ(Resources::LoadObject(std::string("Bad/") + c.file), nullptr) << c.file;
            ASSERT_EQ(log.lines().size(), 1u) << c.file;
            EXPECT_NE(log.lines()[0].text.find(std::string(c.file) + ".json"), std::string::npos) << log.lines()[0].text;
            EXPECT_NE(log.lines()[0].text.find(c.key), std::string::npos) << log.lines()[0].text;
        }
        // Each failed load adds one to the runtime's error count, so the seven rows give seven.
        EXPECT_EQ(local->contentErrors(), static_cast<int>(std::size(cases)));
    }
    fs::remove_all(dir);
}

}  // namespace
