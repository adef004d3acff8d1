#pragma once
// The whole JSON library, for the translation units that build or take apart JSON values (the content
// loader, the record serializer, the readers of scripts and settings). Headers take engine/core/JsonFwd.h.
#include <nlohmann/json.hpp>

#include "engine/core/JsonFwd.h"
