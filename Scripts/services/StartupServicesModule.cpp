/*
 * Prepares a runtime for the services: it registers two types, resets two classes' statics, then
 * adds one hook before and one after the scene load. Analytics is only reset here, not started.
 */
#include "Scripts/services/StartupServicesModule.h"

#include "packages/ads/AdMediationService.h"
#include "Scripts/services/AnalyticsService.h"
#include "packages/consent/ConsentService.h"
#include "Scripts/services/RatingPromptManager.h"
#include "engine/core/Reflection.h"

void RegisterStartupServices(engine::Runtime& runtime) {
    // Registering starts a type's statics over; the classes that are not registered are reset here.
    engine::TypeRegistry::Add<zorv::AdMediationService>();
    engine::TypeRegistry::Add<RatingPromptManager>();
    zorv::ConsentService::ResetStatics();
    AnalyticsService::ResetStatics();
    runtime.AddStartupHook({engine::StartupPhase::BeforeSceneLoad, 0, "AdMediationService.CaptureMainThread",
                            &zorv::AdMediationService::CaptureMainThread});
    // Runs after the scene load because Bootstrap reads the active scene and creates an object.
    runtime.AddStartupHook({engine::StartupPhase::AfterSceneLoad, 0, "RatingPromptManager.Bootstrap",
                            &RatingPromptManager::Bootstrap});
}
