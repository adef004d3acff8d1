#pragma once
#include "engine/loop/Runtime.h"

// The item catalogue, the smith's stock and stands, and the crediting service's statics.
void RegisterItems(engine::Runtime& runtime);
