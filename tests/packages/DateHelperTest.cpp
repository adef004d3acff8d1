// Date and time utilities on a pinned wall clock: the stamps, the duration texts, the remaining-time estimate
// and the epoch conversions, including the values outside the years 0001 to 9999.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/DateTime.h"
#include "packages/core/DateHelper.h"
#include "packages/core/FastString.h"

using zorv::DateHelper;
using zorv::TimeSpan;

namespace {

TimeSpan Hms(int64_t days, int64_t h, int64_t m, int64_t s) {
    return TimeSpan((((days * 24 + h) * 60 + m) * 60 + s) * 10'000'000);
}

class DateHelperTest : public testing::Test {
protected:
    void SetUp() override { engine::WallClock::SetUtcNow(*engine::DateTime::FromParts(2024, 3, 9, 7, 5, 4, engine::DateTimeKind::Utc)); }
    void TearDown() override {
        engine::WallClock::UseSystemClock();
        zorv::FastString::ResetStatics();
    }
};

TEST_F(DateHelperTest, StampsOfThePinnedClock) {
    EXPECT_EQ(DateHelper::GetTimeStamp(), "20240309070504");
    EXPECT_EQ(DateHelper::GetPathFormatted(), "2024_03_09_07_05_04");
    EXPECT_EQ(DateHelper::GetFormattedTime(), "2024-03-09 07:05:04");
    EXPECT_EQ(DateHelper::GetRealTime(), std::to_string(DateHelper::GetCurrentUTCTimeTicks()));
    const engine::DateTime local{engine::DateTime::FromParts(1999, 12, 31, 23, 59, 58)->ticks, engine::DateTimeKind::Local};
    EXPECT_EQ(DateHelper::GetFormattedTime(local), "1999-12-31 23:59:58");  // no conversion of its kind
}

TEST_F(DateHelperTest, DurationTextsCountTotalHoursOrOnlyMinutesAndSeconds) {
    struct Case {
        TimeSpan span;
        const char* hms;
        const char* minSec;
    };
    const Case cases[] = {{Hms(0, 0, 0, 0), "00:00:00", "00:00"},   {Hms(0, 3, 4, 5), "03:04:05", "04:05"},
                          {Hms(1, 3, 0, 9), "27:00:09", "00:09"},   {Hms(5, 3, 45, 6), "123:45:06", "45:06"},
                          {Hms(2, 1, 0, 0), "49:00:00", "00:00"},   {Hms(0, 1, 5, 7), "01:05:07", "05:07"},
                          {Hms(41, 15, 59, 59), "999:59:59", "59:59"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateHelper::GetFormattedTime(c.span), c.hms);
        EXPECT_EQ(DateHelper::GetTimeInMinSec(c.span), c.minSec);
    }
    EXPECT_THROW(DateHelper::GetFormattedTime(Hms(41, 16, 0, 0)), std::invalid_argument);  // 1000 hours
    EXPECT_THROW(DateHelper::GetFormattedTime(TimeSpan(-1)), std::invalid_argument);
    zorv::FastString::Get().Append("kept?");
    DateHelper::GetFormattedTime(Hms(0, 0, 0, 1));
    EXPECT_EQ(zorv::FastString::Instance().ToString(), "00:00:01");  // built in the shared builder
}

TEST_F(DateHelperTest, RemainingTime) {
    EXPECT_EQ(DateHelper::CalculateRemainingTime(1000, 4, 10), 1500);
    EXPECT_EQ(DateHelper::CalculateRemainingTime(1000, 0, 10), 0);
    EXPECT_EQ(DateHelper::CalculateRemainingTime(999, 4, 4), 0);
    EXPECT_EQ(DateHelper::CalculateRemainingTime(INT64_MIN, -1, 0), INT64_MIN);  // wraps instead of trapping
}

TEST_F(DateHelperTest, EpochConversions) {
    const auto epoch = *engine::DateTime::FromParts(1970, 1, 1);
    EXPECT_EQ(DateHelper::ToEpochTime(epoch), 0);
    EXPECT_EQ(DateHelper::ToEpochTime(epoch.ticks + 10'009'000), 1000);  // 1.0009 s: the sub-millisecond part goes
    EXPECT_EQ(DateHelper::EpochToTime(0), epoch);
    EXPECT_EQ(DateHelper::EpochToTime(0).kind, engine::DateTimeKind::Unspecified);
    const engine::DateTime t{epoch.ticks + 123'456'789'012, engine::DateTimeKind::Utc};
    EXPECT_EQ(DateHelper::EpochToTime(DateHelper::ToEpochTime(t)).ticks, t.ticks - t.ticks % 10'000);
    EXPECT_EQ(DateHelper::ToEpochTime(0), -62'135'596'800'000);

    EXPECT_THROW(DateHelper::ToEpochTime(int64_t{-1}), std::invalid_argument);
    EXPECT_THROW(DateHelper::ToEpochTime(engine::DateTime::MaxTicks + 1), std::invalid_argument);
    EXPECT_THROW(DateHelper::EpochToTime(INT64_MAX), std::invalid_argument);
    EXPECT_THROW(DateHelper::EpochToTime(-62'135'596'800'001), std::invalid_argument);
    EXPECT_NO_THROW(DateHelper::EpochToTime(-62'135'596'800'000));
}

}  // namespace
