#pragma once
// Registration of the left-handed mode: its components and its two start-up hooks.
#include "engine/loop/Runtime.h"

void RegisterMirror(engine::Runtime& runtime);
