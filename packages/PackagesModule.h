#pragma once
#include "engine/loop/Runtime.h"

namespace zorv {
// Registers the library packages' types and start-up hooks.
void RegisterPackages(engine::Runtime& runtime);
}
