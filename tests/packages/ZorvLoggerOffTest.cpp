// The library logger in a build without its switches: a call leaves no trace and does not evaluate its
// arguments. (ZorvLoggerOnTest.cpp turns a switch on for its own file.)
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "packages/core/EditorApplicationUtility.h"
#include "packages/core/EngineLogger.h"
#include "packages/core/ZorvLogger.h"

#if defined(ENGINE_EDITOR) || defined(LOG_ENABLED) || defined(DEVELOPMENT_BUILD)
#error "this file tests the logger switched off"
#endif

namespace {

TEST(ZorvLoggerOff, CallsLeaveNoTraceAndTheirArgumentsAreNotEvaluated) {
    engine::LogCapture log;
    int evaluated = 0;
    [[maybe_unused]] auto sideEffect = [&] { return std::to_string(++evaluated); };
    ZORV_LOG(sideEffect());
    ZORV_LOG_FORMAT("{0}", {sideEffect()});
    ZORV_LOG_WARNING(sideEffect());
    ZORV_LOG_ERROR(sideEffect());
    ZORV_LOG_EXCEPTION(std::runtime_error(sideEffect()));
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ZorvLoggerOff, ActivateLoggerAndTheEmptyLoggersChangeNothing) {
    engine::LogCapture log;
    zorv::ZorvLogger::ActivateLogger(&zorv::EngineLogger::Instance());
    zorv::EngineLogger::Instance().Log("x");
    zorv::EngineLogger::Instance().LogError("x");
    int calls = 0;
    zorv::EditorApplicationUtility::RegisterForExitingPlaymode([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.lines().empty());
    zorv::EngineLogger::ResetStatics();
}

}  // namespace
