// Debug timing utilities: the per-group collections, the method name past the stack, call-site keys and the
// entry points that write nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "packages/core/DebugHelper.h"
#include "packages/core/Errors.h"

using zorv::DebugHelper;

namespace {

// Exercises the static timing helpers directly, with the fixture resetting their shared
// collections before and after each test so that one test's timings cannot leak into the next.
// Grouped timings go in through TimeMethod and are read back from Ticks and Milliseconds, while
// the other tests look at returned text, call-site keys and captured log lines.
class DebugHelperTest : public testing::Test {
protected:
    void SetUp() override { DebugHelper::ResetStatics(); }
    void TearDown() override { DebugHelper::ResetStatics(); }
};

TEST_F(DebugHelperTest, TimedRunsCollectPerGroup) {
    int runs = 0;
    auto action = [&] { ++runs; };
    DebugHelper::TimeMethod(action, "load");
    DebugHelper::TimeMethod(action, "load");
    DebugHelper::TimeMethod(action, "save");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(DebugHelper::Ticks.at("load").size(), 2u);
    EXPECT_EQ(DebugHelper::Milliseconds.at("load").size(), 2u);
    EXPECT_EQ(DebugHelper::Ticks.at("save").size(), 1u);
    EXPECT_GE(DebugHelper::Ticks.at("load")[0], 0.0f);

    // With no group name this overload returns the timing as text. A result of 0 from rfind with
    // position 0 means the text starts with the prefix.
    const std::string text = DebugHelper::TimeMethod(action);
    EXPECT_EQ(text.rfind("Tick: ", 0), 0u);
    EXPECT_NE(text.find(" Ms: "), std::string::npos);
    EXPECT_GE(DebugHelper::TimeMethodTick(action), 0);
    EXPECT_GE(DebugHelper::TimeMethodTickWithGC(action), 0);
    EXPECT_THROW(DebugHelper::TimeMethodTick(nullptr), zorv::NullReferenceException);
}

TEST_F(DebugHelperTest, TheLogEntryPointsWriteNothingAndTimeMethodLogRunsNothing) {
    // The capture must exist before the calls below, so that a line written by one of them would
    // be seen.
    engine::LogCapture log;
    int runs = 0;
    DebugHelper::TimeMethodLog([&] { ++runs; }, "message");
    DebugHelper::TimeMethodLog("group");
    DebugHelper::LogMethodName();
    DebugHelper::LogMethodName("extra");
    DebugHelper::LogMethodName("extra", nullptr);
    DebugHelper::LogMethodName(static_cast<const engine::SceneObject*>(nullptr));
    DebugHelper::LogMethodName(3, "extra");
    DebugHelper::ClearConsole();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(log.lines().empty());
    // The "group" call above must not leave even an empty entry behind.
    EXPECT_TRUE(DebugHelper::Ticks.empty());
}

TEST_F(DebugHelperTest, CurrentMethodNameIsBestEffortAndSaysSoPastTheStack) {
    // A depth far beyond the stack and a negative depth both give the fixed text instead of
    // throwing.
    EXPECT_EQ(DebugHelper::CurrentMethodName(100'000), "cannot find method");
    EXPECT_EQ(DebugHelper::CurrentMethodName(-1), "cannot find method");
    const std::string own = DebugHelper::CurrentMethodName(0);
    EXPECT_FALSE(own.empty());
    EXPECT_NE(own, "cannot find method");
}

TEST_F(DebugHelperTest, LineKeysDifferPerCallSiteAndRepeatForOne) {
    // The lambda body is a single call site, so both calls through it share a key, while the
    // direct call below is a site of its own.
    auto key = [] { return DebugHelper::GetLineNumber(); };
    const int a = key(), b = key();
    const int c = DebugHelper::GetLineNumber();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
