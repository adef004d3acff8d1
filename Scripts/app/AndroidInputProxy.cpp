/*
 * Creates the object that carries the back-key checker and keeps it across scene changes.
 */
#include "Scripts/app/AndroidInputProxy.h"

#include "Scripts/app/AndroidInputChecker.h"
#include "engine/World.h"

void AndroidInputProxy::InitializePlugin() {
    engine::SceneObject* checker = engine::CreateObject(CheckerObjectName);
    engine::DontDestroyOnLoad(*checker);
    checker->AddComponent<AndroidInputChecker>();
}
