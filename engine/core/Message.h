#pragma once
// The one argument a message, an animation event or a bound UI call may carry.
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

}  // namespace engine
