#pragma once
// Timed routines over a legacy clip animation: wait for it to finish, queue a clip and wait, or pose it
// at a clip's end at once. A routine whose animation has gone ends.
#include <string>

#include "engine/core/Object.h"
#include "engine/loop/Routine.h"

namespace engine {
class Animation;
}

namespace zorv {

class AnimationExtension {
public:
    // Lasts at least one frame, then until the animation no longer plays.
    static engine::Routine Wait(engine::Animation* animation);
    // Queues the clip behind the ones playing now and waits for the animation to stop.
    static engine::Routine WhilePlaying(engine::Animation* animation, std::string animationName);
    // Poses the animation at the clip's end; false, and nothing changed, when it has no such clip.
    static bool SampleEnd(engine::Animation* animation, const std::string& animationName);

private:
    static engine::Routine WaitRoutine(engine::Ref<engine::Animation> animation);
    static engine::Routine WhilePlayingRoutine(engine::Ref<engine::Animation> animation, std::string animationName);
};

}  // namespace zorv
