/*
 * Loads timeline assets from JSON and plays them by switching bound objects on and off and sending
 * them messages. ReadTimeline checks the file and builds the tracks; a director registers with
 * DirectorSystem in Awake, which then calls Advance on it in the animation pass. Two flags carry
 * the play state: graph_ holds from Play to Stop, and playing_ is also false while paused. The
 * state objects had before play is saved in begin() and settled by restoreActivation(), so these
 * two must stay paired.
 */
#include "engine/presentation/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Runtime.h"
#include "engine/core/Json.h"

namespace engine {
namespace {
class DirectorSystem : public RuntimeSystem {
public:
    std::vector<Ref<TimelineDirector>> directors;
    void OnAnimate(float dt) override {
        // Advancing can send messages and raise events whose handlers create directors, and Awake
        // appends to this list. Walking a copy keeps the loop valid; a director added meanwhile
        // gets its first step in the next pass.
        auto list = directors;
        for (auto& r : list)
            if (TimelineDirector* d = r.get(); d && d->isActiveAndEnabled()) d->Advance(dt);
        // OnDestroy doesn't unregister a director, so references that have gone empty are dropped
        // here.
        std::erase_if(directors, [](const Ref<TimelineDirector>& r) { return !r; });
    }
};

// Reads a time in seconds. Negative, infinite and NaN values are refused, which lets the playback
// code compare times without further checks; the default is returned unchecked.
double Number(const Json& v, const char* key, LoadContext& ctx, double def) {
    if (!v.contains(key)) return def;
    LoadContext sub = ctx;
    // At the top level the key is empty, and joining it anyway would report ".duration" instead of
    // "duration".
    sub.key = ctx.key.empty() ? std::string(key) : ctx.key + "." + key;
    double d = 0;
    FieldCodec<double>::read(v[key], d, sub);
    if (!std::isfinite(d) || d < 0) sub.Fail("expected a time of 0 or more");
    return d;
}

std::string Str(const Json& v, const char* key, const std::string& def, LoadContext& ctx) {
    if (!v.contains(key)) return def;
    LoadContext sub = ctx;
    sub.key = ctx.key.empty() ? std::string(key) : ctx.key + "." + key;
    std::string out;
    FieldCodec<std::string>::read(v[key], out, sub);
    return out;
}

// Callers test that the key is present before asking. The result refers into v and lives only as
// long as v does.
const Json& List(const Json& v, const char* key, LoadContext& ctx) {
    const Json& l = v[key];
    if (!l.is_array()) {
        LoadContext sub = ctx;
        sub.key = ctx.key.empty() ? std::string(key) : ctx.key + "." + key;
        sub.Fail(std::string("expected a list, found ") + detail::JsonKindName(l));
    }
    return l;
}

// The integer test has to come before the general number test, which integers pass too. So 3
// arrives as an int and 3.0 as a float, and null gives an empty argument.
MessageArg ReadArg(const Json& v, LoadContext& ctx) {
    if (v.is_null()) return {};
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer() || v.is_number_unsigned()) return static_cast<int>(v.get<int64_t>());
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (v.is_string()) return v.get<std::string>();
    ctx.Fail("a signal argument is a number, a bool or a text");
}

std::unique_ptr<Object> ReadTimeline(const Json& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"duration", "tracks"});
    auto a = std::make_unique<TimelineAsset>();
    double end = 0;
    if (v.contains("tracks")) {
        const Json& tracks = v["tracks"];
        if (!tracks.is_array()) {
            ctx.key = "tracks";
            ctx.Fail("expected a list of tracks");
        }
        for (size_t i = 0; i < tracks.size(); ++i) {
            // Each nesting level extends its own copy of the context, which gives error paths such
            // as "tracks[1].signals[0].time".
            LoadContext t = ctx;
            t.key = "tracks[" + std::to_string(i) + "]";
            const Json& j = tracks[i];
            CheckKeys(j, t, {"name", "type", "postPlayback", "clips", "signals"});
            TimelineTrack tr;
            tr.name = Str(j, "name", "", t);
            tr.type = Str(j, "type", "activation", t);
            if (tr.type != "activation" && tr.type != "signal") t.Fail("type must be \"activation\" or \"signal\"");
            std::string post = Str(j, "postPlayback", "revert", t);
            if (post == "revert") tr.postPlayback = PostPlayback::Revert;
            else if (post == "active") tr.postPlayback = PostPlayback::Active;
            else if (post == "inactive") tr.postPlayback = PostPlayback::Inactive;
            else if (post == "leaveAsIs") tr.postPlayback = PostPlayback::LeaveAsIs;
            else t.Fail("postPlayback must be revert, active, inactive or leaveAsIs");
            if (j.contains("clips"))
                for (size_t c = 0; c < List(j, "clips", t).size(); ++c) {
                    LoadContext cc = t;
                    cc.key = t.key + ".clips[" + std::to_string(c) + "]";
                    const Json& cj = j["clips"][c];
                    CheckKeys(cj, cc, {"start", "end"});
                    // A missing start or end counts as 0, so a clip with only "start": 1 is
                    // refused as ending before it starts. Equal times are accepted and make a clip
                    // of a single instant.
                    TimelineClip clip{Number(cj, "start", cc, 0), Number(cj, "end", cc, 0)};
                    if (clip.end < clip.start) cc.Fail("a clip ends before it starts");
                    end = std::max(end, clip.end);
                    tr.clips.push_back(clip);
                }
            if (j.contains("signals"))
                for (size_t s = 0; s < List(j, "signals", t).size(); ++s) {
                    LoadContext sc = t;
                    sc.key = t.key + ".signals[" + std::to_string(s) + "]";
                    const Json& sj = j["signals"][s];
                    CheckKeys(sj, sc, {"time", "method", "arg"});
                    TimelineSignal sig;
                    sig.time = Number(sj, "time", sc, 0);
                    sig.method = Str(sj, "method", "", sc);
                    if (sig.method.empty()) sc.Fail("a signal needs a method");
                    if (sj.contains("arg")) sig.arg = ReadArg(sj["arg"], sc);
                    end = std::max(end, sig.time);
                    tr.signals.push_back(sig);
                }
            // fireSignals walks the list as stored, so this sort is what makes the signals of a
            // track go out in time order. Signals with equal times have no guaranteed order among
            // themselves.
            std::sort(tr.signals.begin(), tr.signals.end(),
                      [](const TimelineSignal& x, const TimelineSignal& y) { return x.time < y.time; });
            a->tracks.push_back(std::move(tr));
        }
    }
    // The key is cleared so that a bad duration is reported as "duration", without a prefix.
    ctx.key = "";
    // A given duration wins even when it is shorter than the content. Without one, a clip ending
    // at 2.5 and a signal at 1.2 give 2.5, and an asset with no tracks gives 0.
    a->duration = v.contains("duration") ? Number(v, "duration", ctx, 0) : end;
    return a;
}
}  // namespace

