/*
 * Turns a reported enemy count into calm or battle music, with the credits as an override that
 * holds that choice until they are left. The switch methods change the state first and then hand
 * two tracks to StartFade, which keeps a single volume fade running. The duck and its restore work
 * apart from this, on the mixer level in decibels, and share originalVolumeDb and holdingOriginal.
 * FadeBackToOriginal does nothing unless FadeOutToDb came before it.
 */
#include "Scripts/world/MusicManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

using engine::AudioSource;
using engine::Ref;

void MusicManager::Describe(engine::TypeTable<MusicManager>& t) {
    t.Field("calmMusic", &MusicManager::calmMusic)
     .Field("battleMusic", &MusicManager::battleMusic)
     .Field("creditsMusic", &MusicManager::creditsMusic)
     .Field("fadeDuration", &MusicManager::fadeDuration)
     .Field("battleEnterDelay", &MusicManager::battleEnterDelay)
     .Field("calmExitDelay", &MusicManager::calmExitDelay)
     .Field("mainMixer", &MusicManager::mainMixer)
     .Field("musicVolumeParam", &MusicManager::musicVolumeParam)
     .Field("dialoguefadeDuration", &MusicManager::dialoguefadeDuration)
     .Message("SwitchToCalm", &MusicManager::SwitchToCalm)
     .Message("SwitchToBattle", &MusicManager::SwitchToBattle)
     .Message("SwitchToCredits", &MusicManager::SwitchToCredits)
     .Message("SwitchBackFromCredits", &MusicManager::SwitchBackFromCredits)
     .Message("ReportEnemyCount", &MusicManager::ReportEnemyCount)
     .Message("FadeOutToDb", &MusicManager::FadeOutToDb)
     .Message("FadeBackToOriginal", &MusicManager::FadeBackToOriginal);
}

void MusicManager::SetVolume(AudioSource* s, float v) {
    if (s) s->volume = v;
}

void MusicManager::Start() {
    SetVolume(calmMusic.get(), 1);
    SetVolume(battleMusic.get(), 0);
    SetVolume(creditsMusic.get(), 0);
    if (!calmMusic || !battleMusic)
        engine::Log::Warning("MusicManager on '" + sceneObject().name() +
                                 "': calmMusic or battleMusic is not set; that track stays silent",
                             this);
    float level = 0;
    // Reading once here reports a missing mixer or parameter at scene start rather than at the
    // first duck; the value itself is dropped.
    if (!ReadLevel(level)) ReportMixerProblem("set up");
    SwitchToCalm();
    // Every track plays for the whole scene; only the volumes decide which one is heard.
    for (AudioSource* s : {calmMusic.get(), battleMusic.get(), creditsMusic.get()})
        if (s && !s->isPlaying()) s->Play();
}

void MusicManager::SwitchToBattle() {
    // While the credits run the enemy count cannot change the track, and a repeated call in battle
    // does nothing.
    if (currentState == MusicState::Credits || isBattle) return;
    isBattle = true;
    currentState = MusicState::Battle;
    previousNonCreditsState = MusicState::Battle;
    StartFade(calmMusic.get(), battleMusic.get());
}

void MusicManager::SwitchToCalm() {
    if (currentState == MusicState::Credits || !isBattle) return;
    isBattle = false;
    currentState = MusicState::Calm;
    previousNonCreditsState = MusicState::Calm;
    StartFade(battleMusic.get(), calmMusic.get());
}

void MusicManager::SwitchToCredits() {
    if (!creditsMusic) {
        engine::Log::Warning("MusicManager.SwitchToCredits: nincs beállítva creditsMusic!", this);
        return;
    }
    if (currentState == MusicState::Credits) return;
    // Saved before the state is overwritten: it picks the track to fade out here and the one
    // SwitchBackFromCredits returns to.
    previousNonCreditsState = currentState;
    currentState = MusicState::Credits;
    // The track has been playing silently since Start, so it is rewound to open the credits from
    // their beginning.
    creditsMusic->Stop();
    creditsMusic->setTime(0);
    creditsMusic->Play();
    StartFade(previousNonCreditsState == MusicState::Battle ? battleMusic.get() : calmMusic.get(),
              creditsMusic.get());
}

void MusicManager::SwitchBackFromCredits() {
    if (!creditsMusic || currentState != MusicState::Credits) return;
    currentState = previousNonCreditsState;
    // Derived again from the restored state, because ReportEnemyCount and both switches decide by
    // this flag.
    isBattle = currentState == MusicState::Battle;
    StartFade(creditsMusic.get(), isBattle ? battleMusic.get() : calmMusic.get());
}

void MusicManager::ReportEnemyCount(int enemyCount) {
    if (currentState == MusicState::Credits) return;
    // Each call adds one frame's time, so the delays hold only when this is called once per frame.
    // Either branch resets the other timer: with battleEnterDelay at 0.5, enemies seen for 0.3 s
    // and then gone for one call start again from zero.
    float dt = engine::Time::unscaledDeltaTime();
    if (enemyCount <= 0) {
        enemyTimer = 0;
        calmTimer += dt;
        if (isBattle && calmTimer >= calmExitDelay) SwitchToCalm();
    } else {
        calmTimer = 0;
        enemyTimer += dt;
        if (!isBattle && enemyTimer >= battleEnterDelay) SwitchToBattle();
    }
}

