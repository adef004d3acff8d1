// The library logger switched on (LOG_ENABLED, for this file): every operation writes one line at its level.
#define LOG_ENABLED 1
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "packages/core/ZorvLogger.h"

namespace {

TEST(ZorvLoggerOn, EachOperationWritesAtItsLevel) {
    using engine::LogLevel;
    // Collects the lines written while it is in scope; the checks below read them back from it.
    engine::LogCapture log;
    int evaluated = 0;
    ZORV_LOG("plain " + std::to_string(++evaluated));
    ZORV_LOG(42);
    // An empty pointer is logged as "Null" rather than being dereferenced.
    ZORV_LOG(std::shared_ptr<int>());
    // D2 pads the number to two digits, so 3 is written as 03.
    ZORV_LOG_FORMAT("{0} of {1:D2}", {"page", 3});
    ZORV_LOG_WARNING("careful");
    ZORV_LOG_ERROR("broken");
    ZORV_LOG_EXCEPTION(std::out_of_range("too far"));
    // The macro must use its argument exactly once, or a side effect in it would be repeated.
    EXPECT_EQ(evaluated, 1);
    // Has to hold before lines().back() is used, which needs a line to exist.
    ASSERT_EQ(log.lines().size(), 7u);
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "plain 1"));
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "42"));
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "Null"));
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "page of 03"));
    EXPECT_TRUE(log.containsExact(LogLevel::Warning, "careful"));
    EXPECT_TRUE(log.containsExact(LogLevel::Error, "broken"));
    // The exception was logged last. Its line carries both the message and the type's name.
    EXPECT_EQ(log.lines().back().level, LogLevel::Exception);
    EXPECT_NE(log.lines().back().text.find("too far"), std::string::npos);
    EXPECT_NE(log.lines().back().text.find("out_of_range"), std::string::npos);
}

}  // namespace
