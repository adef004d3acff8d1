#pragma once
// The library's logger, writing to the engine log. Its calls exist only in builds that switch logging on: use
// the ZORV_LOG... macros, which compile to nothing, arguments unevaluated, unless ENGINE_EDITOR, LOG_ENABLED or
// DEVELOPMENT_BUILD is defined where they are used (for example -DLOG_ENABLED in the compile flags).
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "packages/core/CompositeFormat.h"
#include "packages/core/ICustomLogger.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

class ZorvLogger {
public:
    static constexpr std::string_view EDITOR_CONDITION = "ENGINE_EDITOR";
    static constexpr std::string_view ZORV_CONDITION = "LOG_ENABLED";
    static constexpr std::string_view DEVELOPMENT_BUILD = "DEVELOPMENT_BUILD";

    // Keeps nothing.
    static void ActivateLogger(ICustomLogger*) {}

    template <class T>
    static void Log(const T& msg, const engine::Object* context = nullptr) {
        engine::Log::Info(Text(msg), context);
    }
    static void LogFormat(std::string_view format, std::initializer_list<FormatArg> args) {
        engine::Log::Info(CompositeFormat::Format(format, args));
    }
    static void LogFormat(const engine::Object* context, std::string_view format, std::initializer_list<FormatArg> args) {
        engine::Log::Info(CompositeFormat::Format(format, args), context);
    }
    template <class T>
    static void LogWarning(const T& msg, const engine::Object* context = nullptr) {
        engine::Log::Warning(Text(msg), context);
    }
    template <class T>
    static void LogError(const T& msg, const engine::Object* context = nullptr) {
        engine::Log::Error(Text(msg), context);
    }
    static void LogException(const std::exception& msg, const engine::Object* context = nullptr);

private:
    // A missing object reads "Null", as the engine log writes it.
    template <class T>
    static std::string Text(const T& msg) {
        if (detail::IsNull(msg)) return "Null";
        return detail::ToText(msg);
    }
};

}  // namespace zorv

#if defined(ENGINE_EDITOR) || defined(LOG_ENABLED) || defined(DEVELOPMENT_BUILD)
#define ZORV_LOG(...) ::zorv::ZorvLogger::Log(__VA_ARGS__)
#define ZORV_LOG_FORMAT(...) ::zorv::ZorvLogger::LogFormat(__VA_ARGS__)
#define ZORV_LOG_WARNING(...) ::zorv::ZorvLogger::LogWarning(__VA_ARGS__)
#define ZORV_LOG_ERROR(...) ::zorv::ZorvLogger::LogError(__VA_ARGS__)
#define ZORV_LOG_EXCEPTION(...) ::zorv::ZorvLogger::LogException(__VA_ARGS__)
#else
#define ZORV_LOG(...) ((void)0)
#define ZORV_LOG_FORMAT(...) ((void)0)
#define ZORV_LOG_WARNING(...) ((void)0)
#define ZORV_LOG_ERROR(...) ((void)0)
#define ZORV_LOG_EXCEPTION(...) ((void)0)
#endif
