/*
 * Declares three levels of message, each accepted as text or as a ClassObject, and leaves all the
 * output to the implementing class.
 */
#pragma once
// The library's logger interface.
#include <string_view>

#include "packages/core/ClassObject.h"

namespace zorv {

class ICustomLogger {
public:
    // Virtual, so deleting an implementation through this interface runs its own destructor.
    virtual ~ICustomLogger() = default;
    virtual void Log(std::string_view msg) = 0;
    virtual void Log(const ClassObject& msg) = 0;
    virtual void LogWarning(std::string_view msg) = 0;
    virtual void LogWarning(const ClassObject& msg) = 0;
    virtual void LogError(std::string_view msg) = 0;
    virtual void LogError(const ClassObject& msg) = 0;
};

}  // namespace zorv
