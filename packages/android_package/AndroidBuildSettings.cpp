/*
 * Registers the three Android settings types with the engine's type registry and gives the
 * dependency settings a switch-on pass that leaves each entry unchanged.
 */
#include "packages/android_package/AndroidBuildSettings.h"

namespace zorv {

void AndroidDependencySetting::OnSwitchConfig(bool on) {
    if (!on) return;
    const auto action = [](DependencyFile&) {};  // the game's build changes no file
    for (DependencyFile& d : Dependencies) action(d);
}

void RegisterAndroidBuildSettings() {
    engine::TypeRegistry::Add<AndroidBuildSetting>();
    engine::TypeRegistry::Add<AndroidDependencySetting>();
    engine::TypeRegistry::Add<AndroidKeystoreSetting>();
}

}  // namespace zorv
