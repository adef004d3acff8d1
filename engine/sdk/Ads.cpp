/*
 * Routes ad objects' requests to the mediation in use and implements the in-process one, whose
 * answers are scripted by the service settings. An ad's Load, Show or Destroy goes to the
 * mediation, which records the call, picks an outcome and queues the events through one delivery
 * helper. Queued work about an ad holds it weakly and looks again on arrival, so an ad released or
 * destroyed meanwhile raises nothing. Outcomes are mostly fixed at the time of the call, and
 * loading succeeds only after a successful init has been delivered.
 */
#include "engine/sdk/Ads.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
// The replacement installed in this run, if any (see RunState).
struct InstalledAdMediation {
    // Not owned: whoever installs a mediation must keep it alive while it is installed.
    IAdMediation* sdk = nullptr;
};
IAdMediation*& Installed() { return RunState<InstalledAdMediation>().sdk; }

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Interstitial: return "INTERSTITIAL";
        case AdFormat::Banner: return "BANNER";
    }
    return "";
}

// Turns a weak ad reference into a usable one, or null when the ad is gone or destroyed. The cast
// is unchecked, so T must be AdObject or the class that matches the ad's format.
template <class T>
std::shared_ptr<T> Lock(const std::weak_ptr<AdObject>& w) {
    auto p = w.lock();
    if (!p || p->destroyed()) return nullptr;
    return std::static_pointer_cast<T>(p);
}
}  // namespace

std::string AdError::ToString() const {
    std::string s = "code " + std::to_string(code) + ": " + message;
    if (!adUnitId.empty()) s += " (unit " + adUnitId + ")";
    return s;
}

std::string AdMediationConfiguration::ToString() const { return "appKey=" + appKey + ", userId=" + userId; }

std::string BannerConfiguration::ToString() const {
    return std::string("displayOnLoad=") + (displayOnLoad ? "true" : "false") +
           ", respectSafeArea=" + (respectSafeArea ? "true" : "false");
}

void AdObject::Load() {
    if (!destroyed_) AdMediation().LoadAd(*this);
}
void AdObject::Destroy() {
    if (destroyed_) return;
    // The mediation hears of it while the ad still counts as alive; the flag set next makes a
    // second Destroy return early, so it is reported once.
    AdMediation().DestroyAd(*this);
    destroyed_ = true;
    ready_ = false;
}
void RewardedAd::Show(const std::string& placement) {
    if (!destroyed()) AdMediation().ShowAd(*this, placement);
}
bool RewardedAd::IsPlacementCapped(const std::string& placement) { return AdMediation().IsPlacementCapped(placement); }
void InterstitialAd::Show(const std::string& placement) {
    if (!destroyed()) AdMediation().ShowAd(*this, placement);
}
void BannerAd::Show() {
    if (!destroyed()) AdMediation().ShowAd(*this, "");
}
void BannerAd::Hide() {
    if (!destroyed()) AdMediation().HideBanner(*this);
}

// ---------------- the stand-in ----------------
void AdMediationStandIn::Fire(std::function<void()> fn, float delay) {
    // The worker flag is read when the event is queued, not when it arrives.
    services::Deliver(delay, std::move(fn), CurrentServiceSettings().ads.fromWorker);
}

// Names an event the settings suppress. The match is exact, and callers ask before queuing, so a
// dropped event leaves its call on record but raises nothing.
bool AdMediationStandIn::dropped(const std::string& event) const {
    const auto& d = CurrentServiceSettings().ads.dropEvents;
    return std::find(d.begin(), d.end(), event) != d.end();
}

void AdMediationStandIn::SetConsent(bool c) {
    consent = c;
    calls.push_back(services::CallText("SetConsent", {c ? "true" : "false"}));
}

void AdMediationStandIn::SetAdaptersDebug(bool on) {
    calls.push_back(services::CallText("SetAdaptersDebug", {on ? "true" : "false"}));
}

void AdMediationStandIn::ValidateIntegration() {
    calls.push_back(services::CallText("ValidateIntegration"));
    Log::Info("[AdMediation] integration: stand-in adapters only");
}

