/*
 * Adds the component types of the mirror mode to the type registry and hangs MirrorView's reset
 * and start on the runtime. The reset sits in the subsystem registration phase and Init in the
 * phase after scene load, so that Init begins with fresh statics instead of those of an earlier
 * runtime.
 */
#include "Scripts/app/MirrorModule.h"

#include "Scripts/app/MirrorFlipX.h"
#include "Scripts/app/MirrorUIExclude.h"
#include "Scripts/app/MirrorUIKeep.h"
#include "Scripts/app/MirrorView.h"
#include "Scripts/app/MirrorViewExclude.h"
#include "Scripts/app/MirrorViewRuntime.h"
#include "engine/core/Reflection.h"

void RegisterMirror(engine::Runtime& runtime) {
    engine::TypeRegistry::Add<MirrorViewRuntime>();
    engine::TypeRegistry::Add<MirrorViewExclude>();
    engine::TypeRegistry::Add<MirrorFlipX>();
    engine::TypeRegistry::Add<MirrorUIKeep>();
    engine::TypeRegistry::Add<MirrorUIExclude>();
    runtime.AddStartupHook({engine::StartupPhase::SubsystemRegistration, 0, "MirrorView.ResetStatics",
                            &MirrorView::ResetStatics});
    runtime.AddStartupHook({engine::StartupPhase::AfterSceneLoad, 0, "MirrorView.Init", &MirrorView::Init});
}
