/*
 * Hands the fallback swap index and one font name for each of four locale codes to
 * FontFallbackUtility, then initializes it.
 */
#include "Scripts/Generated/FontFallbackMappingInitializer.h"

#include "packages/localization/FontFallbackUtility.h"

void FontFallbackMappingInitializer::Register() {
    zorv::FontFallbackUtility::RegisterFallbackSwapIndex(SwapIndex);
    zorv::FontFallbackUtility::RegisterLocaleFont("ja", "Gen Shin Gothic Monospace Regular SDF");
    zorv::FontFallbackUtility::RegisterLocaleFont("ko", "IBMPlexSansKR-Regular SDF");
    zorv::FontFallbackUtility::RegisterLocaleFont("ru", "LiberationSans SDF - Fallback");
    zorv::FontFallbackUtility::RegisterLocaleFont("zh", "DroidSansFallbackFull SDF");
    // Comes last, when the index and all four fonts are registered.
    zorv::FontFallbackUtility::Initialize();
}
