#pragma once
// Internal: the bookkeeping of one started routine.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/loop/Routine.h"

namespace engine {
class Behaviour;
namespace detail {

struct RoutineState {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    Routine::Handle handle;
    WaitSpec wait;
    double waitStart = 0;   // clock reading when the wait began
    long waitFrame = 0;     // frame in which it began waiting
    uint64_t parent = 0;    // routine that awaits this one as a nested routine
    uint64_t child = 0;     // nested routine this one awaits
    bool running = false;   // inside resume
    bool stopRequested = false;
    bool finished = false;
};

}  // namespace detail
}  // namespace engine
