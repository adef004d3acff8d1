/*
 * Keeps simulated sound playback up to date lazily: no source has a timer, and elapsed real time
 * is folded in by Sync when a source is queried, changed or rendered. Starting a sound goes
 * through Begin or PlayOneShot, which update the source's own state and hand a snapshot to
 * AudioSystem::Record. The system, reached through CurrentAudioSystem, holds the shared lists of
 * clips, sources, listeners, temporaries and records. Its OnRender prunes those lists and destroys
 * finished temporary sources, while the Audio queries read the records.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"

namespace engine {
namespace {
double RealNow() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->clocks().realTime : 0.0;
}

template <class T>
void Unlist(std::vector<Ref<T>>& list, const T* self) {
    // Drops entries whose object is already gone along with the one asked for, so the list needs
    // no separate sweep here.
    list.erase(std::remove_if(list.begin(), list.end(), [self](const Ref<T>& r) { return !r || r.get() == self; }),
               list.end());
}
}  // namespace

// ---------------- clips ----------------
AudioClip* AudioClip::Create(std::string name, float length) {
    auto c = std::make_unique<AudioClip>();
    c->setName(std::move(name));
    c->setLength(length);
    AudioClip* raw = c.get();
    // The system takes ownership through the unique_ptr. On the other branch release() gives
    // ownership up without deleting, so the returned raw pointer stays valid either way.
    if (AudioSystem* as = CurrentAudioSystem()) as->clips.push_back(std::move(c));
    else c.release();  // no runtime to own it: kept for the process
    return raw;
}

// ---------------- sources ----------------
void AudioSource::Describe(TypeTable<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("priority", &AudioSource::priority)
        .Field("output", &AudioSource::output)
        .Message("Play", &AudioSource::Play)
        .Message("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    if (AudioSystem* as = CurrentAudioSystem()) as->sources.push_back(this);
}

void AudioSource::OnDestroy() {
    // Passing false only looks the system up, so destroying a source during teardown does not
    // bring a new system into being.
    if (AudioSystem* as = CurrentAudioSystem(false)) Unlist(as->sources, this);
}

void AudioSource::OnEnable() {
    // The core may repeat OnEnable for an object that was already live (another component added); only a
    // real activation plays.
    if (live_) return;
    live_ = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    live_ = false;
    Stop();
}

void AudioSource::Sync() const {
    double now = RealNow();
    double elapsed = now - lastSync_;
    // Moved forward even when the next line returns early. Time spent paused or idle is thereby
    // discarded instead of being charged to the next sound.
    lastSync_ = now;
    if (paused_ || elapsed <= 0 || (!playing_ && oneShots_.empty())) return;
    // The current pitch applies to the whole interval since the last Sync, and its sign is
    // ignored: 0.5 s at pitch -2 advances 1 clip second.
    float step = static_cast<float>(elapsed) * std::fabs(pitch);
    if (playing_) {
        AudioClip* c = clip.get();
        float length = c ? c->length() : 0.f;
        if (!c) {
            playing_ = false;
            time_ = 0;
        } else if (loop) {
            // Wraps and keeps the remainder: length 2, time 1.5 and step 1 give 0.5. The length
            // test keeps fmod from dividing by zero, which would yield NaN.
            time_ = length > 0 ? std::fmod(time_ + step, length) : 0.f;
        } else {
            time_ += step;
            // A finished clip rewinds, so time() reads 0 afterwards and not the clip's length.
            if (time_ >= length) {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& s : oneShots_) s.remaining -= step;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.remaining <= 0 || !s.clip; }),
                    oneShots_.end());
}

// Requires a non-null clip, since it is dereferenced unchecked; Play and PlayClipAtPoint test for
// it first. Sync runs before the state is reset so that one-shots already running are charged for
// the time up to now.
void AudioSource::Begin(SoundKind kind) {
    AudioClip* c = clip.get();
    Sync();
    playing_ = true;
    paused_ = false;
    time_ = 0;
    lastSync_ = RealNow();
    // A looping clip of zero length stays playing at time 0. A non-looping one ends at once, yet
    // is still recorded below.
    if (!loop && c->length() <= 0) playing_ = false;  // nothing to hear past its start
    SoundRecord r;
    r.kind = kind;
    r.clip = c->name();
    r.volume = volume;
    r.pitch = pitch;
    r.loop = loop;
    r.muted = mute;
    r.output = output;
    r.position = transform().position();
    r.source = sceneObject().name();
    if (AudioSystem* as = CurrentAudioSystem()) as->Record(std::move(r));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + sceneObject().name() + "')");
        return;
    }
    if (!clip) return;
    Begin(SoundKind::Play);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot on '" + sceneObject().name() + "' was called without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + sceneObject().name() + "')");
        return;
    }
    // Settles the clock before the new entry joins the list. If the last Sync was 3 s ago, a 1 s
    // one-shot added first would be charged those 3 s and vanish.
    Sync();
    // A zero-length clip is never tracked as active but still leaves a record.
    if (oneShot->length() > 0) oneShots_.push_back({oneShot, oneShot->length()});
    SoundRecord r;
    r.kind = SoundKind::OneShot;
    r.clip = oneShot->name();
    r.volume = volume * volumeScale;
    r.pitch = pitch;
    r.muted = mute;
    r.output = output;
    r.position = transform().position();
    r.source = sceneObject().name();
    if (AudioSystem* as = CurrentAudioSystem()) as->Record(std::move(r));
}

void AudioSource::Stop() {
    // Running one-shots end with the clip.
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
    lastSync_ = RealNow();
}

void AudioSource::Pause() {
    // Must come before the flag is set, because Sync ignores elapsed time while paused and the
    // stretch played since the last call would be lost. One-shots freeze along with the clip.
    Sync();
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Restarts the measurement here, so the paused interval is not added to the position.
    lastSync_ = RealNow();
}

bool AudioSource::isPlaying() const {
    Sync();
    return playing_ && !paused_;
}

float AudioSource::time() const {
    Sync();
    return time_;
}

void AudioSource::setTime(float seconds) {
    Sync();
    float length = clip ? clip->length() : 0.f;
    // Without a clip the upper bound is 0, so the position becomes 0. Only the position moves; a
    // stopped source stays stopped.
    time_ = math::Clamp(seconds, 0.f, length);
}

int AudioSource::activeOneShots() const {
    Sync();
    return static_cast<int>(oneShots_.size());
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClip* c, const Vector3& position, float vol) {
    if (!c) {
        Log::Warning("PlayClipAtPoint was called without a clip");
        return nullptr;
    }
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    SceneObject* o = rt->CreateObject("One shot audio");
    o->transform().setPosition(position);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = c;
    s->volume = vol;
    s->spatialBlend = 1;
    // Calls Begin directly so the record says AtPoint instead of Play, which also skips Play's
    // active-and-enabled check.
    s->Begin(SoundKind::AtPoint);
    if (AudioSystem* as = CurrentAudioSystem()) as->temporary.push_back(s);
    return s;
}

// ---------------- listeners ----------------
void AudioListener::Awake() {
    if (AudioSystem* as = CurrentAudioSystem()) as->listeners.push_back(this);
}

void AudioListener::OnDestroy() {
    if (AudioSystem* as = CurrentAudioSystem(false)) Unlist(as->listeners, this);
}

// ---------------- mixer ----------------
bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second.value = it->second.start;
    return true;
}

// Exposing a name again overwrites both its start and its current value.
void AudioMixer::Expose(const std::string& name, float startValue) { params_[name] = {startValue, startValue}; }

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> out;
    for (auto& [n, p] : params_) out.push_back(n);
    return out;
}

// ---------------- the record and the system ----------------
void AudioSystem::Record(SoundRecord r) {
    // The clock fields are stamped here, so callers leave them unset; with no runtime they keep
    // what the caller passed.
    if (Runtime* rt = Runtime::currentOrNull()) {
        r.realTime = rt->clocks().realTime;
        r.gameTime = rt->clocks().time;
        r.frame = rt->clocks().frameCount;
    }
    records.push_back(std::move(r));
    while (records.size() > Audio::kMaxRecords) records.pop_front();
}

void AudioSystem::OnRender() {
    auto dead = [](const auto& r) { return !r; };
    sources.erase(std::remove_if(sources.begin(), sources.end(), dead), sources.end());
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), dead), listeners.end());
    for (auto& s : sources)
        if (AudioSource* src = s.get()) src->Sync();
    for (auto it = temporary.begin(); it != temporary.end();) {
        AudioSource* s = it->get();
        // isPlaying is false for a paused source too, so a paused temporary is treated as
        // finished. One-shots do not keep it alive either.
        if (s && s->isPlaying()) {
            ++it;
            continue;
        }
        // The pending check avoids asking twice for the same object's destruction; the entry
        // leaves the list in any case.
        if (s && !s->sceneObject().isDestroyPending()) Destroy(&s->sceneObject());
        it = temporary.erase(it);
    }
    int enabled = 0;
    for (auto& l : listeners)
        if (AudioListener* al = l.get(); al && al->isActiveAndEnabled()) ++enabled;
    // Warns only when the count rises above one: going from 1 to 2 warns, 2 to 3 does not, and
    // falling to 1 then returning to 2 warns again.
    if (enabled > 1 && enabledListeners <= 1)
        Log::Warning("There are " + std::to_string(enabled) + " audio listeners enabled; there should be exactly one");
    enabledListeners = enabled;
}

AudioSystem* CurrentAudioSystem(bool create) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    return create ? &rt->system<AudioSystem>() : rt->findSystem<AudioSystem>();
}

const std::deque<SoundRecord>& Audio::plays() {
    if (AudioSystem* as = CurrentAudioSystem()) return as->records;
    // Static so that the returned reference outlives the call when there is no runtime.
    static const std::deque<SoundRecord> none;
    return none;
}

void Audio::ClearPlays() {
    if (AudioSystem* as = CurrentAudioSystem()) as->records.clear();
}

size_t Audio::CountPlays(std::string_view clip) {
    size_t n = 0;
    // Exact name match, so an empty string counts only records with an empty clip name, unlike
    // LastPlay, where it matches any.
    for (auto& r : plays()) n += r.clip == clip;
    return n;
}

const SoundRecord* Audio::LastPlay(std::string_view clip) {
    auto& list = plays();
    // Searches from the newest end. The returned pointer refers into the deque and is valid until
    // that record is dropped or cleared.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (clip.empty() || it->clip == clip) return &*it;
    return nullptr;
}

}  // namespace engine
