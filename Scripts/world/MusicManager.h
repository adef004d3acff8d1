#pragma once
// The music of a scene: calm, battle and credits tracks that all keep playing, one of them audible at a
// time through a cross-fade of their volumes, and a duck of the whole music bus on the mixer. Both fades
// run on unscaled time so they carry on while the game is paused.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class MusicManager : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MusicManager";

    enum class MusicState { Calm = 0, Battle = 1, Credits = 2 };

    engine::Ref<engine::AudioSource> calmMusic;
    engine::Ref<engine::AudioSource> battleMusic;
    engine::Ref<engine::AudioSource> creditsMusic;  // optional
    float fadeDuration = 2;
    float battleEnterDelay = 0.5f;
    float calmExitDelay = 2;
    bool isBattle = false;
    float enemyTimer = 0;
    float calmTimer = 0;
    engine::RoutineHandle currentFade;
    engine::Ref<engine::AudioSource> fadingTo;
    engine::Ref<engine::AudioMixer> mainMixer;
    std::string musicVolumeParam = "MusicVolume";
    float dialoguefadeDuration = 0.5f;
    float originalVolumeDb = 0;
    engine::RoutineHandle fadeRoutine;
    MusicState currentState = MusicState::Calm;
    MusicState previousNonCreditsState = MusicState::Calm;

    void SwitchToCalm();
    void SwitchToBattle();
    void SwitchToCredits();
    void SwitchBackFromCredits();
    void ReportEnemyCount(int enemyCount);

    void FadeOutToDb(float targetDb);
    void FadeBackToOriginal();

    void StartFade(engine::AudioSource* from, engine::AudioSource* to);
    engine::Routine FadeMusic(engine::Ref<engine::AudioSource> from, engine::Ref<engine::AudioSource> to,
                              float duration);
    engine::Routine FadeTo(float targetDb);

    // True from a duck until its restore has arrived: the level to return to is held meanwhile.
    bool holdsOriginalVolume() const { return holdingOriginal; }

    static void Describe(engine::TypeTable<MusicManager>& t);

    void Start() override;

private:
    // The mixer's music level now; false when the mixer cannot tell.
    bool ReadLevel(float& db) const;
    void WriteLevel(float db);
    void ReportMixerProblem(const char* what);
    static void SetVolume(engine::AudioSource* s, float v);

    bool holdingOriginal = false;
    bool restoreRunning = false;  // the running level fade is the restore of a duck
    bool mixerProblemReported = false;
};
