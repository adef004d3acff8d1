#pragma once
// Helpers the animation files share. Internal to engine/animation.
#include <cmath>
#include <exception>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace engine::detail {

inline float SafeLength(float len) { return len > 0 && std::isfinite(len) ? len : 1.f; }

const char* TypeWord(AnimatorParameterType t);

// The events of one clip whose normalized times fall in (from, to] (or [from, to]), loop by loop.
void CollectEvents(const AnimationClip& clip, double from, double to, bool inclusive, bool loop,
                   std::vector<const AnimationEvent*>& out);

// The clip of that name in any state of the base controller; none when there is none.
AnimationClip* FindOriginalClip(const AnimatorController* base, std::string_view name);

// Runs one callback; an error is logged and goes no further.
template <class F>
void GuardedCall(F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Exception(ex.what(), detail::DemangledName(typeid(ex)));
    } catch (...) {
        Log::Exception("unknown error", "Exception");
    }
}

}  // namespace engine::detail
