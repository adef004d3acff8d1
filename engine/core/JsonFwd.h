#pragma once
// The JSON value type by name only, for headers: a translation unit that builds or reads JSON values
// includes engine/core/Json.h.
#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}  // namespace engine
