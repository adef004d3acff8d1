/*
 * Destroys the whole object it sits on at Awake, not just this component.
 */
#include "Scripts/app/DeveloperTools/DebugUI.h"

#include "engine/loop/World.h"

void DebugUI::Awake() { engine::Destroy(&sceneObject()); }
