#pragma once
// Moves the font the selected locale needs into a fixed place of the text engine's fallback list, so the
// glyphs of Japanese, Korean, Russian and Chinese are found first.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
struct Locale;
class TextFontAsset;
}  // namespace engine

namespace zorv {

class FontFallbackUtility {
public:
    static void RegisterLocaleFont(const std::string& localeCode, const std::string& fontName);
    static void RegisterFallbackSwapIndex(int index);
    // Once per run: takes the live fallback list, follows locale changes and applies the locale selected now.
    static void Initialize();
    static void LocalizationSettingsOnSelectedLocaleChanged(const engine::Locale& locale);

    static const std::map<std::string, std::string>& localeIdToFont() { return s().localeIdToFont; }
    static int fallbackSwapIndex() { return s().fallbackSwapIndex; }
    static bool initialized() { return s().fallbackFonts != nullptr; }

    static void ResetStatics();

private:
    struct State {
        std::map<std::string, std::string> localeIdToFont;
        int fallbackSwapIndex = -1;
        // The text engine's own list, edited in place; none before Initialize.
        std::vector<engine::Ref<engine::TextFontAsset>>* fallbackFonts = nullptr;
        engine::Event<const engine::Locale&>* subscribedTo = nullptr;
        uint64_t token = 0;
    };
    static State& s();
};

}  // namespace zorv
