#include "engine/sdk/Consent.h"

#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
// The replacement installed in this run, if any (see RunState).
struct InstalledConsent {
    IConsent* sdk = nullptr;
};
// Returns the slot by reference so that InstallConsent can assign through it. The pointer is not
// owned: nothing here deletes it.
IConsent*& Installed() { return RunState<InstalledConsent>().sdk; }

ConsentStatus Parse(const std::string& s) {
    if (s == "unknown") return ConsentStatus::Unknown;
    if (s == "required") return ConsentStatus::Required;
    if (s == "obtained") return ConsentStatus::Obtained;
    return ConsentStatus::NotRequired;
}
}  // namespace

// Reads the status once. Later calls return early, so a status reached through an update or the
// form is not overwritten by the configured one.
void ConsentStandIn::start() {
    if (started_) return;
    started_ = true;
    status_ = Parse(CurrentServiceSettings().consent.status);
}

ConsentStatus ConsentStandIn::consentStatus() {
    start();
    return status_;
}

void ConsentStandIn::RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) {
    start();
    const ConsentSettings& s = CurrentServiceSettings().consent;
    std::string debug = params.debug ? "geography=" + std::to_string(params.debug->geography) + " ids=" +
                                           std::to_string(params.debug->testDeviceHashedIds.size())
                                     : "no debug";
    calls.push_back(services::CallText("RequestConsentInfoUpdate",
                                       {params.tagForUnderAgeOfConsent ? "underAge" : "adult", debug}));
    requests.push_back(params);
    std::optional<ConsentError> err;
    if (!s.updateError.empty()) err = ConsentError{1, s.updateError};
    services::Deliver(s.delay, [this, err, done] {
        if (!err) {
            updated_ = true;
            // An update decides an unknown status: the form then asks.
            if (status_ == ConsentStatus::Unknown) status_ = ConsentStatus::Required;
        }
        if (done) done(err);
    });
}

void ConsentStandIn::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
    start();
    const ConsentSettings& s = CurrentServiceSettings().consent;
    calls.push_back(services::CallText("LoadAndShowConsentFormIfRequired"));
    std::optional<ConsentError> err;
    if (!s.formError.empty()) err = ConsentError{2, s.formError};
    bool accept = s.choice == "accept";
    services::Deliver(s.delay, [this, err, done, accept] {
        // An error, or a status other than Required, skips the form, yet done still runs.
        if (!err && status_ == ConsentStatus::Required) {
            ++formsShown;
            status_ = ConsentStatus::Obtained;
            declined_ = !accept;
        }
        if (done) done(err);
    });
}

// Obtained means the form was answered, not that the answer was yes: after the choice "decline"
// the status is Obtained and this still returns false.
bool ConsentStandIn::CanRequestAds() {
    start();
    if (status_ == ConsentStatus::NotRequired) return true;
    return status_ == ConsentStatus::Obtained && !declined_;
}

// Clearing started_ makes the next call read the status from the settings again, which is why
// status_ is not touched here.
void ConsentStandIn::Reset() {
    calls.push_back(services::CallText("Reset"));
    started_ = false;
    updated_ = false;
    declined_ = false;
}

IConsent& Consent() { return Installed() ? *Installed() : ConsentFake(); }
ConsentStandIn& ConsentFake() { return Runtime::current().system<ConsentStandIn>(); }
void InstallConsent(IConsent* consent) { Installed() = consent; }

}  // namespace engine
