/*
 * Registers the fallback swap index and the fonts for the codes ja, ko, ru and zh, and only then
 * initializes FontFallbackUtility; other locales get no font from here.
 */
#include "Scripts/app/FontFallbackMappingInitializer.h"

#include "Scripts/app/FontFallbackUtility.h"

void FontFallbackMappingInitializer::Register() {
    FontFallbackUtility::RegisterFallbackSwapIndex(SwapIndex);
    FontFallbackUtility::RegisterLocaleFont("ja", "Gen Shin Gothic Monospace Regular SDF");
    FontFallbackUtility::RegisterLocaleFont("ko", "IBMPlexSansKR-Regular SDF");
    FontFallbackUtility::RegisterLocaleFont("ru", "LiberationSans SDF - Fallback");
    FontFallbackUtility::RegisterLocaleFont("zh", "DroidSansFallbackFull SDF");
    FontFallbackUtility::Initialize();
}