void MusicManager::StartFade(AudioSource* from, AudioSource* to) {
    if (!to) return;
    // Asking again for the track already being faded in must not restart the fade, or repeated
    // calls would keep stretching it.
    if (currentFade.running() && fadingTo.get() == to) return;
    StopRoutine(currentFade);  // the volumes stay where the old fade left them
    currentFade = {};
    if (!sceneObject().activeInHierarchy()) {
        // No routine can run on an inactive manager: land on the end state at once.
        SetVolume(from, 0);
        SetVolume(to, 1);
        fadingTo = nullptr;
        return;
    }
    fadingTo = to;
    currentFade = StartRoutine(FadeMusic(Ref<AudioSource>(from), Ref<AudioSource>(to), fadeDuration));
}

// Starts from the current volumes, so an interrupted fade reverses without a jump. With a duration
// of 2 and volumes 1 and 0, after 0.5 s k is 0.25 and they stand at 0.75 and 0.25. A duration of
// zero skips the loop, and with it the division, and lands on the end volumes.
engine::Routine MusicManager::FadeMusic(Ref<AudioSource> from, Ref<AudioSource> to, float duration) {
    float fromStart = from ? from->volume : 0.f;
    float toStart = to ? to->volume : 0.f;
    if (from && !from->isPlaying()) from->Play();
    if (to && !to->isPlaying()) to->Play();
    float t = 0;
    while (t < duration) {
        co_await engine::NextFrame{};
        t += engine::Time::unscaledDeltaTime();
        float k = std::clamp(t / duration, 0.f, 1.f);
        if (from) from->volume = fromStart * (1 - k);
        if (to) to->volume = toStart + k * (1 - toStart);
    }
    SetVolume(from.get(), 0);
    SetVolume(to.get(), 1);
    fadingTo = nullptr;
    currentFade = {};
}

bool MusicManager::ReadLevel(float& db) const {
    return mainMixer && mainMixer->GetFloat(musicVolumeParam, db);
}

void MusicManager::WriteLevel(float db) {
    if (!mainMixer || !mainMixer->SetFloat(musicVolumeParam, db)) ReportMixerProblem("set the music level");
}

void MusicManager::ReportMixerProblem(const char* what) {
    // WriteLevel runs on every frame of a fade, so one latch keeps the log to a single error per
    // manager.
    if (mixerProblemReported) return;
    mixerProblemReported = true;
    std::string why = mainMixer ? "mainMixer has no exposed parameter '" + musicVolumeParam + "'"
                                : std::string("mainMixer is not set");
    engine::Log::Error("MusicManager on '" + sceneObject().name() + "': cannot " + what + ": " + why +
                           "; the music level is left alone",
                       this);
}

// With the bus at -10 dB, a target of -25 fades down to -25; at -80 dB the target becomes -80 and
// the level does not move.
void MusicManager::FadeOutToDb(float targetDb) {
    float now = 0;
    if (!ReadLevel(now)) {
        ReportMixerProblem("duck the music");
        return;
    }
    StopRoutine(fadeRoutine);
    fadeRoutine = {};
    // Lowered before the new fade starts: FadeTo drops the held level on arrival while this is
    // set, and a duck that cut off a restore would lose its way back.
    restoreRunning = false;
    // A duck on top of a duck or of its restore keeps the level the first duck found, so a chained
    // dialogue still comes back to the player's level.
    if (!holdingOriginal) {
        originalVolumeDb = now;
        holdingOriginal = true;
    }
    // Ducking never raises the music: a muted player stays muted.
    float target = std::min(targetDb, now);
    if (!sceneObject().activeInHierarchy()) {
        WriteLevel(target);
        return;
    }
    fadeRoutine = StartRoutine(FadeTo(target));
}

void MusicManager::FadeBackToOriginal() {
    float now = 0;
    if (!ReadLevel(now)) {
        ReportMixerProblem("restore the music");
        return;
    }
    // Without a duck there is no level to return to; leave the player's level as it is.
    if (!holdingOriginal) return;
    StopRoutine(fadeRoutine);
    fadeRoutine = {};
    if (!sceneObject().activeInHierarchy()) {
        WriteLevel(originalVolumeDb);
        holdingOriginal = false;
        restoreRunning = false;
        return;
    }
    // The hold ends in FadeTo on arrival, not here. A duck that interrupts the restore at -15 dB
    // therefore still keeps a held -5 dB as the level to return to.
    restoreRunning = true;
    fadeRoutine = StartRoutine(FadeTo(originalVolumeDb));
}

// Moves in a straight line in decibels: from -5 to -25 over 0.5 s, the level at 0.25 s is -15.
engine::Routine MusicManager::FadeTo(float targetDb) {
    float start = 0;
    if (!ReadLevel(start)) start = originalVolumeDb;
    float elapsed = 0;
    while (elapsed < dialoguefadeDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
        float k = std::clamp(elapsed / dialoguefadeDuration, 0.f, 1.f);
        WriteLevel(start + (targetDb - start) * k);
    }
    // Writes the exact target, which is also the only write when the duration is zero.
    WriteLevel(targetDb);
    fadeRoutine = {};
    if (restoreRunning) {
        restoreRunning = false;
        holdingOriginal = false;
    }
}
