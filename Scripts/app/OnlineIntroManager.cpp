/*
 * Plays an intro clip from a URL, then loads the scene that was passed to StartIntro. StartIntro
 * loads that scene directly when the stored mark is set; otherwise it normally runs PlayVideo,
 * which subscribes to the player and waits until it is ready. The clip's end, an error, a timeout
 * and a long press all meet in MarkIntroPlayedAndContinue, where continued_ lets only the first
 * one through. From there FadeAndLoad darkens the screen, stops the media and loads the scene.
 */
#include "Scripts/app/OnlineIntroManager.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/content/PreferenceStore.h"
#include "engine/loop/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/UIRect.h"

namespace Log = engine::Log;

void OnlineIntroManager::Start() { RouteSound(); }

void OnlineIntroManager::RouteSound() {
    if (!videoPlayer) return;
    videoPlayer->EnableAudioTrack(0, true);
    videoPlayer->SetTargetAudioSource(0, audioSource.get());
}

void OnlineIntroManager::StartIntro(int sceneID) {
    if (started_) {
        Log::Warning("OnlineIntroManager: StartIntro(" + std::to_string(sceneID) +
                         ") came after the intro had already begun; ignored",
                     this);
        return;
    }
    started_ = true;
    // Stored before any exit is taken, because MarkIntroPlayedAndContinue and FadeAndLoad take the
    // target from this field.
    _sceneID = sceneID;

    // This path bypasses MarkIntroPlayedAndContinue, so there is no fade and continued_ stays
    // false.
    if (engine::PreferenceStore::GetInt(IntroPlayedKey, 0) == 1) {
        LoadNextScene(sceneID);
        return;
    }
    if (rawImage) rawImage->sceneObject().SetActive(true);

    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Log::Warning("Nincs internet – intro skipelve.");
        MarkIntroPlayedAndContinue();
        return;
    }
    // MarkIntroPlayedAndContinue tests the same state and then loads directly, without starting a
    // routine on the inactive object.
    if (!sceneObject().activeInHierarchy()) {
        Log::Warning("OnlineIntroManager: its object is inactive, so the intro cannot play; continuing", this);
        MarkIntroPlayedAndContinue();
        return;
    }
    StartRoutine(PlayVideo());
}

