#pragma once
// The one implementation of the logger interface: it does nothing.
#include <string_view>

#include "packages/core/BasicSingleton.h"
#include "packages/core/ICustomLogger.h"

namespace zorv {

class EngineLogger : public ICustomLogger, public BasicSingleton<EngineLogger> {
public:
    void Log(std::string_view) override {}
    void Log(const ClassObject&) override {}
    void LogWarning(std::string_view) override {}
    void LogWarning(const ClassObject&) override {}
    void LogError(std::string_view) override {}
    void LogError(const ClassObject&) override {}
};

}  // namespace zorv
