#pragma once
// Ad mediation: the SDK surface the game's ad wrapper uses, and its in-process stand-in.
//
// Every answer comes through the main loop (services::Deliver): init success/failure, loads, and a show's
// displayed / rewarded / closed events in the order the settings choose ("ads" in ServicesSettings.h).
// A destroyed ad object sends nothing more. Calls are recorded as "Name(args)" in AdMediationStandIn::calls.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/loop/Runtime.h"

namespace engine {

struct AdInfo {
    std::string adUnitId;
    std::string adFormat;  // "REWARDED", "INTERSTITIAL", "BANNER"
    std::string adNetwork;
    std::string placement;
    std::optional<double> revenue;  // US dollars for this impression
    std::string precision;
};

struct AdError {
    int code = 0;
    std::string message;
    std::string adUnitId;
    std::string adId;
    std::string ToString() const;  // "code 509: No fill (unit u1)"
};

struct AdReward {
    std::string name = "reward";
    int amount = 1;
};

struct ImpressionData {
    std::string adNetwork;
    std::string adFormat;
    std::string placement;
    std::optional<double> revenue;
    std::string precision;
    std::string encryptedCpm;  // opaque
    std::string mediationAdUnitName;
    std::string mediationAdUnitId;
};

struct AdMediationConfiguration {
    std::string appKey;
    std::string userId;
    std::string ToString() const;  // "appKey=..., userId=..."
};

struct BannerConfiguration {
    bool displayOnLoad = true;
    bool respectSafeArea = false;
    BannerConfiguration& SetDisplayOnLoad(bool on) { displayOnLoad = on; return *this; }
    BannerConfiguration& SetRespectSafeArea(bool on) { respectSafeArea = on; return *this; }
    std::string ToString() const;
};

enum class AdFormat { Rewarded, Interstitial, Banner };

// One ad object of the SDK; made by the mediation's Create* calls.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    virtual ~AdObject() = default;
    const std::string& adUnitId() const { return unitId_; }
    AdFormat format() const { return format_; }
    void Load();
    bool IsReady() const { return ready_ && !destroyed_; }
    // No more events after this.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    Event<const AdInfo&> loaded;
    Event<const AdError&> loadFailed;
    Event<const AdInfo&, const AdError&> displayFailed;
    Event<const AdInfo&> clicked;

    // Stand-in state, set by the mediation.
    void setReady(bool r) { ready_ = r; }
    const AdInfo& loadedInfo() const { return info_; }
    void setLoadedInfo(const AdInfo& i) { info_ = i; }

protected:
    AdObject(std::string unitId, AdFormat f) : unitId_(std::move(unitId)), format_(f) {}

private:
    std::string unitId_;
    AdFormat format_;
    bool ready_ = false;
    bool destroyed_ = false;
    AdInfo info_;
};

class RewardedAd : public AdObject {
public:
    explicit RewardedAd(std::string unitId) : AdObject(std::move(unitId), AdFormat::Rewarded) {}
    // The placement may be empty (none).
    void Show(const std::string& placement = "");
    static bool IsPlacementCapped(const std::string& placement);

    Event<const AdInfo&> displayed;
    Event<const AdInfo&, const AdReward&> rewarded;
    Event<const AdInfo&> closed;
    Event<const AdInfo&> infoChanged;
};

class InterstitialAd : public AdObject {
public:
    explicit InterstitialAd(std::string unitId) : AdObject(std::move(unitId), AdFormat::Interstitial) {}
    void Show(const std::string& placement = "");

    Event<const AdInfo&> displayed;
    Event<const AdInfo&> closed;
};

class BannerAd : public AdObject {
public:
    BannerAd(std::string unitId, BannerConfiguration config)
        : AdObject(std::move(unitId), AdFormat::Banner), configuration(config) {}
    void Show();
    void Hide();
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const BannerConfiguration configuration;

private:
    bool visible_ = false;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    virtual void ValidateIntegration() = 0;
    // The result arrives as initSucceeded or initFailed, exactly one per call.
    virtual void Init(const std::string& appKey, const std::string& userId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<BannerAd> CreateBannerAd(const std::string& unitId, const BannerConfiguration& config) = 0;
    virtual bool IsPlacementCapped(const std::string& placement) = 0;

    // What the ad objects ask of their mediation.
    virtual void LoadAd(AdObject& ad) = 0;
    virtual void ShowAd(AdObject& ad, const std::string& placement) = 0;
    virtual void HideBanner(BannerAd& ad) = 0;
    virtual void DestroyAd(AdObject& ad) = 0;

    Event<const AdMediationConfiguration&> initSucceeded;
    Event<const AdError&> initFailed;
    // One impression per shown ad; one event that the ad log and analytics both subscribe to.
    Event<const ImpressionData&> impressionDataReady;
};

// The stand-in: answers as CurrentServiceSettings().ads says; tests read its record.
class AdMediationStandIn : public IAdMediation, public RuntimeSystem {
public:
    void SetConsent(bool consent) override;
    void SetAdaptersDebug(bool on) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey, const std::string& userId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<BannerAd> CreateBannerAd(const std::string& unitId, const BannerConfiguration& config) override;
    bool IsPlacementCapped(const std::string& placement) override;
    void LoadAd(AdObject& ad) override;
    void ShowAd(AdObject& ad, const std::string& placement) override;
    void HideBanner(BannerAd& ad) override;
    void DestroyAd(AdObject& ad) override;

    // Delivers fn as the stand-in delivers its own events (the settings' worker flag; a delay in seconds).
    void Fire(std::function<void()> fn, float delay = 0);

    std::vector<std::string> calls;
    std::optional<bool> consent;  // last value passed, none before
    int initCalls = 0;
    bool initialized = false;
    int impressions = 0;
    std::vector<std::weak_ptr<AdObject>> ads;  // every ad object made, in order

private:
    AdInfo infoFor(const AdObject& ad, const std::string& placement) const;
    bool dropped(const std::string& event) const;
};

// The mediation in use: an installed one, else the current runtime's stand-in.
IAdMediation& AdMediation();
AdMediationStandIn& AdMediationFake();
// Installs another mediation (none: back to the stand-in).
void InstallAdMediation(IAdMediation* mediation);

}  // namespace engine
