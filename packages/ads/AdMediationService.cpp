/*
 * Starts the ad mediation SDK, retries when that fails, and creates and loads the configured ads
 * once it succeeds. StartInitialization registers the SDK callbacks and calls Init; the outcome
 * comes back through those callbacks. Success fills one cache per ad format, while failure sets a
 * timer that calls Init again after a growing delay. The flag isMediationServiceInitialized_ ends
 * the retries and keeps the caches from being built twice.
 */
#include "packages/ads/AdMediationService.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/core/Time.h"

namespace zorv {

// The service's own log lines exist only in builds with this switch; this game is built with it.
#ifndef LOG_AdMediationService
#define LOG_AdMediationService 1
#endif

namespace {
constexpr const char* kServiceName = "AdMediationService";
constexpr const char* kAssetFile = "Resources/AdMediationService.json";

// Keeps a missing revenue apart from a zero one: the first prints as "null", the second as
// "0.000000".
std::string Revenue(const std::optional<double>& revenue) {
    if (!revenue) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", *revenue);
    return buf;
}

// The app key is a secret: a log line shows enough of it to tell keys apart, never the whole key.
std::string MaskedKey(const std::string& key) {
    // Keys of four characters or fewer show as "..." alone, since a prefix would reveal them
    // whole. An empty key stays empty, so the log shows that none was set.
    if (key.empty()) return key;
    return (key.size() > 4 ? key.substr(0, 4) : std::string()) + "...";
}

// Separates None, which is skipped silently, from numbers outside the enum, which get a warning in
// InitializePlacements.
bool KnownFormat(AdFormatEnum f) {
    return f == AdFormatEnum::None || f == AdFormatEnum::Banner || f == AdFormatEnum::Interstitial ||
           f == AdFormatEnum::RewardedVideo;
}
}  // namespace

// The id -1 means that no main thread has been captured yet.
void AdMediationService::ResetStatics() {
    _mainThreadId = -1;
    ResetStaticInstance();
}

// Records the calling thread, so it has to be called on the main thread.
void AdMediationService::CaptureMainThread() { _mainThreadId = engine::services::CurrentThreadId(); }

std::string AdMediationService::FormatMessage(const std::string& message) {
    return std::string("[") + kServiceName + "] " + message;
}

// With the switch at 0 the body is empty, hence the maybe_unused parameter. Messages built with
// FormatMessage go straight to the engine log and do not depend on the switch.
void AdMediationService::Log([[maybe_unused]] const std::string& message) {
#if LOG_AdMediationService
    // The frame counter may only be read on the main thread.
    if (engine::services::CurrentThreadId() == _mainThreadId)
        engine::Log::Info(std::string("[") + kServiceName + "] [" + std::to_string(engine::Time::frameCount()) +
                          "]: " + message);
    else
        engine::Log::Info(std::string("[") + kServiceName + "]: " + message);
#endif
}

void AdMediationService::SetGdprConsent(bool consent) { engine::AdMediation().SetConsent(consent); }

void AdMediationService::RegisterInitCallbacks() {
    // Without this guard a second StartInitialization would add the handlers again, and each event
    // would be handled twice.
    if (_initCallbacksRegistered) return;
    engine::IAdMediation& sdk = engine::AdMediation();
    // The SDK may outlive this asset (an installed mediation): handlers hold a weak reference.
    engine::Ref<AdMediationService> self(this);
    sdk.initSucceeded.Add([self](const engine::AdMediationConfiguration& c) {
        if (AdMediationService* s = self.get()) s->Mediation_OnInitSuccess(c);
    });
    sdk.initFailed.Add([self](const engine::AdError& e) {
        if (AdMediationService* s = self.get()) s->Mediation_OnInitFailed(e);
    });
    // Captures nothing because the handler is static, so impressions are logged even after this
    // object is gone.
    sdk.impressionDataReady.Add([](const engine::ImpressionData& d) { Mediation_OnImpressionDataReady(&d); });
    _initCallbacksRegistered = true;
}

void AdMediationService::StartInitialization(std::optional<std::string> userId) {
    // Registered before Init, so that an outcome reported during that call is not missed.
    RegisterInitCallbacks();
    engine::IAdMediation& sdk = engine::AdMediation();
    if (ValidateIntergration) {
        sdk.SetAdaptersDebug(true);
        sdk.ValidateIntegration();
    }
    // Stored because a later retry passes the same user id to Init again.
    initializedUserId = std::move(userId);
    if (AppKey.AndroidAppKey.empty())
        throw std::invalid_argument(std::string(kServiceName) + " (" + kAssetFile +
                                    "): 'AppKey.AndroidAppKey' is empty; expected the mediation's Android app key");
    sdk.Init(AppKey.AndroidAppKey, initializedUserId.value_or(""));
}

void AdMediationService::Mediation_OnInitSuccess(const engine::AdMediationConfiguration& configuration) {
    // A copy, because the key is masked for the log and the SDK's configuration arrives as const.
    engine::AdMediationConfiguration shown = configuration;
    shown.appKey = MaskedKey(shown.appKey);
    engine::Log::Info(FormatMessage("Initialization success: " + shown.ToString()));
    // A repeated success is logged but goes no further; building the placements again would
    // replace the caches and load every ad anew.
    if (isMediationServiceInitialized_) return;
    InitializePlacements();
    isMediationServiceInitialized_ = true;
    // Later failures start again from the shortest wait.
    _initRetryDelayMs = InitRetryInitialDelayMs;
}

void AdMediationService::Mediation_OnInitFailed(const engine::AdError& error) {
    engine::Log::Error(FormatMessage("Initialization failed with error: " + error.ToString()));
    RetryInitAfterDelay();
}

void AdMediationService::RetryInitAfterDelay() {
    int32_t delay = _initRetryDelayMs;
    // Doubles the wait for the next failure up to the cap; comparing with half the cap first means
    // the product cannot overflow. With a start of 1000 and a cap of 8000 the waits would be 1000,
    // 2000, 4000, 8000 and then 8000 each time.
    _initRetryDelayMs = delay < InitRetryMaxDelayMs / 2 ? delay * 2 : InitRetryMaxDelayMs;
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    // Without a current runtime there is no timer to set, so no retry follows this failure.
    if (!rt) return;
    // Scaled game time, checked at the routine pass of each frame: the wait stands still while paused.
    engine::Ref<AdMediationService> self(this);
    // Dividing by 1000.0 keeps fractions of a second: 1500 ms becomes 1.5.
    rt->AddTimer({engine::Clock::Scaled, rt->clocks().time + delay / 1000.0, [self] {
                      AdMediationService* s = self.get();
                      // During the wait the asset may have been released or initialization may
                      // have succeeded; both make the retry pointless.
                      if (!s || s->isMediationServiceInitialized_) return;
                      engine::IAdMediation& sdk = engine::AdMediation();
                      if (s->ValidateIntergration) sdk.ValidateIntegration();
                      // The callbacks are still registered, so another failure leads back to
                      // RetryInitAfterDelay with the longer wait.
                      sdk.Init(s->AppKey.AndroidAppKey, s->initializedUserId.value_or(""));
                  }});
}

void AdMediationService::InitializePlacements() {
    engine::IAdMediation& sdk = engine::AdMediation();
    // The caches are optionals that get filled only here; emplace also discards anything an
    // earlier run left in them.
    rewardedVideoCache.emplace();
    interstitialCache.emplace();
    bannerCache.emplace();
    for (size_t i = 0; i < Placements.size(); ++i) {
        const AdPlacementConfig& entry = Placements[i];
        const std::string& id = entry.InGamePlacementId;
        const std::string& unit = entry.AndroidPlacement.UnitId;
        // The opening quote is closed by the text added later, giving for example
        // 'Placements[2].InGamePlacementId'.
        std::string key = "'Placements[" + std::to_string(i) + "]";
        // Checks only the cache of the entry's own format, so a banner and an interstitial may
        // share an id. Within one format the first entry wins.
        auto duplicate = [&](auto& cache) {
            if (!cache.count(id)) return false;
            engine::Log::Error(std::string(kServiceName) + " (" + kAssetFile + "): " + key +
                               ".InGamePlacementId' repeats \"" + id +
                               "\" for its format; expected one entry per id, this one is skipped");
            return true;
        };
        switch (entry.AdFormat) {
            case AdFormatEnum::Banner: {
                if (duplicate(*bannerCache)) break;
                engine::BannerConfiguration config;
                // The banner is loaded ahead of time but does not appear by itself once loaded.
                config.SetDisplayOnLoad(false).SetRespectSafeArea(true);
                auto ad = sdk.CreateBannerAd(unit, config);
                (*bannerCache)[id] = ad;
                // An ad that could not be created stays in the cache as null: its id is still
                // taken, but there is nothing to load.
                if (ad) ad->Load();
                break;
            }
            case AdFormatEnum::Interstitial: {
                if (duplicate(*interstitialCache)) break;
                auto ad = sdk.CreateInterstitialAd(unit);
                (*interstitialCache)[id] = ad;
                if (ad) ad->Load();
                break;
            }
            case AdFormatEnum::RewardedVideo: {
                if (duplicate(*rewardedVideoCache)) break;
                auto ad = sdk.CreateRewardedAd(unit);
                (*rewardedVideoCache)[id] = ad;
                if (ad) ad->Load();
                break;
            }
            default:
                if (!KnownFormat(entry.AdFormat))
                    engine::Log::Warning(std::string(kServiceName) + " (" + kAssetFile + "): " + key +
                                         ".AdFormat' is " + std::to_string(static_cast<int>(entry.AdFormat)) +
                                         "; expected 0 to 3, the entry is skipped");
                break;
        }
    }
}

void AdMediationService::Mediation_OnImpressionDataReady(const engine::ImpressionData* data) {
    if (!data) return;
    // Goes through Log, which adds the frame number only on the main thread, so this handler does
    // not read the frame counter itself.
    Log("Impression: network=" + data->adNetwork + ", format=" + data->adFormat + ", placement=" + data->placement +
        ", revenue=" + Revenue(data->revenue) + ", precision=" + data->precision +
        ", encryptedCPM=" + data->encryptedCpm);
}

}  // namespace zorv
