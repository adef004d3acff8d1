/*
 * Declares the intro component: its settings, its run state and the tokens of its player
 * subscriptions. StartIntro is the way in, and the player's events, the hold timer and the failure
 * paths share one way out. Describe registers the settings and two messages, and leaves the run
 * state out.
 */
#pragma once
// The intro video of the logo scene: streamed once, on the first start, letterboxed in its frame, skippable
// by holding the screen; every way out marks it as played, fades to black and loads the chosen scene.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/UIGraphics.h"
#include "engine/presentation/VideoPlayer.h"

class OnlineIntroManager : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "OnlineIntroManager";
    static constexpr const char* IntroPlayedKey = "IntroAlreadyPlayed";

    std::string videoUrl;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::RawImage> rawImage;
    // Seconds to wait for the player to be ready; running out counts as played, so the intro is
    // not tried again on the next start.
    float prepareTimeout = 10;
    engine::Ref<engine::SceneObject> skipCircleBackground;
    engine::Ref<engine::Image> skipCircleFill;
    // Seconds of unbroken holding; at 0 the first held frame skips.
    float holdToSkipTime = 1.5f;
    engine::Ref<engine::Image> fadeImage;
    float fadeDuration = 0.75f;

    // Set once by StartPlayback; until then Update ignores holds.
    bool hasStartedPlaying = false;
    float holdTimer = 0;
    bool isSkipping = false;
    bool introFinished = false;
    // Stays 0 until StartIntro stores its argument; the fade routine reads it frames later.
    int _sceneID = 0;

    // The logo scene's hand-over; later calls are refused.
    void StartIntro(int sceneID);

    void OnVideoPrepared(engine::VideoPlayer& source);
    void OnVideoFinished(engine::VideoPlayer& source);
    void OnVideoError(engine::VideoPlayer& source, const std::string& message);

    // The one way out: runs once, later calls do nothing.
    void MarkIntroPlayedAndContinue();
    // Loads directly, without the fade, the stored mark or the continued_ guard.
    void LoadNextScene(int sceneID);

    bool hasContinued() const { return continued_; }

    static void Describe(engine::TypeTable<OnlineIntroManager>& t) {
        t.Field("videoUrl", &OnlineIntroManager::videoUrl)
            .Field("videoPlayer", &OnlineIntroManager::videoPlayer)
            .Field("audioSource", &OnlineIntroManager::audioSource)
            .Field("rawImage", &OnlineIntroManager::rawImage)
            .Field("prepareTimeout", &OnlineIntroManager::prepareTimeout)
            .Field("skipCircleBackground", &OnlineIntroManager::skipCircleBackground)
            .Field("skipCircleFill", &OnlineIntroManager::skipCircleFill)
            .Field("holdToSkipTime", &OnlineIntroManager::holdToSkipTime)
            .Field("fadeImage", &OnlineIntroManager::fadeImage)
            .Field("fadeDuration", &OnlineIntroManager::fadeDuration)
            .Message("StartIntro", &OnlineIntroManager::StartIntro)
            .Message("MarkIntroPlayedAndContinue", &OnlineIntroManager::MarkIntroPlayedAndContinue);
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PlayVideo();
    engine::Routine FadeAndLoad();
    void StartPlayback();
    void AdjustAspectRatio();
    void RouteSound();
    void Subscribe(engine::VideoPlayer& player);
    void Unsubscribe();
    void StopMedia();
    static bool IsScreenHeld();

    // Refuses a second StartIntro, while continued_ refuses a second exit; an intro in progress
    // has the first set and the second clear.
    bool started_ = false;
    bool continued_ = false;
    // The player that holds the handlers, kept apart from videoPlayer so Unsubscribe reaches the
    // right one even if that field is reassigned.
    engine::Ref<engine::VideoPlayer> subscribedTo_;
    engine::Event<engine::VideoPlayer&>::Token preparedToken_ = 0;
    engine::Event<engine::VideoPlayer&>::Token finishedToken_ = 0;
    engine::Event<engine::VideoPlayer&, const std::string&>::Token errorToken_ = 0;
};
