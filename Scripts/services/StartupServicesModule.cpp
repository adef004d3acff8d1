#include "Scripts/services/StartupServicesModule.h"

#include "Scripts/services/AdMediationService.h"
#include "Scripts/services/AnalyticsService.h"
#include "Scripts/services/ConsentService.h"
#include "Scripts/services/RatingPromptManager.h"
#include "engine/Reflection.h"

void RegisterStartupServices(engine::Runtime& runtime) {
    engine::TypeRegistry::Add<AdMediationService>();
    engine::TypeRegistry::Add<RatingPromptManager>();
    ConsentService::ResetStatics();
    AnalyticsService::ResetStatics();
    AdMediationService::ResetStatics();
    RatingPromptManager::ResetStatics();
    runtime.AddStartupHook({engine::StartupPhase::BeforeSceneLoad, 0, "AdMediationService.CaptureMainThread",
                            &AdMediationService::CaptureMainThread});
    runtime.AddStartupHook({engine::StartupPhase::AfterSceneLoad, 0, "RatingPromptManager.Bootstrap",
                            &RatingPromptManager::Bootstrap});
}
