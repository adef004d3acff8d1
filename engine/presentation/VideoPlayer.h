#pragma once
// A video player streaming from a URL, without pixels: it becomes prepared after the run's set time, plays
// for the set length on unscaled time, and raises the same events a real one would. Whether a URL can be
// reached is the run's setting ("video" and "network" of the services file): offline nothing is.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/rendering/RenderAssets.h"

namespace engine {

// The frame target a player hands out once prepared (a raw image shows it).
class VideoTexture : public Texture {
public:
    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
};

class VideoPlayer : public Behaviour {
public:
    static constexpr const char* TypeName = "VideoPlayer";

    std::string url;
    bool playOnAwake = false;
    bool isLooping = false;
    float playbackSpeed = 1;

    static void Describe(TypeTable<VideoPlayer>& t);

    void Prepare();
    bool isPrepared() const { return state_ == State::Prepared || state_ == State::Playing || state_ == State::Paused; }
    // Prepares first when needed, then plays.
    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }

    double time() const { return time_; }
    void setTime(double t);
    long frame() const;
    unsigned long frameCount() const;
    double length() const { return isPrepared() ? length_ : 0; }
    float frameRate() const { return isPrepared() ? frameRate_ : 0; }
    // None until prepared.
    VideoTexture* texture() const { return isPrepared() ? texture_.get() : nullptr; }

    // Sound routing: track 0 only, as the game uses.
    void EnableAudioTrack(int track, bool on);
    bool IsAudioTrackEnabled(int track) const { return track == 0 && audioTrack0_; }
    void SetTargetAudioSource(int track, Component* source);
    Component* GetTargetAudioSource(int track) const { return track == 0 ? audioTarget_.get() : nullptr; }

    Event<VideoPlayer&> prepareCompleted;
    Event<VideoPlayer&> started;
    Event<VideoPlayer&> loopPointReached;
    Event<VideoPlayer&, const std::string&> errorReceived;

    // Whether the run's settings let this URL be streamed now.
    static bool CanReach(const std::string& url);

    // Advances by dt seconds of unscaled time (the animation pass calls it).
    void Advance(float dt);

protected:
    void Awake() override;

private:
    enum class State { Idle, Preparing, Prepared, Playing, Paused, Failed };
    void fail(const std::string& message);

    State state_ = State::Idle;
    bool playWhenPrepared_ = false;
    bool unreachable_ = false;
    double prepareLeft_ = 0;
    double time_ = 0;
    double played_ = 0;
    double length_ = 0;
    float frameRate_ = 30;
    double errorAfter_ = -1;
    std::string errorText_;
    std::unique_ptr<VideoTexture> texture_;
    bool audioTrack0_ = true;
    Ref<Component> audioTarget_;
};

}  // namespace engine
