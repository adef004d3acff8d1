/*
 * Connects ad mediation to analytics. Initialize starts analytics and subscribes a handler; from
 * then on each reported impression goes through OnImpressionDataReady, which classifies the ad
 * format and sends the revenue. The only state is the flag that guards Initialize, and
 * ResetStatics clears it.
 */
#include "Scripts/services/AnalyticsService.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/sdk/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace {
void LogSwallowed(const std::exception& e) {
    engine::Log::Exception(e.what(), engine::detail::DemangledName(typeid(e)));
}

bool ContainsIgnoringCase(const std::string& text, const std::string& word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char can
        // hold for non-ASCII text.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}
}  // namespace

void AnalyticsService::ResetStatics() { initialized = false; }

void AnalyticsService::Initialize() {
    if (initialized) return;
    initialized = true;  // set first: a failed start stays failed for the run
    try {
        engine::Analytics().Initialize();
        // Reached only if the analytics start did not throw, so a failed start leaves no
        // subscription.
        engine::AdMediation().impressionDataReady.Add(
            [](const engine::ImpressionData& data) { OnImpressionDataReady(&data); });
    } catch (const std::exception& e) {
        LogSwallowed(e);
    } catch (...) {
        engine::Log::Exception("analytics initialisation failed", "Exception");
    }
}

int AnalyticsService::MapAdType(const std::string& adFormat) {
    if (adFormat.empty()) return 0;
    // Tested before Banner, so a text with both words, such as "rewarded banner", gives 1.
    // Unmatched text falls through to 0.
    if (ContainsIgnoringCase(adFormat, "Reward")) return 1;
    if (ContainsIgnoringCase(adFormat, "Banner")) return 2;
    return 0;
}

void AnalyticsService::OnImpressionDataReady(const engine::ImpressionData* data) {
    if (!data || !data->revenue) return;
    // The readable name wins; the id stands in when the name is empty.
    const std::string& adUnit = !data->mediationAdUnitName.empty() ? data->mediationAdUnitName : data->mediationAdUnitId;
    // Raised from the mediation's event: a failed send must not reach the other subscribers.
    try {
        engine::Analytics().AdRevenueEvent(MapAdType(data->adFormat), data->adNetwork, adUnit, data->placement,
                                           *data->revenue);
    } catch (const std::exception& e) {
        LogSwallowed(e);
    }
}
