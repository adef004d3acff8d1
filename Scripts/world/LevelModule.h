#pragma once
#include "engine/loop/Runtime.h"

// The level build's pieces, markers and the world objects it places.
void RegisterLevel(engine::Runtime& runtime);