void AdMediationStandIn::Init(const std::string& appKey, const std::string& userId) {
    const AdsSettings& s = CurrentServiceSettings().ads;
    calls.push_back(services::CallText("Init", {appKey, userId}));
    ++initCalls;
    // The count was raised just above, so with initFailures at 2 the first and second calls fail
    // and the third follows the init setting. An empty app key fails on every call.
    bool fail = initCalls <= s.initFailures || s.init == "failure" || appKey.empty();
    // Failure is decided first, so a call that counts as failed still reports even when the
    // setting is "never".
    if (!fail && s.init == "never") return;
    AdError err{0, appKey.empty() ? "app key is empty" : s.initError, "", ""};
    AdMediationConfiguration config{appKey, userId};
    Fire(
        [this, fail, err, config] {
            if (fail) {
                initFailed.Raise(err);
            } else {
                // Set before the event is raised, so a handler that loads an ad straight away
                // already finds the mediation initialized.
                initialized = true;
                initSucceeded.Raise(config);
            }
        },
        s.initDelay);
}

std::shared_ptr<RewardedAd> AdMediationStandIn::CreateRewardedAd(const std::string& unitId) {
    calls.push_back(services::CallText("CreateRewardedAd", {unitId}));
    auto ad = std::make_shared<RewardedAd>(unitId);
    // The list's references are weak, so the caller's pointer keeps the ad alive and entries here
    // can expire.
    ads.push_back(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdMediationStandIn::CreateInterstitialAd(const std::string& unitId) {
    calls.push_back(services::CallText("CreateInterstitialAd", {unitId}));
    auto ad = std::make_shared<InterstitialAd>(unitId);
    ads.push_back(ad);
    return ad;
}

std::shared_ptr<BannerAd> AdMediationStandIn::CreateBannerAd(const std::string& unitId, const BannerConfiguration& config) {
    calls.push_back(services::CallText("CreateBannerAd", {unitId, config.ToString()}));
    auto ad = std::make_shared<BannerAd>(unitId, config);
    ads.push_back(ad);
    return ad;
}

bool AdMediationStandIn::IsPlacementCapped(const std::string& placement) {
    const auto& capped = CurrentServiceSettings().ads.cappedPlacements;
    return std::find(capped.begin(), capped.end(), placement) != capped.end();
}

AdInfo AdMediationStandIn::infoFor(const AdObject& ad, const std::string& placement) const {
    const AdsSettings& s = CurrentServiceSettings().ads;
    AdInfo i;
    i.adUnitId = ad.adUnitId();
    i.adFormat = FormatName(ad.format());
    i.adNetwork = s.adNetwork;
    i.placement = placement;
    i.revenue = s.revenue.value;
    i.precision = s.precision;
    return i;
}

void AdMediationStandIn::LoadAd(AdObject& ad) {
    const AdsSettings& s = CurrentServiceSettings().ads;
    calls.push_back(services::CallText("Load", {FormatName(ad.format()), ad.adUnitId()}));
    // Comes out empty unless a shared pointer owns the ad, and then no event would reach it; the
    // Create calls make ads that way.
    std::weak_ptr<AdObject> w = ad.weak_from_this();
    // Checked when Load is called, not on delivery: a load requested while a successful init is
    // still queued fails with 508.
    if (s.fill && initialized) {
        // Readiness is set inside the delivered step, so dropping this event also leaves the ad
        // not ready.
        if (dropped("loaded")) return;
        AdInfo info = infoFor(ad, "");
        Fire(
            [w, info] {
                if (auto a = Lock<AdObject>(w)) {
                    // Readiness and info are stored before the event, so a handler can show the ad
                    // at once.
                    a->setReady(true);
                    a->setLoadedInfo(info);
                    a->loaded.Raise(info);
                }
            },
            s.loadDelay);
        return;
    }
    if (dropped("loadFailed")) return;
    AdError err;
    err.adUnitId = ad.adUnitId();
    if (!initialized) {
        err.code = 508;
        err.message = "Mediation is not initialized";
    } else {
        // 520 reads as a connection error; any other configured code reads as no fill.
        err.code = s.loadErrorCode;
        err.message = s.loadErrorCode == 520 ? "No internet connection" : "No fill";
    }
    Fire(
        [w, err] {
            if (auto a = Lock<AdObject>(w)) {
                a->setReady(false);
                a->loadFailed.Raise(err);
            }
        },
        s.loadDelay);
}

void AdMediationStandIn::ShowAd(AdObject& ad, const std::string& placement) {
    const AdsSettings& s = CurrentServiceSettings().ads;
    calls.push_back(services::CallText("Show", {FormatName(ad.format()), ad.adUnitId(), placement}));
    std::weak_ptr<AdObject> w = ad.weak_from_this();
    AdInfo info = infoFor(ad, placement);
    if (ad.format() == AdFormat::Banner) {
        auto& banner = static_cast<BannerAd&>(ad);
        if (!banner.IsReady()) return;  // shown once it loads, as the SDK keeps the request
        banner.setVisible(true);
        // A banner's impression is counted at once and only its event waits for the delay; for
        // full-screen ads both happen in the delivered step.
        ++impressions;
        ImpressionData imp{info.adNetwork, info.adFormat, placement, info.revenue, info.precision, "standin-cpm",
                           ad.adUnitId(), ad.adUnitId()};
        Fire([this, imp] { impressionDataReady.Raise(imp); }, s.showDelay);
        return;
    }
    // A full-screen show is refused when the ad is not ready, when a rewarded ad names a capped
    // placement, or when the settings force it. An empty placement skips the cap check.
    if (!ad.IsReady() || (ad.format() == AdFormat::Rewarded && !placement.empty() && IsPlacementCapped(placement)) ||
        s.show == "displayFail") {
        // Built before readiness is cleared, because the message depends on it: a ready ad on a
        // capped placement gives "Display failed", an unloaded one "Ad not ready". Either way the
        // ad must be loaded again.
        AdError err{509, ad.IsReady() ? "Display failed" : "Ad not ready", ad.adUnitId(), ""};
        ad.setReady(false);
        if (dropped("displayFailed")) return;
        Fire(
            [w, info, err] {
                if (auto a = Lock<AdObject>(w)) a->displayFailed.Raise(info, err);
            },
            s.showDelay);
        return;
    }
    ad.setReady(false);  // used up from the moment it shows
    bool rewardedAd = ad.format() == AdFormat::Rewarded;
    ImpressionData imp{info.adNetwork, info.adFormat, placement, info.revenue, info.precision, "standin-cpm",
                       ad.adUnitId(), ad.adUnitId()};
    // The events of one show are gathered in order and run back to back in a single delivery. With
    // show set to "reward", rewardAfterClose off and nothing dropped, the order is displayed,
    // impression, rewarded, closed.
    std::vector<std::function<void()>> steps;
    if (!dropped("displayed"))
        steps.push_back([w, info, rewardedAd] {
            // The displayed and closed events belong to the two concrete classes, not to the base,
            // so the format picks the cast.
            if (rewardedAd) {
                if (auto a = Lock<RewardedAd>(w)) a->displayed.Raise(info);
            } else if (auto a = Lock<InterstitialAd>(w)) {
                a->displayed.Raise(info);
            }
        });
    steps.push_back([this, w, imp] {
        // Each step looks the ad up again, so a displayed handler that destroys it also stops the
        // impression, reward and close.
        if (!Lock<AdObject>(w)) return;
        ++impressions;
        impressionDataReady.Raise(imp);
    });
    // A "stuck" show ends after the impression, with neither reward nor close.
    if (s.show != "stuck") {
        auto reward = [w, info] {
            if (auto a = Lock<RewardedAd>(w)) a->rewarded.Raise(info, AdReward{});
        };
        auto close = [w, info, rewardedAd] {
            if (rewardedAd) {
                if (auto a = Lock<RewardedAd>(w)) a->closed.Raise(info);
            } else if (auto a = Lock<InterstitialAd>(w)) {
                a->closed.Raise(info);
            }
        };
        // Any other show value that gets this far closes without a reward.
        bool giveReward = rewardedAd && s.show == "reward" && !dropped("rewarded");
        bool giveClose = !dropped("closed");
        if (giveReward && !s.rewardAfterClose) steps.push_back(reward);
        if (giveClose) steps.push_back(close);
        if (giveReward && s.rewardAfterClose) steps.push_back(reward);
    }
    Fire(
        [steps] {
            for (auto& f : steps) f();
        },
        s.showDelay);
}

void AdMediationStandIn::HideBanner(BannerAd& ad) {
    calls.push_back(services::CallText("Hide", {FormatName(ad.format()), ad.adUnitId()}));
    ad.setVisible(false);
}

void AdMediationStandIn::DestroyAd(AdObject& ad) {
    // Only records the call; the ad object marks itself destroyed afterwards.
    calls.push_back(services::CallText("Destroy", {FormatName(ad.format()), ad.adUnitId()}));
}

// Looked up on every request, so installing another mediation also redirects ads that already
// exist.
IAdMediation& AdMediation() {
    if (Installed()) return *Installed();
    return AdMediationFake();
}

AdMediationStandIn& AdMediationFake() { return Runtime::current().system<AdMediationStandIn>(); }

// Null clears the slot. Handlers subscribed to the previous mediation's events stay with that
// object.
void InstallAdMediation(IAdMediation* mediation) { Installed() = mediation; }

}  // namespace engine
