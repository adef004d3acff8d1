/*
 * Sends effects to audioPlayer as one-shots and voice lines to voiceSource as its current clip.
 * PlaySound draws a new pitch for the effects source, while the named effects go through PlayOnce
 * and leave the pitch alone. Update sets the effects volume from the hero's sneaking state each
 * frame. A voice fade runs as a routine; fadeRoutine and fadeRestoreVolume_ are the state through
 * which PlayVoice and a second FadeOutVoice take over from it.
 */
#include "Scripts/player/playerAudio.h"

#include "Scripts/player/playerController.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace math = engine::math;

void playerAudio::Describe(engine::TypeTable<playerAudio>& t) {
    using A = playerAudio;
    t.Field("playerController", &A::playerController)
        .Field("FootstepsStone", &A::FootstepsStone)
        .Field("FootstepsGravel", &A::FootstepsGravel)
        .Field("FootstepsWood", &A::FootstepsWood)
        .Field("FootstepsMetal", &A::FootstepsMetal)
        .Field("FootstepsWater", &A::FootstepsWater)
        .Field("FootstepSound", &A::FootstepSound)
        .Field("DrinkPotion", &A::DrinkPotion)
        .Field("audioPlayer", &A::audioPlayer)
        .Field("GruntSoundList", &A::GruntSoundList)
        .Field("DeathSoundList", &A::DeathSoundList)
        .Field("WooshSoundList", &A::WooshSoundList)
        .Field("PickupSound", &A::PickupSound)
        .Field("DefendSound", &A::DefendSound)
        .Field("UseTool", &A::UseTool)
        .Field("rolling_Sound", &A::rolling_Sound)
        .Field("respawnSound", &A::respawnSound)
        .Field("damageTaken", &A::damageTaken)
        .Field("rally", &A::rally)
        .Field("criticalPulse", &A::criticalPulse)
        .Field("crossbow_pull", &A::crossbow_pull)
        .Field("crossbow_shot", &A::crossbow_shot)
        .Field("_footstepSoundType", &A::_footstepSoundType)
        .Field("voiceSource", &A::voiceSource)
        .Message("PlaySound", &A::PlaySound)
        .Message("SetFootstepSound", &A::SetFootstepSound)
        .Message("PlayDamageTaken", &A::PlayDamageTaken)
        .Message("PlayRally", &A::PlayRally)
        .Message("PlayCrossbowPull", &A::PlayCrossbowPull)
        .Message("PlayCrossbowShot", &A::PlayCrossbowShot)
        .Message("PlayCriticalPulse", &A::PlayCriticalPulse)
        .Message("PlayVoice", &A::PlayVoice)
        .Message("FadeOutVoice", &A::FadeOutVoice);
}

void playerAudio::Awake() {
    // This overwrites a voiceSource set earlier, whereas the hero below is looked up only when
    // unset.
    voiceSource = GetComponentInParent<engine::AudioSource>();
    if (!playerController) playerController = GetComponentInParent<::playerController>();
}

void playerAudio::Update() {
    engine::AudioSource* effects = audioPlayer.get();
    if (!effects) return;
    const ::playerController* hero = playerController.get();
    effects->volume = hero && hero->isSneaking ? 0.5f : 1.f;
}

void playerAudio::PlaySound(engine::AudioClip* sound) {
    engine::AudioSource* effects = audioPlayer.get();
    if (!sound || !effects) return;
    // The pitch stays: the one-shots that follow play at it too.
    effects->pitch = engine::Random::Range(0.6f, 1.2f);
    engine::AudioClip* play = sound;
    const std::vector<Clip>* variants = nullptr;
    if (sound->name() == "grunt_01") variants = &GruntSoundList;
    else if (sound->name() == "kavri_death_01") variants = &DeathSoundList;
    // An empty list keeps the clip asked for, so no index is drawn from nothing. The draw relies
    // on the integer Range leaving out its upper bound: with 3 variants it has to give 0, 1 or 2.
    if (variants && !variants->empty()) {
        engine::AudioClip* pick = (*variants)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(variants->size())))].get();
        if (pick) play = pick;  // an empty slot in the list plays the clip asked for
    }
    effects->PlayOneShot(play);
}

// Only chooses the clip and plays nothing. The surface type is written by the hero's collision
// callbacks, so FootstepSound follows a new surface only after this runs again.
void playerAudio::SetFootstepSound() {
    switch (_footstepSoundType) {
        case FootstepSoundType::Gravel: FootstepSound = FootstepsGravel; break;
        case FootstepSoundType::Wood: FootstepSound = FootstepsWood; break;
        case FootstepSoundType::Metal: FootstepSound = FootstepsMetal; break;
        case FootstepSoundType::Water: FootstepSound = FootstepsWater; break;
        default: FootstepSound = FootstepsStone; break;
    }
}

void playerAudio::PlayOnce(engine::AudioClip* clip, float volumeScale) {
    if (engine::AudioSource* effects = audioPlayer.get())
        if (clip) effects->PlayOneShot(clip, volumeScale);
}

void playerAudio::PlayDamageTaken() { PlayOnce(damageTaken.get()); }
void playerAudio::PlayRally() { PlayOnce(rally.get()); }
void playerAudio::PlayCrossbowPull() { PlayOnce(crossbow_pull.get()); }
void playerAudio::PlayCrossbowShot() { PlayOnce(crossbow_shot.get()); }
void playerAudio::PlayCriticalPulse() { PlayOnce(criticalPulse.get(), 1); }

void playerAudio::PlayVoice(engine::AudioClip* clip) {
    // A fade left running would keep lowering the volume of the new line and then stop it.
    if (fadeRoutine.running()) {
        StopRoutine(fadeRoutine);
        fadeRoutine = {};
    }
    engine::AudioSource* voice = voiceSource.get();
    if (!voice) return;
    voice->loop = false;
    voice->volume = 1;
    voice->clip = clip;
    voice->Play();
}

void playerAudio::FadeOutVoice(float seconds) {
    engine::AudioSource* voice = voiceSource.get();
    // A fade that takes over goes down from where the voice is now, and still puts back the volume from
    // before the first one.
    bool takesOver = fadeRoutine.running();
    // If a fade from 0.8 has reached 0.3 when the next one starts, the new one runs down from 0.3
    // but still restores 0.8. Reading the present volume instead would leave later lines quieter
    // after each takeover.
    float restore = takesOver ? fadeRestoreVolume_ : (voice ? voice->volume : 1.f);
    if (takesOver) StopRoutine(fadeRoutine);
    fadeRoutine = {};
    if (!voice || !voice->isPlaying()) {
        if (voice) voice->volume = restore;
        return;
    }
    fadeRestoreVolume_ = restore;
    fadeRoutine = StartRoutine(FadeVoice(seconds, voice->volume, restore));
}

engine::Routine playerAudio::FadeVoice(float seconds, float fromVolume, float restoreVolume) {
    float t = 0;
    while (true) {
        engine::AudioSource* voice = voiceSource.get();
        if (!voice) co_return;
        // With seconds at 0 the voice stops on the first pass, so the division below never sees a
        // zero. A fade of 2 seconds from 0.8 stands at 0.4 after 1 second.
        if (t >= seconds || !voice->isPlaying()) {
            voice->Stop();
            // Restored only after Stop, so the end of the line does not jump back to full
            // loudness.
            voice->volume = restoreVolume;
            co_return;
        }
        t += engine::Time::unscaledDeltaTime();
        voice->volume = fromVolume * (1 - math::Clamp01(t / seconds));
        co_await engine::NextFrame{};
    }
}
