/*
 * Drives particle emitters by count and time alone, with no drawing. Awake registers a component
 * with a runtime system, whose per-frame pass calls Simulate on those active in the hierarchy.
 * Play, Stop and Pause only set flags and clocks; Simulate reads these to age particles, emit new
 * ones and end a finished run. Timed emission and manual Emit calls both go through spawn, which
 * enforces the particle cap.
 */
#include "engine/presentation/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Runtime.h"

namespace engine {
namespace {
class ParticleSimulation : public RuntimeSystem {
public:
    std::vector<Ref<ParticleSystem>> systems;
    void OnAnimate(float dt) override {
        // Iterates over a copy, so a system registered during the pass cannot invalidate the loop.
        auto list = systems;
        size_t live = 0;
        for (auto& r : list) {
            ParticleSystem* p = r.get();
            if (!p) continue;
            ++live;
            if (p->sceneObject().activeInHierarchy()) p->Simulate(dt);
        }
        // An inactive system still counts as live, so only references that have gone null trigger
        // the sweep.
        if (live < systems.size())
            std::erase_if(systems, [](const Ref<ParticleSystem>& r) { return !r; });
    }
};
}  // namespace

void ParticleSystem::MainModule::Describe(TypeTable<MainModule>& t) {
    t.Field("duration", &MainModule::duration)
        .Field("loop", &MainModule::loop)
        .Field("playOnAwake", &MainModule::playOnAwake)
        .Field("startLifetime", &MainModule::startLifetime)
        .Field("startSpeed", &MainModule::startSpeed)
        .Field("startSize", &MainModule::startSize)
        .Field("startColor", &MainModule::startColor)
        .Field("maxParticles", &MainModule::maxParticles)
        .Field("simulationSpeed", &MainModule::simulationSpeed);
}

void ParticleSystem::EmissionModule::Describe(TypeTable<EmissionModule>& t) {
    t.Field("enabled", &EmissionModule::enabled).Field("rateOverTime", &EmissionModule::rateOverTime);
}

void ParticleSystem::Describe(TypeTable<ParticleSystem>& t) {
    t.Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Message("Play", &ParticleSystem::PlayAll)
        .Message("Stop", &ParticleSystem::StopAll)
        .Message("Clear", &ParticleSystem::ClearAll);
}

void ParticleSystem::Awake() {
    Runtime::current().system<ParticleSimulation>().systems.push_back(this);
    // Starts this system alone, since each child applies its own playOnAwake.
    if (main.playOnAwake) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
    if (!withChildren) return {this};
    return sceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : family(withChildren)) {
        if (p->playing_) continue;
        // Resuming from a pause keeps the clock and the fractional emission debt; a start from
        // stopped resets both.
        if (!p->paused_) {
            p->time_ = 0;
            p->emitDebt_ = 0;
        }
        p->playing_ = true;
        p->paused_ = false;
        p->emitting_ = true;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* p : family(withChildren)) {
        p->playing_ = false;
        // Must be cleared, because Simulate returns early while paused and leftover particles
        // would never age out.
        p->paused_ = false;
        p->emitting_ = false;
        p->time_ = 0;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : family(withChildren))
        if (p->playing_) {
            p->playing_ = false;
            p->paused_ = true;
        }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : family(withChildren)) p->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto list = const_cast<ParticleSystem*>(this)->family(withChildren);
    return std::any_of(list.begin(), list.end(), [](ParticleSystem* p) { return p->playing_ || !p->particles_.empty(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    // At the cap the request is dropped, not queued. A negative maxParticles counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    Particle p;
    p.position = transform().position();
    p.velocity = transform().forward() * main.startSpeed;
    p.startSize = main.startSize;
    p.startColor = main.startColor;
    p.startLifetime = main.startLifetime;
    p.remainingLifetime = main.startLifetime;
    particles_.push_back(p);
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    if (buffer.empty()) buffer.resize(particles_.size());
    // A buffer of 10 with 3 live particles gets 3 written, keeps its other 7 entries and returns
    // 3.
    size_t n = std::min(buffer.size(), particles_.size());
    std::copy_n(particles_.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& list, int count) {
    // A negative count takes the whole list.
    size_t n = count < 0 ? list.size() : std::min(list.size(), static_cast<size_t>(count));
    n = std::min(n, static_cast<size_t>(std::max(0, main.maxParticles)));
    particles_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::Simulate(float dt) {
    if (paused_) return;
    dt *= main.simulationSpeed;
    if (dt <= 0) return;
    // Existing particles age before emission, so new ones start with their full lifetime. This
    // also runs when stopped, letting live particles finish.
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing_) return;
    float step = dt;
    // A one-shot emits only for the time it has left: with duration 5, time_ 4.75 and dt 0.5, step
    // becomes 0.25.
    if (!main.loop && time_ + step > main.duration) step = std::max(0.f, main.duration - time_);
    time_ += dt;
    if (emitting_ && emission.enabled && emission.rateOverTime > 0) {
        emitDebt_ += emission.rateOverTime * step;
        // The fraction carries over, so low rates still emit: 10 per second at a step of 0.04 adds
        // 0.4, and the third step reaches 1.2, emits 1 and keeps 0.2.
        int whole = static_cast<int>(std::floor(emitDebt_));
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
    }
    if (main.duration > 0 && time_ >= main.duration) {
        if (main.loop) {
            // Keeps the overshoot, so 5.2 in a 5 second loop continues from 0.2.
            time_ = std::fmod(time_, main.duration);
        } else {
            emitting_ = false;
            time_ = main.duration;
            if (particles_.empty()) playing_ = false;
        }
    }
    // Stays playing until the last particle dies, even after emission has ended.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
