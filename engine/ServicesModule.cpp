#include "engine/ServicesModule.h"

#include "engine/AdsService.h"
#include "engine/AnalyticsService.h"
#include "engine/Application.h"
#include "engine/CloudSaveService.h"
#include "engine/ConsentService.h"
#include "engine/CrashService.h"
#include "engine/Localization.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/PostProcess.h"
#include "engine/PurchaseService.h"
#include "engine/Reflection.h"
#include "engine/ReviewService.h"
#include "engine/ServicesSettings.h"
#include "engine/Timeline.h"
#include "engine/VideoPlayer.h"

namespace engine {

void RegisterServices(Runtime& runtime) {
    RegisterLocalization(runtime);
    RegisterTimeline(runtime);
    RegisterPostProcess(runtime);
    TypeRegistry::Add<ParticleSystem>();
    TypeRegistry::Add<VideoPlayer>();
    TypeRegistry::Add<NavAgent>();
    TypeRegistry::Add<PurchaseButton>();
}

namespace {
template <class S>
void Renew(Runtime& rt) {
    // Assigning over the existing system keeps its address, so pointers to it held elsewhere still
    // point at a live object. A system the runtime does not have is left alone.
    if (S* s = rt.findSystem<S>()) *s = S();
}
}  // namespace

void ResetServicesForTests() {
    MutableServiceSettings() = ServiceSettings();
    // The defaults are written first, because applying works from the stored settings.
    ApplyServiceSettings();
    InstallAdMediation(nullptr);
    InstallConsent(nullptr);
    InstallAnalytics(nullptr);
    InstallCrashReporting(nullptr);
    InstallPurchasing(nullptr);
    InstallReview(nullptr);
    InstallCloudSave(nullptr);
    Localization::setDeviceLanguage("en");
    Localization::setDeviceRegion("US");
    if (Runtime* rt = Runtime::currentOrNull()) {
        Renew<AdMediationStandIn>(*rt);
        Renew<ConsentStandIn>(*rt);
        Renew<AnalyticsStandIn>(*rt);
        Renew<CrashStandIn>(*rt);
        Renew<ReviewStandIn>(*rt);
        Renew<CloudSaveStandIn>(*rt);
        // Purchases hold engine objects handed to the game; their record is cleared instead.
        if (auto* p = rt->findSystem<PurchaseStandIn>()) {
            p->calls.clear();
            p->completedOrders.clear();
        }
    }
}

}  // namespace engine
