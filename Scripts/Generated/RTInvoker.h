#pragma once
// The start-up class made from the methods that carry RuntimeInitializeMethodAttribute: one hook per load
// phase, each calling its phase's marked methods in ascending Order.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Runtime.h"
#include "packages/core/RuntimeInitializeMethodAttribute.h"

class RTInvoker {
public:
    struct Marked {
        zorv::RuntimeInitializeMethodAttribute attribute;
        std::string name;
        std::function<void()> method;
    };

    // The marked methods of this program.
    static const std::vector<Marked>& MarkedMethods();

    static void OnBSL();  // before the first scene loads: nothing is marked for it
    static void OnASL();  // after the first scene has loaded

    // Puts both hooks on the engine's start-up phases.
    static void Register(engine::Runtime& runtime);

private:
    static void RunPhase(zorv::RuntimeInitializeLoadType phase);
};
