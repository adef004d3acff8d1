/*
 * Plays an enemy's clips through the single AudioSource on its own object, shifting the pitch a
 * little each time so repeated clips do not sound identical. Awake caches the source and the
 * controller, and the play and fade methods do nothing without that source. Fades run as routines
 * on the same source, so a play call that sets the volume during a fade is overwritten at the
 * fade's next step. The footstep choice only swaps which clip is current and plays nothing.
 */
#include "Scripts/enemies/enemyAudio.h"

#include "Scripts/enemies/enemyController.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using engine::Random;

void enemyAudio::Awake() {
    audioPlayer = GetComponent<engine::AudioSource>();
    EnemyController = GetComponent<enemyController>();
    EnemyAnim = GetComponent<engine::Animator>();
}

void enemyAudio::PlaySound(Clip* sound) {
    engine::AudioSource* src = audioPlayer.get();
    if (!src) return;
    src->pitch = Random::Range(0.8f, 1.2f);
    src->loop = false;
    src->volume = 1;
    src->PlayOneShot(sound);
}

void enemyAudio::PlaySoundLoop(Clip* sound) {
    engine::AudioSource* src = audioPlayer.get();
    if (!src) return;
    src->pitch = Random::Range(0.8f, 1.2f);
    src->clip = sound;
    src->loop = true;
    src->volume = 1;
    src->PlayOneShot(sound);
}

void enemyAudio::PlayIdleSound(Clip* sound) {
    enemyController* enemy = EnemyController.get();
    engine::AudioSource* src = audioPlayer.get();
    // Without a controller the grunt is dropped too, since there is no way to tell whether the
    // enemy is busy.
    if (!enemy || enemy->isAttacking || enemy->isMoving || !src) return;
    src->pitch = Random::Range(0.9f, 1.1f);
    src->clip = sound;
    src->volume = Random::Range(0.3f, 0.6f);
    src->PlayOneShot(sound);
}

void enemyAudio::FadeInSound() {
    if (audioPlayer) StartRoutine(FadeAudioSource::StartFade(audioPlayer.get(), 0.6f, 1));
}

void enemyAudio::FadeOutSound() {
    if (audioPlayer) StartRoutine(FadeAudioSource::StartFade(audioPlayer.get(), 0.6f, 0));
}

void enemyAudio::SetFootstepSound() {
    switch (_footstepSoundType) {
    case FootstepSoundType::Stone: FootstepSound = FootstepsStone; break;
    case FootstepSoundType::Gravel: FootstepSound = FootstepsGravel; break;
    case FootstepSoundType::Wood: FootstepSound = FootstepsWood; break;
    case FootstepSoundType::Metal: FootstepSound = FootstepsMetal; break;
    default: break;  // water and the rest keep the clip in use
    }
}

// Fading from 0.4 to 1 over 0.6 s gives 0.55 after 0.15 s. The clamp stops a long last frame from
// overshooting, and a duration of 0 or less leaves the volume untouched.
engine::Routine FadeAudioSource::StartFade(engine::AudioSource* audioSource, float duration, float targetVolume) {
    engine::Ref<engine::AudioSource> src = audioSource;
    if (!src) co_return;
    float start = src->volume;
    float t = 0;
    while (t < duration) {
        t += engine::Time::deltaTime();
        if (!src) co_return;  // the enemy went while fading
        src->volume = start + (targetVolume - start) * engine::math::Clamp01(t / duration);
        co_await engine::NextFrame{};
    }
}
