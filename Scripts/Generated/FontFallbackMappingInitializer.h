#pragma once
// Start-up hook after the first scene: the locale fonts and their place in the fallback list.
class FontFallbackMappingInitializer {
public:
    static constexpr int SwapIndex = 1;
    static void Register();
};
