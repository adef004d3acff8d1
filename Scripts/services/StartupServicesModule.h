#pragma once
// Registration of the start-up services: consent, analytics, ad mediation and the rating-prompt manager.
#include "engine/loop/Runtime.h"

// Registers their types and start-up hooks on a new runtime; each run starts with fresh statics.
void RegisterStartupServices(engine::Runtime& runtime);
