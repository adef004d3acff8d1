#pragma once
// The game's only entry to the ad-mediation SDK: a settings asset with the app keys and the placement list.
// It starts the SDK (retrying a failed start with a growing delay), and on success builds one ad object per
// configured placement and starts loading it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/Ads.h"
#include "engine/core/Reflection.h"
#include "packages/core/SettingsAssetBase.h"

namespace zorv {

enum class AdFormatEnum : int32_t { None = 0, Banner = 1, Interstitial = 2, RewardedVideo = 3 };

struct AppKeyConfig {
    static constexpr const char* TypeName = "AppKeyConfig";
    std::string IOSAppKey;
    std::string AndroidAppKey;
    const std::string& Key() const { return AndroidAppKey; }
    static void Describe(engine::TypeTable<AppKeyConfig>& t) {
        t.Field("IOSAppKey", &AppKeyConfig::IOSAppKey).Field("AndroidAppKey", &AppKeyConfig::AndroidAppKey);
    }
};

struct AdPlacement {
    static constexpr const char* TypeName = "AdPlacement";
    std::string UnitId;         // the SDK's ad unit id
    std::string PlacementName;  // may be empty
    std::string ToString() const { return "Unit: " + UnitId + ", Placement: " + PlacementName; }
    static void Describe(engine::TypeTable<AdPlacement>& t) {
        t.Field("UnitId", &AdPlacement::UnitId).Field("PlacementName", &AdPlacement::PlacementName);
    }
};

struct AdPlacementConfig {
    static constexpr const char* TypeName = "AdPlacementConfig";
    std::string InGamePlacementId;  // the id the game asks with
    AdFormatEnum AdFormat = AdFormatEnum::None;
    AdPlacement IOSPlacement;
    AdPlacement AndroidPlacement;
    const AdPlacement& Placement() const { return AndroidPlacement; }
    static void Describe(engine::TypeTable<AdPlacementConfig>& t) {
        t.Field("InGamePlacementId", &AdPlacementConfig::InGamePlacementId)
            .Field("AdFormat", &AdPlacementConfig::AdFormat)
            .Field("IOSPlacement", &AdPlacementConfig::IOSPlacement)
            .Field("AndroidPlacement", &AdPlacementConfig::AndroidPlacement);
    }
};

// An older form of the configuration; kept for the stored data, never read.
struct AdPlacementDefinitionOld {
    static constexpr const char* TypeName = "AdPlacementDefinitionOld";
    std::string Key;
    std::string AndroidKey;
    std::string IOSKey;
    AdFormatEnum AdType = AdFormatEnum::None;
    const std::string& PlatformKey() const { return AndroidKey; }
    static void Describe(engine::TypeTable<AdPlacementDefinitionOld>& t) {
        t.Field("Key", &AdPlacementDefinitionOld::Key)
            .Field("AndroidKey", &AdPlacementDefinitionOld::AndroidKey)
            .Field("IOSKey", &AdPlacementDefinitionOld::IOSKey)
            .Field("AdType", &AdPlacementDefinitionOld::AdType);
    }
};

class AdMediationService : public zorv::SettingsAssetBase<AdMediationService> {
public:
    static constexpr const char* TypeName = "AdMediationService";
    static constexpr int32_t InitRetryInitialDelayMs = 1000;
    static constexpr int32_t InitRetryMaxDelayMs = 60000;

    // Stored fields (editor data).
    AppKeyConfig AppKey;
    std::vector<AdPlacementConfig> Placements;
    bool ValidateIntergration = false;  // at start: adapter debugging on, and an integration check
    bool EnableTestSuite = false;       // stored only

    static void Describe(engine::TypeTable<AdMediationService>& t) {
        t.Field("AppKey", &AdMediationService::AppKey)
            .Field("Placements", &AdMediationService::Placements)
            .Field("ValidateIntergration", &AdMediationService::ValidateIntergration)
            .Field("EnableTestSuite", &AdMediationService::EnableTestSuite);
    }

    // Passes the player's GDPR consent to the SDK's privacy setting, before or after the start.
    void SetGdprConsent(bool consent);
    // Registers the SDK callbacks once, optionally validates the integration, and starts the SDK with the
    // Android app key; returns at once. Throws std::invalid_argument when the asset holds no Android app key.
    void StartInitialization(std::optional<std::string> userId = std::nullopt);
    // True once the SDK has started and the placements are built; never goes back.
    bool IsMediationServiceInitialized() const { return isMediationServiceInitialized_; }

    // Start-up hook before the first scene loads: notes the main thread, so Log can tell it apart.
    static void CaptureMainThread();
    // A service log line; with the frame counter only on the main thread.
    static void Log(const std::string& message);
    static std::string FormatMessage(const std::string& message);

    // SDK callbacks.
    void Mediation_OnInitSuccess(const engine::AdMediationConfiguration& configuration);
    void Mediation_OnInitFailed(const engine::AdError& error);
    static void Mediation_OnImpressionDataReady(const engine::ImpressionData* data);

    // Run-time state, by in-game placement id; absent until the first successful start.
    std::optional<std::map<std::string, std::shared_ptr<engine::RewardedAd>>> rewardedVideoCache;
    std::optional<std::map<std::string, std::shared_ptr<engine::InterstitialAd>>> interstitialCache;
    std::optional<std::map<std::string, std::shared_ptr<engine::BannerAd>>> bannerCache;

    int32_t initRetryDelayMs() const { return _initRetryDelayMs; }
    const std::optional<std::string>& InitializedUserId() const { return initializedUserId; }
    static int32_t mainThreadId() { return _mainThreadId; }

    static void ResetStatics();

private:
    void RegisterInitCallbacks();
    void RetryInitAfterDelay();
    void InitializePlacements();

    bool isMediationServiceInitialized_ = false;
    int32_t _initRetryDelayMs = InitRetryInitialDelayMs;
    bool _initCallbacksRegistered = false;
    std::optional<std::string> initializedUserId;
    inline static int32_t _mainThreadId = -1;
};

}  // namespace zorv
