#pragma once
// Consent for personalised ads: asks the consent SDK whether consent is needed, shows its form when it is,
// and answers whether ads may be requested. Used once per run by the logo scene, before ads start.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/Consent.h"
#include "engine/loop/Task.h"

namespace zorv {

// Handed to the SDK as the same number.
enum class ConsentDebugGeography : int32_t { Disabled = 0, Eea = 1, RegulatedUsState = 3, Other = 4 };

class ConsentRequestOptions {
public:
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugGeography DebugGeography = ConsentDebugGeography::Disabled;
    std::optional<std::vector<std::string>> TestDeviceHashedIds;
};

class ConsentService {
public:
    // 0 unknown, 1 not required, 2 required, 3 obtained, as the SDK reports it.
    static int ConsentStatus();
    // The consent error met by the latest gathering; none when it met none.
    static const std::optional<std::string>& LastErrorMessage() { return lastErrorMessage_; }

    // Updates the consent information, shows the form where one is required and waits for its dismissal.
    // Result: whether ads may be requested now. SDK errors go to LastErrorMessage; an exception thrown by an
    // SDK call ends the task with it. Continues on the main thread.
    static engine::Task<bool> GatherConsentAsync(std::optional<ConsentRequestOptions> options = std::nullopt);

    static engine::ConsentRequestParameters BuildRequestParameters(const std::optional<ConsentRequestOptions>& options);

    static void ResetStatics();

private:
    static engine::Task<void> SwitchToMainThread(int mainThreadId);
    inline static std::optional<std::string> lastErrorMessage_;
};

}  // namespace zorv
