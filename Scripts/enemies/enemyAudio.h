#pragma once
// The sounds of a generic enemy: the clips its animation events hand over, hit and death sounds, idle
// grunts, fades and the footstep clip of the ground under it.
#include <vector>

#include "Scripts/player/FootstepSoundType.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class enemyController;

// Fades a source's volume over scaled time; the first step runs when the routine starts.
class FadeAudioSource {
public:
    static engine::Routine StartFade(engine::AudioSource* audioSource, float duration, float targetVolume);
};

class enemyAudio : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "enemyAudio";
    template <class T> using Ref = engine::Ref<T>;
    using Clip = engine::AudioClip;

    Ref<engine::AudioSource> audioPlayer;
    Ref<enemyController> EnemyController;
    std::vector<Ref<Clip>> IdleSoundList;
    std::vector<Ref<Clip>> RunSoundList;
    std::vector<Ref<Clip>> WhooshSoundList;
    std::vector<Ref<Clip>> HitSoundList;
    std::vector<Ref<Clip>> DeathSoundList;
    Ref<Clip> FootstepsStone;
    Ref<Clip> FootstepsGravel;
    Ref<Clip> FootstepsWood;
    Ref<Clip> FootstepsMetal;
    Ref<Clip> HitGroundSound;
    Ref<engine::Animator> EnemyAnim;
    bool ismoving = false;
    FootstepSoundType _footstepSoundType = FootstepSoundType::Stone;
    Ref<Clip> FootstepSound;

    void PlaySound(Clip* sound);
    // Sets the loop up but plays the clip once, as a one-shot, like the clips were made for.
    void PlaySoundLoop(Clip* sound);
    // Dropped while the enemy attacks or walks.
    void PlayIdleSound(Clip* sound);
    void FadeInSound();
    void FadeOutSound();
    void SetFootstepSound();

    void Awake() override;

    static void Describe(engine::TypeTable<enemyAudio>& t) {
        using A = enemyAudio;
        t.Field("audioPlayer", &A::audioPlayer)
            .Field("EnemyController", &A::EnemyController)
            .Field("IdleSoundList", &A::IdleSoundList)
            .Field("RunSoundList", &A::RunSoundList)
            .Field("WhooshSoundList", &A::WhooshSoundList)
            .Field("HitSoundList", &A::HitSoundList)
            .Field("DeathSoundList", &A::DeathSoundList)
            .Field("FootstepsStone", &A::FootstepsStone)
            .Field("FootstepsGravel", &A::FootstepsGravel)
            .Field("FootstepsWood", &A::FootstepsWood)
            .Field("FootstepsMetal", &A::FootstepsMetal)
            .Field("HitGroundSound", &A::HitGroundSound)
            .Field("EnemyAnim", &A::EnemyAnim)
            .Field("ismoving", &A::ismoving)
            .Field("_footstepSoundType", &A::_footstepSoundType)
            .Field("FootstepSound", &A::FootstepSound)
            .Message("PlaySound", &A::PlaySound)
            .Message("PlaySoundLoop", &A::PlaySoundLoop)
            .Message("PlayIdleSound", &A::PlayIdleSound)
            .Message("FadeInSound", &A::FadeInSound)
            .Message("FadeOutSound", &A::FadeOutSound)
            .Message("SetFootstepSound", &A::SetFootstepSound);
    }
};
