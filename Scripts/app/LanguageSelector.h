#pragma once
// The game's own guess of the player's language from the device region, made at first use.
#include "Scripts/app/GameLanguage.h"

class LanguageSelector {
public:
    static GameLanguage CurrentLanguage();
    static const char* NameOf(GameLanguage language);
    static void ResetStatics();

private:
    struct State {
        bool chosen = false;
        GameLanguage language = GameLanguage::English;
    };
    static State& s();
};