// Playback can begin from the prepareCompleted handler or from the end of this wait, whichever
// comes first; hasStartedPlaying stops the second from starting it again.
engine::Routine OnlineIntroManager::PlayVideo() {
    if (!videoPlayer) {
        Log::Error("Nincs VideoPlayer beállítva!");
        MarkIntroPlayedAndContinue();
        co_return;
    }
    engine::VideoPlayer& player = *videoPlayer;
    player.url = videoUrl;
    // Repeated ahead of Prepare, so the routing does not depend on Start having run first.
    if (audioSource) RouteSound();
    Subscribe(player);
    player.Prepare();

    float t = 0;
    // The player is tested on every pass because it may be destroyed while the routine is
    // suspended.
    while (videoPlayer && !videoPlayer->isPrepared() && t < prepareTimeout) {
        if (continued_) co_return;  // an error has already taken the way out
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // An error can arrive during the last wait, after the test inside the loop, so the flag is
    // read once more before anything is played.
    if (continued_) co_return;
    if (!videoPlayer || !videoPlayer->isPrepared()) {
        Log::Warning("Video prepare timeout – intro skipelve.");
        MarkIntroPlayedAndContinue();
    } else if (!hasStartedPlaying) {
        StartPlayback();
    }
}

void OnlineIntroManager::Subscribe(engine::VideoPlayer& player) {
    // Removes earlier handlers first, since there is room for only one set of tokens.
    Unsubscribe();
    // The handlers hold a Ref instead of a bare this, so an event raised after this component is
    // gone finds null and does nothing.
    engine::Ref<OnlineIntroManager> self(this);
    preparedToken_ = player.prepareCompleted.Add([self](engine::VideoPlayer& p) {
        if (OnlineIntroManager* m = self.get()) m->OnVideoPrepared(p);
    });
    finishedToken_ = player.loopPointReached.Add([self](engine::VideoPlayer& p) {
        if (OnlineIntroManager* m = self.get()) m->OnVideoFinished(p);
    });
    errorToken_ = player.errorReceived.Add([self](engine::VideoPlayer& p, const std::string& message) {
        if (OnlineIntroManager* m = self.get()) m->OnVideoError(p, message);
    });
    subscribedTo_ = &player;
}

void OnlineIntroManager::Unsubscribe() {
    // If the player is already gone there is nothing to remove from. The tokens keep their old
    // values, which are not used again until Subscribe replaces them.
    if (engine::VideoPlayer* p = subscribedTo_.get()) {
        p->prepareCompleted.Remove(preparedToken_);
        p->loopPointReached.Remove(finishedToken_);
        p->errorReceived.Remove(errorToken_);
    }
    subscribedTo_.reset();
}

void OnlineIntroManager::OnDestroy() { Unsubscribe(); }

void OnlineIntroManager::OnVideoPrepared(engine::VideoPlayer& source) {
    Log::Info("Video prepared.");
    if (continued_) return;  // ready too late: the fade is already under way
    if (rawImage) rawImage->texture = source.texture();
    StartPlayback();
}

void OnlineIntroManager::StartPlayback() {
    if (hasStartedPlaying) return;
    hasStartedPlaying = true;
    AdjustAspectRatio();
    if (videoPlayer) videoPlayer->Play();
    if (audioSource) audioSource->Play();
}

void OnlineIntroManager::AdjustAspectRatio() {
    if (!rawImage) return;
    const engine::VideoTexture* texture = videoPlayer ? videoPlayer->texture() : nullptr;
    if (!texture) {
        Log::Warning("AdjustAspectRatio: videoPlayer.texture == null");
        return;
    }
    engine::RectTransform* rect = rawImage->rectTransform();
    engine::RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!parent) {
        Log::Warning("AdjustAspectRatio: parent RectTransform == null");
        return;
    }
    const engine::Rect frame = parent->rect();
    const float W = frame.width;
    const float H = frame.height;
    // A zero height gives infinity or NaN here instead of stopping the program; the finite and
    // positive test below rejects both, along with a zero width.
    const float videoAspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    const float parentAspect = W / H;
    using engine::text::FloatToString;
    Log::Info("PARENT size: " + FloatToString(W) + "x" + FloatToString(H) + ", video aspect: " +
              FloatToString(videoAspect) + ", parent aspect: " + FloatToString(parentAspect));
    // A frame or clip without area has no shape to fit; keep what the scene set.
    if (!(std::isfinite(videoAspect) && videoAspect > 0 && std::isfinite(parentAspect) && parentAspect > 0)) {
        Log::Warning("AdjustAspectRatio: video " + std::to_string(texture->width()) + "x" +
                     std::to_string(texture->height()) + " or frame " + FloatToString(W) + "x" + FloatToString(H) +
                     " has no area; image left as it is");
        return;
    }
    // With both anchors on the same point, the size delta is the image's actual size and not an
    // offset from the parent's size.
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->setPivot({0.5f, 0.5f});
    // A 1920x1080 clip (1.78) in a 2000x1000 frame (2.0) takes the full height and becomes about
    // 1778x1000. In a 1000x1000 frame it takes the full width and becomes 1000x562.5.
    if (videoAspect < parentAspect)
        rect->setSizeDelta({videoAspect * H, H});  // bars left and right
    else
        rect->setSizeDelta({W, W / videoAspect});  // bars above and below
    rect->setAnchoredPosition({0, 0});
}

// Either device may be absent, so each pointer is tested before use.
bool OnlineIntroManager::IsScreenHeld() {
    if (const engine::TouchscreenDevice* touch = engine::TouchscreenDevice::current(); touch && touch->anyTouchPressed())
        return true;
    const engine::MouseDevice* mouse = engine::MouseDevice::current();
    return mouse && mouse->leftButton().held;
}

