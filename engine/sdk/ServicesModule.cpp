#include "engine/sdk/ServicesModule.h"

#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/core/Application.h"
#include "engine/sdk/CloudSave.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/CrashReporting.h"
#include "engine/sdk/Purchasing.h"
#include "engine/core/Reflection.h"
#include "engine/localization/Localization.h"
#include "engine/sdk/Review.h"
#include "engine/sdk/ServicesSettings.h"

namespace engine {

void RegisterServices(Runtime&) {
    TypeRegistry::Add<PurchaseButton>();
}

namespace {
template <class S>
void Renew(Runtime& rt) {
    // Assigns a new value in place, so references to the system stay valid; a system that is not
    // found is skipped.
    if (S* s = rt.findSystem<S>()) *s = S();
}
}  // namespace

void ResetServicesForTests() {
    MutableServiceSettings() = ServiceSettings();
    // Pushes the reachability of the settings just restored, so it must follow the assignment.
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
            // Products, orders and the order counter stay, so after "standin-2" the next order is
            // "standin-3".
            p->calls.clear();
            p->completedOrders.clear();
        }
    }
}

}  // namespace engine
