/*
 * Drives the start-up as one routine: analytics, consent and ads first, then the login, then the
 * choice of scene. Each of the two halves has its own try block, so a failure in one is logged and
 * the start-up still reaches a scene. LoadScene then waits out whatever is left of the logo time
 * and passes the scene to the intro manager, or loads it directly when none is set. The two effect
 * methods are bound as messages and switch on whichever objects are assigned.
 */
#include "Scripts/app/logo_scene.h"

#include <algorithm>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/OnlineIntroManager.h"
#include "packages/ads/AdMediationService.h"
#include "Scripts/services/AnalyticsService.h"
#include "packages/consent/ConsentService.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Runtime.h"
#include "engine/core/Time.h"

namespace {
void LogException(const std::exception& e) { engine::Log::Exception(e.what(), engine::detail::DemangledName(typeid(e))); }
}  // namespace

void logo_scene::Describe(engine::TypeTable<logo_scene>& t) {
    t.Field("logo_time", &logo_scene::logo_time)
        .Field("glow_KAVRI", &logo_scene::glow_KAVRI)
        .Field("sparks_KAVRI", &logo_scene::sparks_KAVRI)
        .Field("glow_Vessik", &logo_scene::glow_Vessik)
        .Field("sparks_Vessik", &logo_scene::sparks_Vessik)
        .Field("IntroManager", &logo_scene::IntroManager)
        .Message("KavriEffects", &logo_scene::KavriEffects)
        .Message("VessikEffects", &logo_scene::VessikEffects);
}

void logo_scene::Start() { StartRoutine(StartUp()); }

engine::Routine logo_scene::StartUp() {
    engine::Application::setScreenNeverSleeps(true);
    engine::Ref<engine::Animator> animator(GetComponent<engine::Animator>());
    bool paused = false;
    float pausedAt = 0;

    try {
        AnalyticsService::Initialize();
        int status = zorv::ConsentService::ConsentStatus();
        // 0 not yet determined, 2 required: a consent form may cover the logo, so hold the animation.
        if (animator && (status == 0 || status == 2)) {
            animator->setSpeed(0);
            paused = true;
            pausedAt = engine::Time::timeSinceLevelLoad();
            logoPausedDuration = pausedAt;
        }
        bool adsAllowed = co_await zorv::ConsentService::GatherConsentAsync();
        zorv::AdMediationService* ads = zorv::AdMediationService::Instance();
        ads->SetGdprConsent(adsAllowed);
        ads->StartInitialization();
    } catch (const std::exception& e) {
        LogException(e);  // no consent flag and no ad start this run; the start-up goes on
    }

    // Placed after the catch so that the animation resumes even when gathering consent throws. The
    // animator is tested again because the scene may have changed during the await.
    if (paused) {
        if (animator) animator->setSpeed(1);
        // Paused at 0.5 s and resumed at 4.5 s gives 4 s. If LoadScene then runs at 5 s, the logo
        // has had 1 s of its default 3, so 2 s remain.
        logoPausedDuration = engine::Time::timeSinceLevelLoad() - pausedAt;
    }

    int scene = 1;
    try {
        co_await GameProgressHandler::Login();
        PlayerData* data = GameProgressHandler::playerData();
        // A missing record counts as an unfinished tutorial. Index 7 gives scene 1; 8 or more
        // gives scene 5.
        scene = data && data->tutorialIndex >= TUTORIAL_END_INDEX ? 5 : 1;
    } catch (const std::exception& e) {
        LogException(e);
        scene = 1;
    }
    // Applied after the login, so the override wins over both the record's choice and the failure
    // fallback.
    if (developerStartScene >= 0) scene = developerStartScene;
    chosenScene_ = scene;
    StartRoutine(LoadScene(scene));
}

engine::Routine logo_scene::LoadScene(int sceneID) {
    // The logo shows for logo_time seconds of unpaused scene time; signing in counts toward it.
    float rest = std::max(0.f, logo_time - (engine::Time::timeSinceLevelLoad() - logoPausedDuration));
    if (rest > 0) co_await engine::WaitForSeconds(rest);
    if (OnlineIntroManager* intro = IntroManager.get()) {
        intro->StartIntro(sceneID);
    } else {
        engine::Log::Error("logo_scene: no intro manager set; loading scene " + std::to_string(sceneID) + " directly");
        engine::Runtime::current().LoadScene(sceneID);
    }
}

void logo_scene::KavriEffects() {
    if (glow_KAVRI) glow_KAVRI->SetActive(true);
    if (sparks_KAVRI) sparks_KAVRI->SetActive(true);
}

void logo_scene::VessikEffects() {
    if (glow_Vessik) glow_Vessik->SetActive(true);
    if (sparks_Vessik) sparks_Vessik->SetActive(true);
}
