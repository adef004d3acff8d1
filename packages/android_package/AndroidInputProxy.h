#pragma once

namespace zorv {
// Start-up hook of the Android package: puts the back-key watcher on a persistent object of its own.

class AndroidInputProxy {
public:
    static constexpr const char* CheckerObjectName = "AndroidInputChecker";

    // Called once after the first scene has loaded (RTInvoker).
    static void InitializePlugin();
};

}  // namespace zorv
