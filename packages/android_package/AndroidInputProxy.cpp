/*
 * Creates the object that carries the back-key watcher and keeps it across scene loads; each call
 * creates another one.
 */
#include "packages/android_package/AndroidInputProxy.h"

#include "packages/android_package/AndroidInputChecker.h"
#include "engine/loop/World.h"

namespace zorv {

void AndroidInputProxy::InitializePlugin() {
    engine::SceneObject* checker = engine::CreateObject(CheckerObjectName);
    engine::DontDestroyOnLoad(*checker);
    checker->AddComponent<AndroidInputChecker>();
}

}  // namespace zorv
