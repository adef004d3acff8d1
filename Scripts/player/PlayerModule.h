#pragma once
#include "engine/loop/Runtime.h"

// The hero's types and the classes his content places or his code reads the statics of.
void RegisterPlayer(engine::Runtime& runtime);
