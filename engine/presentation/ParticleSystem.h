#pragma once
// A particle system without pixels: emission over time into a bounded buffer of live particles, each with a
// lifetime, so play/stop/clear and the particle counts behave as the game expects. Simulated on scaled time
// in the animation pass.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float startLifetime = 5;
    float remainingLifetime = 5;
};

enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem : public Component {
public:
    static constexpr const char* TypeName = "ParticleSystem";

    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor{1, 1, 1, 1};
        int maxParticles = 1000;
        float simulationSpeed = 1;
        static void Describe(TypeTable<MainModule>& t);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second (constant)
        static void Describe(TypeTable<EmissionModule>& t);
    };

    MainModule main;
    EmissionModule emission;

    static void Describe(TypeTable<ParticleSystem>& t);

    // Play/Stop/Clear act on the child systems too unless withChildren is false.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Message forms (with children).
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void ClearAll() { Clear(true); }

    // Playing ends at Stop (live particles still finish) or when a non-looping run has ended and its particles
    // died. IsAlive stays true while particles remain.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive(bool withChildren = true) const;
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // The live-particle buffer: GetParticles copies up to buffer.size() (or all when empty); SetParticles
    // replaces the live set with the first `count` of the list (clamped to maxParticles).
    int GetParticles(std::vector<Particle>& buffer) const;
    void SetParticles(const std::vector<Particle>& list, int count = -1);

    // Advances by dt seconds of scaled time (the animation pass calls it).
    void Simulate(float dt);

protected:
    void Awake() override;

private:
    std::vector<ParticleSystem*> family(bool withChildren);
    void spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
};

}  // namespace engine
