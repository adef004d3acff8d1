/*
 * Registers the packages' component types and settings with the engine, resets the atlas loader's
 * static state and queues two start-up hooks, which are handed over as function pointers and not
 * called here.
 */
#include "packages/PackagesModule.h"

#include "engine/core/Reflection.h"
#include "packages/android_package/AndroidBuildSettings.h"
#include "packages/assetloading/AtlasLoader.h"
#include "packages/buildconfig/BuildConfigLoader.h"
#include "packages/buildconfig/BuildConfigSettings.h"
#include "packages/codegenerator/GeneratorSettings.h"
#include "packages/core/SortEdit.h"
#include "packages/core/RoutineHandler.h"

namespace zorv {

void RegisterPackages(engine::Runtime& runtime) {
    engine::TypeRegistry::Add<RoutineHandler>();  // also starts its statics over
    AtlasLoader::ResetStatics();
    engine::TypeRegistry::Add<SortEdit>();
    RegisterBuildConfigSettings();
    RegisterAndroidBuildSettings();
    RegisterGeneratorSettings();
    // The phase given with each hook decides when it runs, not the order of these two calls.
    runtime.AddStartupHook(
        {engine::StartupPhase::SubsystemRegistration, 0, "BuildConfigLoader.EditorInit", &BuildConfigLoader::EditorInit});
    runtime.AddStartupHook({engine::StartupPhase::BeforeSceneLoad, 0, "AtlasLoader.Init", &AtlasLoader::Init});
}

}  // namespace zorv
