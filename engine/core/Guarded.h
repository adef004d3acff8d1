#pragma once
// Runs one call of game code from the loop: an error is logged and never escapes into the loop.
#include <exception>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const ContentError& e) {
        Log::Error(e.what());
    } catch (const std::exception& e) {
        Log::Exception(e.what(), detail::DemangledName(typeid(e)));
    } catch (...) {
        Log::Exception("unknown error", "Exception");
    }
}

}  // namespace engine
