#pragma once
// Analytics glue: starts the analytics service once per run and forwards the revenue of every ad impression
// that the ad mediation reports.
#include <string>

#include "engine/sdk/Ads.h"

class AnalyticsService {
public:
    // Preference-store key of the highest quest index already reported; missing = -1.
    static constexpr const char* MaxQuestIndexKey = "bb_max_quest_index";

    // Once per run: later calls return at once, and a failed start is not retried. Errors are logged
    // through the exception log and swallowed.
    static void Initialize();
    static bool isInitialized() { return initialized; }

    // Sends one ad-revenue event; nothing without data or without a revenue value.
    static void OnImpressionDataReady(const engine::ImpressionData* data);
    // 0 interstitial (also empty), 1 rewarded, 2 banner, by the impression's ad format text.
    static int MapAdType(const std::string& adFormat);
    // Reports the quest index reached; the report itself is the analytics work still to come.
    static void TrackMaxQuestProgress(int questIndex) { (void)questIndex; }

    static void ResetStatics();

private:
    inline static bool initialized = false;
};
