#pragma once
// Whether the app runs in the Android store's PC-games runtime, asked of the platform once per run.
#include <optional>

namespace zorv {

class AndroidRuntimeUtility {
public:
    static constexpr const char* PcGamesRuntimeFeature = "com.google.android.play.feature.HPE_EXPERIENCE";

    // Asks the platform on the first read only; a platform error reaches the caller and nothing is kept.
    static bool IsPcGamesRuntime();
    static bool CheckPcGamesRuntime();

    static void ResetStatics() { s_isPcGamesRuntime.reset(); }

private:
    inline static std::optional<bool> s_isPcGamesRuntime;
};

}  // namespace zorv
