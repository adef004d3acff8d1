#pragma once
// An editor hook. There is no editor play mode here, so registering does nothing.
#include <functional>

namespace zorv {

class EditorApplicationUtility {
public:
    static void RegisterForExitingPlaymode(const std::function<void()>&) {}
};

}  // namespace zorv
