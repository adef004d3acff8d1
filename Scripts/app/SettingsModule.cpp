/*
 * Prepares a runtime for the settings screens: registers the options panel's type, clears static
 * state that an earlier runtime in the same process may have left, and queues the font-fallback
 * hook to run after the scene load.
 */
#include "Scripts/app/SettingsModule.h"

#include "Scripts/Generated/FontFallbackMappingInitializer.h"
#include "packages/localization/FontFallbackUtility.h"
#include "Scripts/app/GraphicsQuality.h"
#include "Scripts/app/LanguageSelector.h"
#include "Scripts/app/Options_Panel.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Runtime.h"

void RegisterSettings(engine::Runtime& runtime) {
    engine::TypeRegistry::Add<Options_Panel>();
    // A new runtime is a new app start.
    GraphicsQuality::ResetStatics();
    LanguageSelector::ResetStatics();
    zorv::FontFallbackUtility::ResetStatics();
    runtime.AddStartupHook({engine::StartupPhase::AfterSceneLoad, 0, "FontFallbackMappingInitializer.Register",
                            &FontFallbackMappingInitializer::Register});
}
