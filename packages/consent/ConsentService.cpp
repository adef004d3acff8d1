/*
 * Runs the consent flow as two SDK requests in a row, each turned from a callback into an awaited
 * task. The form is requested only after the information update has succeeded. Whichever way the
 * flow ends, the returned answer comes from the SDK's CanRequestAds, while an error message is
 * kept separately in static state for LastErrorMessage.
 */
#include "packages/consent/ConsentService.h"

#include "engine/sdk/ServicesSettings.h"

namespace zorv {

namespace {
using ConsentAnswer = std::optional<engine::ConsentError>;

// The SDK's callbacks may come from another thread; they only complete the source.
engine::ConsentCallback CompleteWith(engine::TaskCompletionSource<ConsentAnswer> source) {
    // The lambda holds its own copy of the source, so it does not depend on the caller's local
    // variable; mutable lets it complete that copy.
    return [source](ConsentAnswer error) mutable { source.TrySetResult(std::move(error)); };
}
}  // namespace

int ConsentService::ConsentStatus() { return static_cast<int>(engine::Consent().consentStatus()); }

void ConsentService::ResetStatics() { lastErrorMessage_.reset(); }

engine::ConsentRequestParameters ConsentService::BuildRequestParameters(
    const std::optional<ConsentRequestOptions>& options) {
    engine::ConsentRequestParameters params;
    if (!options) return params;
    params.tagForUnderAgeOfConsent = options->TagForUnderAgeOfConsent;
    bool hasIds = options->TestDeviceHashedIds && !options->TestDeviceHashedIds->empty();
    // Debug settings are attached only when they would say something. Disabled with an empty ID
    // list leaves params.debug unset, while Disabled with one ID attaches geography 0 and that ID.
    if (options->DebugGeography != ConsentDebugGeography::Disabled || hasIds) {
        engine::ConsentDebugSettings debug;
        debug.geography = static_cast<int>(options->DebugGeography);
        if (options->TestDeviceHashedIds) debug.testDeviceHashedIds = *options->TestDeviceHashedIds;
        params.debug = std::move(debug);
    }
    return params;
}

engine::Task<void> ConsentService::SwitchToMainThread(int mainThreadId) {
    // Awaited tasks already resume on the main loop; this only guards against an SDK that answers inline
    // from a worker.
    if (engine::services::CurrentThreadId() != mainThreadId) co_await engine::YieldFrame();
}

engine::Task<bool> ConsentService::GatherConsentAsync(std::optional<ConsentRequestOptions> options) {
    // Taken before the first await, so whichever thread starts the gathering counts as the main
    // thread; start it there.
    const int mainThreadId = engine::services::CurrentThreadId();
    lastErrorMessage_.reset();
    engine::ConsentRequestParameters params = BuildRequestParameters(options);

    engine::TaskCompletionSource<ConsentAnswer> update;
    engine::Consent().RequestConsentInfoUpdate(params, CompleteWith(update));
    ConsentAnswer updateError = co_await update.task();
    co_await SwitchToMainThread(mainThreadId);
    if (updateError) {
        lastErrorMessage_ = updateError->message;
        // A failed update skips the form but is not itself a refusal: the SDK still decides
        // whether ads may be requested.
        co_return engine::Consent().CanRequestAds();
    }

    engine::TaskCompletionSource<ConsentAnswer> form;
    engine::Consent().LoadAndShowConsentFormIfRequired(CompleteWith(form));
    ConsentAnswer formError = co_await form.task();
    // Switches back before the static message is written and the SDK is asked again.
    co_await SwitchToMainThread(mainThreadId);
    if (formError) lastErrorMessage_ = formError->message;
    co_return engine::Consent().CanRequestAds();
}

}  // namespace zorv
