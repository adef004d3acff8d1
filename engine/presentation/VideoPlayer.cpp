/*
 * Simulates video playback as a state machine driven by time and by the run's service settings.
 * Play and Prepare only request work; preparation, failure and the end of the clip are worked out
 * in Advance, which VideoSystem calls for active players. Prepare copies the settings into the
 * player, so one preparation and the playback after it use a fixed set of values. Event handlers
 * run in the middle of these steps and may stop or destroy the player, so the state is set before
 * an event is raised.
 */
#include "engine/presentation/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"
#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
class VideoSystem : public RuntimeSystem {
public:
    std::vector<Ref<VideoPlayer>> players;
    void OnAnimate(float) override {
        // The scaled dt passed in is ignored, so video runs at its own pace when game time is
        // slowed.
        float dt = Runtime::current().clocks().unscaledDeltaTime;
        auto list = players;
        for (auto& r : list)
            if (VideoPlayer* p = r.get(); p && p->isActiveAndEnabled()) p->Advance(dt);
        std::erase_if(players, [](const Ref<VideoPlayer>& r) { return !r; });
    }
};

// type_identity_t keeps the arguments out of template deduction, so A comes from the event alone.
// Otherwise *this, passed for a VideoPlayer& parameter, would deduce a conflicting type.
template <class... A>
void RaiseGuarded(const Event<A...>& e, const Object* ctx, std::type_identity_t<A>... args) {
    try {
        e.Raise(args...);
    } catch (const std::exception& ex) {
        Log::Exception(ex.what(), "Exception", ctx);
    }
}
}  // namespace

void VideoPlayer::Describe(TypeTable<VideoPlayer>& t) {
    t.Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .Message("Play", &VideoPlayer::Play)
        .Message("Pause", &VideoPlayer::Pause)
        .Message("Stop", &VideoPlayer::Stop)
        .Message("Prepare", &VideoPlayer::Prepare);
}

bool VideoPlayer::CanReach(const std::string& url) {
    if (url.empty() || Application::internetReachability() == NetworkReachability::NotReachable) return false;
    const auto& list = CurrentServiceSettings().video.reachable;
    // Entries match the whole URL, not a prefix; "*" admits any URL that isn't empty.
    return std::any_of(list.begin(), list.end(), [&](const std::string& u) { return u == "*" || u == url; });
}

void VideoPlayer::Awake() {
    Runtime::current().system<VideoSystem>().players.push_back(this);
    if (playOnAwake) Play();
}

void VideoPlayer::Prepare() {
    if (state_ == State::Preparing || isPrepared()) return;
    const VideoSettings& s = CurrentServiceSettings().video;
    state_ = State::Preparing;
    // Reachability is decided here but reported by the next Advance, so Prepare itself raises no
    // error event. A failed player can be prepared again, which repeats this test.
    unreachable_ = !CanReach(url);
    // A negative value marks a preparation that never finishes; Advance tests for it before
    // counting down.
    prepareLeft_ = s.neverPrepares ? -1 : s.prepareSeconds;
    length_ = s.length;
    frameRate_ = s.frameRate;
    errorAfter_ = s.errorAfter.value ? *s.errorAfter.value : -1;
    errorText_ = s.error;
    if (!texture_) texture_ = std::make_unique<VideoTexture>();
    texture_->setName(name() + " video");
    texture_->setSize(s.width, s.height);
    time_ = 0;
    played_ = 0;
}

void VideoPlayer::Play() {
    if (state_ == State::Playing) return;
    if (state_ == State::Paused || state_ == State::Prepared) {
        state_ = State::Playing;
        RaiseGuarded(started, this, *this);
        return;
    }
    // While preparation is already under way, Prepare returns at once and this flag alone makes
    // playback follow it.
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void VideoPlayer::Stop() {
    state_ = State::Idle;
    playWhenPrepared_ = false;
    time_ = 0;
    played_ = 0;
}

void VideoPlayer::setTime(double t) {
    if (!isPrepared()) return;
    time_ = std::clamp(t, 0.0, length_);
}

// Rounds down to the frame being shown: 1.5 seconds at 30 frames per second is frame 45. Before
// preparation the answer is -1, which can't be mistaken for the first frame.
long VideoPlayer::frame() const {
    if (!isPrepared()) return -1;
    return static_cast<long>(std::floor(time_ * frameRate_));
}

unsigned long VideoPlayer::frameCount() const {
    if (!isPrepared()) return 0;
    return static_cast<unsigned long>(std::floor(length_ * frameRate_));
}

void VideoPlayer::EnableAudioTrack(int track, bool on) {
    if (track == 0) audioTrack0_ = on;
}

void VideoPlayer::SetTargetAudioSource(int track, Component* source) {
    if (track == 0) audioTarget_ = source;
}

void VideoPlayer::fail(const std::string& message) {
    state_ = State::Failed;
    playWhenPrepared_ = false;
    Log::Warning("VideoPlayer '" + name() + "': " + message);
    RaiseGuarded(errorReceived, this, *this, message);
}

void VideoPlayer::Advance(float dt) {
    Ref<VideoPlayer> self(this);
    if (state_ == State::Preparing) {
        if (unreachable_) {
            fail("Cannot connect to " + (url.empty() ? std::string("an empty URL") : url));
            return;
        }
        if (prepareLeft_ < 0) return;  // never gets ready
        prepareLeft_ -= dt;
        // The small tolerance absorbs rounding left by repeated subtraction, which could otherwise
        // cost one more step.
        if (prepareLeft_ > 1e-9) return;
        state_ = State::Prepared;
        RaiseGuarded(prepareCompleted, this, *this);
        // A handler may have destroyed, stopped or already started the player, and then there is
        // nothing left to do. Otherwise a pending Play starts now, and time begins to count with
        // the next Advance.
        if (!self || state_ != State::Prepared) return;
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            Play();
        }
        return;
    }
    if (state_ != State::Playing) return;
    double step = static_cast<double>(dt) * playbackSpeed;
    time_ += step;
    // Unlike time_, this isn't changed by seeking or looping, so the error point counts total
    // playback: with a length of 10 and an error after 25, a looping video fails in its third lap.
    played_ += step;
    if (errorAfter_ >= 0 && played_ + 1e-9 >= errorAfter_) {
        fail(errorText_);
        return;
    }
    if (time_ + 1e-9 >= length_) {
        if (isLooping) {
            // The overshoot carries into the next lap, so 10.1 in a video of length 10 continues
            // at 0.1. A length of 0 would make fmod return NaN.
            time_ = length_ > 0 ? std::fmod(time_, length_) : 0;
        } else {
            time_ = length_;
            state_ = State::Prepared;  // stays prepared at its last frame
        }
        RaiseGuarded(loopPointReached, this, *this);
    }
}

}  // namespace engine