// Track names aren't checked for duplicates when loading; the first match wins. The pointer refers
// into the tracks vector and is invalidated when that vector changes.
const TimelineTrack* TimelineAsset::FindTrack(const std::string& name) const {
    for (const auto& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

void TimelineBinding::Describe(TypeTable<TimelineBinding>& t) {
    t.Field("track", &TimelineBinding::track).Field("target", &TimelineBinding::target);
}

// Play is overloaded, so the cast selects the version without arguments for the message table.
void TimelineDirector::Describe(TypeTable<TimelineDirector>& t) {
    t.Field("playableAsset", &TimelineDirector::playableAsset)
        .Field("playOnAwake", &TimelineDirector::playOnAwake)
        .Field("extrapolationMode", &TimelineDirector::extrapolationMode)
        .Field("initialTime", &TimelineDirector::initialTime)
        .Field("bindings", &TimelineDirector::bindings)
        .Message("Play", static_cast<void (TimelineDirector::*)()>(&TimelineDirector::Play))
        .Message("Stop", &TimelineDirector::Stop)
        .Message("Pause", &TimelineDirector::Pause)
        .Message("Resume", &TimelineDirector::Resume);
}

void TimelineDirector::Awake() {
    Runtime::current().system<DirectorSystem>().directors.push_back(this);
    if (playOnAwake && playableAsset) Play();
}

// A director destroyed between Play and Stop, paused or not, still settles its activation tracks.
// The stopped event isn't raised on this path.
void TimelineDirector::OnDestroy() {
    if (graph_) restoreActivation();
}

double TimelineDirector::duration() const { return playableAsset ? playableAsset->duration : 0; }

// Keeps one entry per track name when it adds bindings: an existing entry is retargeted and a new
// one is appended only when none matches.
void TimelineDirector::SetBinding(const std::string& track, SceneObject* target) {
    for (auto& b : bindings)
        if (b.track == track) {
            b.target = target;
            return;
        }
    bindings.push_back({track, target});
}

SceneObject* TimelineDirector::GetBinding(const std::string& track) const {
    for (auto& b : bindings)
        if (b.track == track) return b.target.get();
    return nullptr;
}

// A different asset first stops the running one, which settles its tracks and raises stopped. The
// same asset goes straight to Play(), so it resumes when paused and restarts when playing.
void TimelineDirector::Play(TimelineAsset* asset) {
    if (asset != playableAsset.get()) {
        if (graph_) Stop();
        playableAsset = asset;
    }
    Play();
}

void TimelineDirector::Play(TimelineAsset* asset, DirectorWrapMode mode) {
    extrapolationMode = mode;
    Play(asset);
}

void TimelineDirector::Play() {
    if (!playableAsset) {
        Log::Warning("TimelineDirector on '" + name() + "' has no timeline to play");
        return;
    }
    if (graph_ && !playing_) {  // paused: resume
        Resume();
        return;
    }
    // Restarting while playing has to settle the objects first. Otherwise begin() would save the
    // state this timeline itself applied as the state before play, and "revert" would bring back
    // the wrong one.
    if (graph_) restoreActivation();
    begin();
    played.Raise(*this);
}

void TimelineDirector::begin() {
    graph_ = true;
    playing_ = true;
    // The start time is kept inside the asset: with a duration of 4.5, an initialTime of 6 starts
    // at 4.5. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    time_ = std::clamp(initialTime, 0.0, std::max(0.0, duration()));
    saved_.clear();
    // The active states must be recorded before applyActivation below changes them. Tracks without
    // a bound object are left out.
    for (const auto& tr : playableAsset->tracks)
        if (tr.type == "activation")
            if (SceneObject* o = GetBinding(tr.name)) saved_.push_back({o, o->activeSelf(), tr.postPlayback});
    applyActivation(time_);
    // An interval of zero length with its start included sends the signals placed exactly at the
    // start time. Advance excludes the start of its first step, so they aren't sent twice.
    fireSignals(time_, time_, true);
}

void TimelineDirector::Stop() {
    if (!graph_) return;
    // Both flags drop before any object is touched or event raised, so a Stop called from inside
    // that work returns at once.
    graph_ = false;
    playing_ = false;
    restoreActivation();
    time_ = initialTime;
    stopped.Raise(*this);
}

// graph_ and the saved states stay as they are, so bound objects keep the state applied last and
// Resume continues from the same time.
void TimelineDirector::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused.Raise(*this);
}

void TimelineDirector::Resume() {
    if (!graph_ || playing_) return;
    playing_ = true;
    played.Raise(*this);
}

// Jumps without sending the signals passed over. The next step excludes its starting point, so
// after setTime(1.2) a signal at exactly 1.2 isn't sent either. Objects change only between Play
// and Stop.
void TimelineDirector::setTime(double t) {
    time_ = std::max(0.0, t);
    if (graph_) applyActivation(time_);
}

void TimelineDirector::Evaluate() {
    if (playableAsset) applyActivation(time_);
}

// The list is moved out first, so the loop doesn't depend on saved_ if switching an object starts
// this director again and refills it. Objects destroyed since begin() are skipped.
void TimelineDirector::restoreActivation() {
    auto list = std::move(saved_);
    saved_.clear();
    for (auto& s : list) {
        SceneObject* o = s.obj.get();
        if (!o) continue;
        switch (s.post) {
            case PostPlayback::Revert: o->SetActive(s.active); break;
            case PostPlayback::Active: o->SetActive(true); break;
            case PostPlayback::Inactive: o->SetActive(false); break;
            case PostPlayback::LeaveAsIs: break;
        }
    }
}

void TimelineDirector::applyActivation(double t) {
    if (!playableAsset) return;
    for (const auto& tr : playableAsset->tracks) {
        if (tr.type != "activation") continue;
        SceneObject* o = GetBinding(tr.name);
        if (!o) continue;
        // A clip includes its start and excludes its end: one from 0 to 2.5 is on at 2.4 and off
        // at 2.5. A clip from 1 to 1 would never match that way, so it counts at exactly 1. With
        // no clips the object is switched off.
        bool on = std::any_of(tr.clips.begin(), tr.clips.end(), [t](const TimelineClip& c) {
            return t >= c.start && (t < c.end || (c.end == c.start && t == c.start));
        });
        if (o->activeSelf() != on) o->SetActive(on);
    }
}

// The start is normally excluded and the end included, so consecutive steps share no instant:
// going 1.0 to 1.2 to 1.4, a signal at 1.2 is sent in the first step only. includeFrom is for the
// start of play or of a lap, where no earlier step covered that instant.
void TimelineDirector::fireSignals(double from, double to, bool includeFrom) {
    if (!playableAsset) return;
    for (const auto& tr : playableAsset->tracks) {
        if (tr.type != "signal") continue;
        SceneObject* o = GetBinding(tr.name);
        if (!o) continue;
        // An earlier signal may destroy the bound object; keep then turns empty and the remaining
        // signals of the track are skipped.
        Ref<SceneObject> keep(o);
        for (const auto& s : tr.signals) {
            bool hit = includeFrom ? (s.time >= from && s.time <= to) : (s.time > from && s.time <= to);
            if (!hit || !keep) continue;
            // A handler that throws is logged, and the signals after it are still sent.
            try {
                keep->SendMessage(s.method, s.arg);
            } catch (const std::exception& e) {
                Log::Exception(e.what(), "Exception", o);
            }
        }
    }
}

void TimelineDirector::Advance(float dt) {
    if (!playing_ || !playableAsset) return;
    Ref<TimelineDirector> self(this);
    double d = duration();
    double from = time_;
    // A negative dt counts as 0, so playback never runs backwards here.
    double to = time_ + std::max(0.f, dt);
    if (to < d || d < 0) {
        time_ = to;
        applyActivation(time_);
        fireSignals(from, to, false);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // Hold leaves playing_ set and stays at the end. Later steps run from d to d, an
            // interval that holds no signal, so the last ones aren't repeated.
            time_ = d;
            applyActivation(time_);
            fireSignals(from, d, false);
            break;
        case DirectorWrapMode::Loop: {
            // A length of 0 has no laps, and fmod by zero would give NaN.
            if (d <= 0) {
                time_ = 0;
                break;
            }
            // The step is split at the end of the lap. With d = 4, going from 3.9 to 4.2 sends the
            // signals after 3.9 up to 4, then those from 0 to 0.2 with 0 included, and the time
            // becomes 0.2.
            fireSignals(from, d, false);
            double wrapped = std::fmod(to, d);
            if (self) fireSignals(0, wrapped, true);
            time_ = wrapped;
            if (self) applyActivation(time_);
            break;
        }
        case DirectorWrapMode::None:
            // The final activation and signals come before Stop, so a signal placed exactly at the
            // end is still delivered. A signal may have destroyed the director, hence the test
            // before stopping.
            time_ = d;
            applyActivation(time_);
            fireSignals(from, d, false);
            if (self) Stop();
            break;
    }
}

void RegisterTimeline(Runtime&) {
    Resources::RegisterKind("timeline", ReadTimeline);
    TypeRegistry::Add<TimelineDirector>();
}

}  // namespace engine
