#pragma once
// Timeline playback: an asset with a duration and tracks, played by a director on scaled game time.
//
// content/Resources/<path>.json:
//   {"timeline": {"duration": 4.5,                      // default: the end of the last clip or signal
//                 "tracks": [
//                   {"name": "CameraAnchor", "type": "activation", "postPlayback": "revert",
//                    "clips": [{"start": 0, "end": 2.5}]},   // bound object active inside a clip
//                   {"name": "Kavri", "type": "signal",
//                    "signals": [{"time": 1.2, "method": "Die"}]}]}}   // SendMessage to the bound object
// postPlayback (what an activation track leaves when the director stops): "revert" (the state before play),
// "active", "inactive", "leaveAsIs".
// A director binds tracks to scene objects: "bindings": [{"track": "CameraAnchor", "target": "Path/To/Obj"}].
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/content/Resources.h"

namespace engine {

struct TimelineClip {
    double start = 0;
    double end = 0;
};
struct TimelineSignal {
    double time = 0;
    std::string method;
    MessageArg arg;
};

enum class PostPlayback { Revert, Active, Inactive, LeaveAsIs };

struct TimelineTrack {
    std::string name;
    std::string type;  // "activation" or "signal"
    PostPlayback postPlayback = PostPlayback::Revert;
    std::vector<TimelineClip> clips;
    std::vector<TimelineSignal> signals;
};

class TimelineAsset : public Asset {
public:
    double duration = 0;
    std::vector<TimelineTrack> tracks;
    const TimelineTrack* FindTrack(const std::string& name) const;
};

struct TimelineBinding {
    std::string track;
    Ref<SceneObject> target;
    static void Describe(TypeTable<TimelineBinding>& t);
};

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
inline EnumNameList EnumNames(DirectorWrapMode) {
    static constexpr EnumName names[] = {
        {"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}};
    return names;
}
enum class PlayState { Paused = 0, Playing = 1 };

class TimelineDirector : public Behaviour {
public:
    static constexpr const char* TypeName = "TimelineDirector";

    Ref<TimelineAsset> playableAsset;
    bool playOnAwake = false;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
    double initialTime = 0;
    std::vector<TimelineBinding> bindings;

    static void Describe(TypeTable<TimelineDirector>& t);

    // Playing the same asset again restarts it at 0 (an open point: restart reads as the caller meant);
    // a paused director resumes.
    void Play();
    void Play(TimelineAsset* asset);
    void Play(TimelineAsset* asset, DirectorWrapMode mode);
    void Stop();
    void Pause();
    void Resume();
    // Applies the tracks at the current time without advancing.
    void Evaluate();

    double time() const { return time_; }
    void setTime(double t);
    double duration() const;
    PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
    bool isPlaying() const { return playing_; }

    void SetBinding(const std::string& track, SceneObject* target);
    SceneObject* GetBinding(const std::string& track) const;

    Event<TimelineDirector&> played;
    Event<TimelineDirector&> paused;
    Event<TimelineDirector&> stopped;

    // Advances by dt seconds of scaled time (the animation pass calls it).
    void Advance(float dt);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void begin();
    void applyActivation(double t);
    void fireSignals(double from, double to, bool includeFrom);
    void restoreActivation();

    bool playing_ = false;
    bool graph_ = false;  // between Play and Stop
    double time_ = 0;
    struct Saved {
        Ref<SceneObject> obj;
        bool active;
        PostPlayback post;
    };
    std::vector<Saved> saved_;
};

// The "timeline" resource kind and the director type.
void RegisterTimeline(Runtime& runtime);

}  // namespace engine
