#include "Scripts/app/SettingsModule.h"

#include "Scripts/app/FontFallbackMappingInitializer.h"
#include "Scripts/app/FontFallbackUtility.h"
#include "Scripts/app/GraphicsQuality.h"
#include "Scripts/app/LanguageSelector.h"
#include "Scripts/app/Options_Panel.h"
#include "engine/Reflection.h"
#include "engine/Runtime.h"

void RegisterSettings(engine::Runtime& runtime) {
    engine::TypeRegistry::Add<Options_Panel>();
    // A new runtime is a new app start.
    GraphicsQuality::ResetStatics();
    LanguageSelector::ResetStatics();
    FontFallbackUtility::ResetStatics();
    runtime.AddStartupHook({engine::StartupPhase::AfterSceneLoad, 0, "FontFallbackMappingInitializer.Register",
                            &FontFallbackMappingInitializer::Register});
}
