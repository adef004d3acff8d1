#pragma once
// Marks a static method as a start-up hook of an engine load phase; the generated start-up class calls the
// marked methods of each phase in ascending Order.
#include "packages/core/StrippableAttribute.h"

namespace zorv {

// The engine's start-up phases as the attribute numbers them.
enum class RuntimeInitializeLoadType {
    AfterSceneLoad = 0,
    BeforeSceneLoad = 1,
    AfterAssembliesLoaded = 2,
    BeforeSplashScreen = 3,
    SubsystemRegistration = 4,
};

struct RuntimeInitializeMethodAttribute : StrippableAttribute {
    bool EditorOnly = false;
    RuntimeInitializeLoadType LoadType = RuntimeInitializeLoadType::AfterSceneLoad;
    int Order = 0;

    constexpr RuntimeInitializeMethodAttribute() = default;
    constexpr explicit RuntimeInitializeMethodAttribute(RuntimeInitializeLoadType loadType) : LoadType(loadType) {}
};

}  // namespace zorv
