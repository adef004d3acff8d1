#pragma once
// User consent for personalised ads: the SDK surface the game's consent service uses, and its stand-in.
// Each callback runs once, through the main loop ("consent" in ServicesSettings.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/Runtime.h"

namespace engine {

// As the SDK numbers it.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentError {
    int code = 0;
    std::string message;
};

struct ConsentDebugSettings {
    int geography = 0;  // 0 disabled, 1 EEA, 3 regulated US state, 4 other
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debug;
};

using ConsentCallback = std::function<void(std::optional<ConsentError>)>;

class IConsent {
public:
    virtual ~IConsent() = default;
    virtual ConsentStatus consentStatus() = 0;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) = 0;
    // Shows the form when one is required and calls back once it is dismissed (or at once when none is).
    virtual void LoadAndShowConsentFormIfRequired(ConsentCallback done) = 0;
    virtual bool CanRequestAds() = 0;
    virtual void Reset() = 0;
};

class ConsentStandIn : public IConsent, public RuntimeSystem {
public:
    ConsentStatus consentStatus() override;
    void RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) override;
    void LoadAndShowConsentFormIfRequired(ConsentCallback done) override;
    bool CanRequestAds() override;
    void Reset() override;

    std::vector<std::string> calls;
    std::vector<ConsentRequestParameters> requests;  // as passed
    int formsShown = 0;

private:
    void start();
    bool started_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    bool declined_ = false;
};

IConsent& Consent();
ConsentStandIn& ConsentFake();
// Installs another consent SDK (none: back to the stand-in).
void InstallConsent(IConsent* consent);

}  // namespace engine
