/*
 * Picks the language from the device region on the first call of CurrentLanguage and keeps the
 * answer in a static State, so a later change of region has no effect until ResetStatics clears
 * it.
 */
#include "Scripts/app/LanguageSelector.h"

#include <string>

#include "engine/localization/Localization.h"
#include "engine/core/Log.h"

LanguageSelector::State& LanguageSelector::s() {
    static State state;
    return state;
}

void LanguageSelector::ResetStatics() { s() = State{}; }

const char* LanguageSelector::NameOf(GameLanguage language) {
    switch (language) {
        case GameLanguage::Hungarian: return "Hungarian";
        case GameLanguage::German: return "German";
        default: return "English";
    }
}

GameLanguage LanguageSelector::CurrentLanguage() {
    State& st = s();
    if (!st.chosen) {
        st.chosen = true;
        std::string region = engine::Localization::deviceRegion();
        // The codes are compared exactly, in capitals; a region not listed here, or an empty one,
        // falls through to English.
        if (region == "HU") st.language = GameLanguage::Hungarian;
        else if (region == "DE" || region == "AT") st.language = GameLanguage::German;
        else st.language = GameLanguage::English;
        engine::Log::Info(std::string("[LanguageSelector] Selected Language: ") + NameOf(st.language));
    }
    return st.language;
}
