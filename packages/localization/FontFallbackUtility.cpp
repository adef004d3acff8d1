/*
 * Swaps the selected locale's font into a registered place of the text engine's fallback list.
 * Registrations fill a shared state; Initialize then attaches to the live list and the locale
 * event, and each change runs the same handler. Registering alone moves nothing.
 */
#include "packages/localization/FontFallbackUtility.h"

#include <utility>

#include "engine/localization/Localization.h"

namespace zorv {

FontFallbackUtility::State& FontFallbackUtility::s() {
    // Built on first use, so registration works even during static initialisation.
    static State state;
    return state;
}

void FontFallbackUtility::ResetStatics() {
    // The subscription belongs to a runtime that may already be gone; a new runtime starts without it.
    s() = State{};
}

void FontFallbackUtility::RegisterLocaleFont(const std::string& localeCode, const std::string& fontName) {
    s().localeIdToFont[localeCode] = fontName;
}

void FontFallbackUtility::RegisterFallbackSwapIndex(int index) { s().fallbackSwapIndex = index; }

void FontFallbackUtility::Initialize() {
    State& st = s();
    // The list pointer doubles as the initialised mark, preventing a second subscription.
    if (st.fallbackFonts) return;
    st.fallbackFonts = &engine::TextFontSettings::fallbackFonts();
    st.subscribedTo = &engine::Localization::selectedLocaleChanged();
    st.token = st.subscribedTo->Add([](const engine::Locale& locale) { LocalizationSettingsOnSelectedLocaleChanged(locale); });
    // The event reports only later changes, so the current locale is applied by hand.
    if (const engine::Locale* selected = engine::Localization::selectedLocale())
        LocalizationSettingsOnSelectedLocaleChanged(*selected);
}

void FontFallbackUtility::LocalizationSettingsOnSelectedLocaleChanged(const engine::Locale& locale) {
    State& st = s();
    if (st.localeIdToFont.empty() || st.fallbackSwapIndex < 0 || !st.fallbackFonts) return;
    auto it = st.localeIdToFont.find(locale.code);
    if (it == st.localeIdToFont.end()) return;
    std::vector<engine::Ref<engine::TextFontAsset>>& fonts = *st.fallbackFonts;
    // A list too short to have the swap place stays as it is.
    if (st.fallbackSwapIndex >= static_cast<int>(fonts.size())) return;
    // With place 0, [A, B, C] becomes [C, B, A] for C; choosing B next gives [B, C, A]. Swaps
    // build on each other.
    for (size_t i = 0; i < fonts.size(); ++i) {
        engine::TextFontAsset* font = fonts[i].get();
        if (font && font->name() == it->second) {
            std::swap(fonts[static_cast<size_t>(st.fallbackSwapIndex)], fonts[i]);
            return;
        }
    }
}

}  // namespace zorv