void OnlineIntroManager::Update() {
    // A hold counts only while the clip plays; once the way out has begun it has nothing left to skip.
    if (!hasStartedPlaying || isSkipping || continued_) return;
    if (IsScreenHeld()) {
        // With holdToSkipTime at 1.5, a press of 0.75 seconds fills half the circle. Letting go
        // resets the timer, so short presses do not add up.
        holdTimer += engine::Time::deltaTime();
        if (skipCircleBackground) skipCircleBackground->SetActive(true);
        if (skipCircleFill)
            skipCircleFill->setFillAmount(holdToSkipTime > 0 ? engine::math::Clamp01(holdTimer / holdToSkipTime) : 1.f);
        if (holdTimer >= holdToSkipTime) {
            if (!isSkipping) {
                isSkipping = true;
                introFinished = true;
            }
            Log::Info("Intro skipelve kör töltéssel.");
            MarkIntroPlayedAndContinue();
        }
    } else {
        holdTimer = 0;
        if (skipCircleFill) skipCircleFill->setFillAmount(0);
        if (skipCircleBackground) skipCircleBackground->SetActive(false);
    }
}

// The media runs on during the fade, so this may still arrive after a skip; continued_ then makes
// the call below do nothing.
void OnlineIntroManager::OnVideoFinished(engine::VideoPlayer&) {
    Log::Info("Intro véget ért.");
    MarkIntroPlayedAndContinue();
}

// An error during preparation also ends the wait in PlayVideo, which checks continued_ on each
// pass.
void OnlineIntroManager::OnVideoError(engine::VideoPlayer&, const std::string& message) {
    Log::Error("Video hiba: " + message);
    MarkIntroPlayedAndContinue();
}

void OnlineIntroManager::MarkIntroPlayedAndContinue() {
    if (continued_) return;
    // Set before anything else, so a second event during the fade cannot start another fade or
    // load.
    continued_ = true;
    // Written before the fade, so closing the app during it does not bring the intro back.
    engine::PreferenceStore::SetInt(IntroPlayedKey, 1);
    engine::PreferenceStore::Save();
    if (!sceneObject().activeInHierarchy()) {
        StopMedia();
        LoadNextScene(_sceneID);
        return;
    }
    StartRoutine(FadeAndLoad());
}

// Without a fade image nothing is awaited, and the scene load follows immediately.
engine::Routine OnlineIntroManager::FadeAndLoad() {
    if (fadeImage) {
        fadeImage->sceneObject().SetActive(true);
        engine::Color c = fadeImage->color;
        c.a = 0;
        fadeImage->color = c;
        float t = 0;
        while (t < fadeDuration) {
            t += engine::Time::deltaTime();
            const float alpha = fadeDuration > 0 ? engine::math::Clamp01(t / fadeDuration) : 1.f;
            // Tested again on each pass because the image may be destroyed between frames.
            if (fadeImage) {
                c.a = alpha;
                fadeImage->color = c;
            }
            // Sound falls as the image darkens: 0.3 seconds into a 0.75 second fade, alpha is 0.4
            // and the volume 0.6.
            if (audioSource) audioSource->volume = 1 - alpha;
            co_await engine::NextFrame{};
        }
        // Needed when fadeDuration is 0: the loop never runs and the image would stay transparent.
        if (fadeImage) {
            c.a = 1;
            fadeImage->color = c;
        }
    }
    // Comes after the fade, so the falling volume is still heard.
    StopMedia();
    LoadNextScene(_sceneID);
}

void OnlineIntroManager::StopMedia() {
    if (videoPlayer && videoPlayer->isPlaying()) videoPlayer->Stop();
    if (audioSource && audioSource->isPlaying()) audioSource->Stop();
}

void OnlineIntroManager::LoadNextScene(int sceneID) { engine::Runtime::current().LoadScene(sceneID); }
