#pragma once
// The hero's sounds, on his model: footsteps by surface, grunts and death cries with variants, and the
// one-shot effects through one source; the voice lines of dialogues through a second one.
#include <vector>

#include "Scripts/player/FootstepSoundType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class playerController;

class playerAudio : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "playerAudio";
    template <class T> using Ref = engine::Ref<T>;
    using Clip = Ref<engine::AudioClip>;

    Ref<::playerController> playerController;  // the hero (his object's when not set)
    Clip FootstepsStone;
    Clip FootstepsGravel;
    Clip FootstepsWood;
    Clip FootstepsMetal;
    Clip FootstepsWater;
    Clip FootstepSound;  // the footstep clip of the present surface
    Clip DrinkPotion;
    Ref<engine::AudioSource> audioPlayer;  // every effect
    std::vector<Clip> GruntSoundList;
    std::vector<Clip> DeathSoundList;
    std::vector<Clip> WooshSoundList;
    Clip PickupSound;
    Clip DefendSound;
    Clip UseTool;
    Clip rolling_Sound;
    Clip respawnSound;
    Clip damageTaken;
    Clip rally;
    Clip criticalPulse;
    Clip crossbow_pull;
    Clip crossbow_shot;
    FootstepSoundType _footstepSoundType = FootstepSoundType::Stone;
    Ref<engine::AudioSource> voiceSource;  // the first source on this object or its parents
    engine::RoutineHandle fadeRoutine;     // the voice fade-out running, or none

    static void Describe(engine::TypeTable<playerAudio>& t);

    // An effect at a random pitch; "grunt_01" and "kavri_death_01" stand for a random one of their lists.
    void PlaySound(engine::AudioClip* sound);
    void SetFootstepSound();
    void PlayDamageTaken();
    void PlayRally();
    void PlayCrossbowPull();
    void PlayCrossbowShot();
    void PlayCriticalPulse();
    void PlayVoice(engine::AudioClip* clip);
    // Fades the voice out over seconds of unscaled time, then stops it and puts its volume back. A second
    // fade takes over from the one running.
    void FadeOutVoice(float seconds);

    void Awake() override;
    void Update() override;

private:
    engine::Routine FadeVoice(float seconds, float fromVolume, float restoreVolume);
    void PlayOnce(engine::AudioClip* clip, float volumeScale = 1);
    float fadeRestoreVolume_ = 1;  // the volume the running fade puts back
};
