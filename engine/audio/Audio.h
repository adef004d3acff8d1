#pragma once
// Audio without sound: clips with a length, sources that play them on the real-time clock, listeners, a
// mixer with named exposed parameters, and a record of everything that sounded for tests to read.
//
// Timing: sources run on the real clock (the time scale does not slow them). A source's time advances by
// real time x |pitch|; a clip that does not loop stops when its time reaches its length, so a clip of
// length L at pitch p plays for L / |p| seconds.
// One-shots overlap each other and the source's own clip; they leave `clip` alone, use the source's
// volume x the scale and its pitch, and do not count for isPlaying (only Play does). Stop ends them too.
//
// Content kinds (content/Resources/<path>.json):
//   {"audioclip": {"length": 1.2}}                         length in seconds, 0 or more
//   {"audiomixer": {"groups": ["Master", "SFX", "Music"],
//                   "parameters": {"SFXVolume": 0, "MusicVolume": 0}}}   exposed floats and their start values
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/content/Resources.h"

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr const char* TypeName = "AudioClip";
    AudioClip() = default;
    // A clip the run owns (tests, generated sounds); negative lengths become 0.
    static AudioClip* Create(std::string name, float length);
    float length() const { return length_; }
    void setLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }

private:
    float length_ = 0;
};

enum class SoundKind { Play, OneShot, AtPoint };
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
inline EnumNameList EnumNames(AudioRolloffMode) {
    static constexpr EnumName names[] = {
        {"Logarithmic", AudioRolloffMode::Logarithmic}, {"Linear", AudioRolloffMode::Linear},
        {"Custom", AudioRolloffMode::Custom}};
    return names;
}

class AudioSource : public Behaviour {
public:
    static constexpr const char* TypeName = "AudioSource";
    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays the clip each time the source becomes active and enabled
    float spatialBlend = 0;   // 0 flat, 1 fully positional
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    int priority = 128;
    std::string output;  // the mixer group the sound goes to, by name; recorded only

    static void Describe(TypeTable<AudioSource>& t);

    // Starts the clip from 0 (restarting it when it plays). A source that is not active and enabled warns
    // and stays silent.
    void Play();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, seconds; setting it is clamped to the clip.
    float time() const;
    void setTime(float seconds);
    int activeOneShots() const;

    // A temporary object at the point with a positional source; it is destroyed once the clip has played.
    static AudioSource* PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        Ref<AudioClip> clip;
        float remaining;  // clip seconds still to play
    };
    // Brings time and one-shots up to the real clock; what happens between frames is settled on demand.
    void Sync() const;
    mutable bool playing_ = false;
    mutable bool paused_ = false;
    mutable float time_ = 0;
    mutable double lastSync_ = 0;
    mutable std::vector<OneShot> oneShots_;
    bool live_ = false;  // between OnEnable and OnDisable: play-on-awake fires once per activation
    void Begin(SoundKind kind);
};

// Hears the sources; a scene should have exactly one enabled, and a second one draws a warning.
class AudioListener : public Behaviour {
public:
    static constexpr const char* TypeName = "AudioListener";
    AudioListener() = default;
    void Awake() override;
    void OnDestroy() override;
};

class AudioMixer : public Asset {
public:
    static constexpr const char* TypeName = "AudioMixer";
    AudioMixer() = default;
    std::vector<std::string> groups;
    // false for a name that is not exposed
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Back to the start value; false for a name that is not exposed.
    bool ClearFloat(const std::string& name);
    void Expose(const std::string& name, float startValue);
    std::vector<std::string> exposedParameters() const;

private:
    struct Param {
        float start = 0;
        float value = 0;
    };
    std::map<std::string, Param> params_;
};

// One sound as it started.
struct SoundRecord {
    SoundKind kind = SoundKind::Play;
    std::string clip;    // clip name
    std::string source;  // name of the source's object
    std::string output;  // mixer group
    double realTime = 0;  // real clock when it started
    double gameTime = 0;  // scaled clock when it started
    long frame = 0;
    float volume = 1;  // source volume, times the scale for one-shots
    float pitch = 1;
    bool loop = false;
    bool muted = false;
    Vector3 position;
};

class Audio {
public:
    // Every sound of the current runtime, oldest first (the oldest are dropped past kMaxRecords).
    static constexpr size_t kMaxRecords = 65536;
    static const std::deque<SoundRecord>& plays();
    static void ClearPlays();
    static size_t CountPlays(std::string_view clip);
    // The last sound of that clip (or of any clip for ""), none when there was none.
    static const SoundRecord* LastPlay(std::string_view clip = {});
};

}  // namespace engine
