// Ticks, civil dates and the settable wall clock.
#include "TestSupport.h"
#include "engine/core/DateTime.h"

using namespace engine;

TEST(DateTimeTicks, CivilDatesMatchKnownTicks) {
    struct Case {
        int y, m, d, h, mi, s;
        int64_t ticks;
    };
    // The last row shows the scale: one second is 10,000,000 ticks, so 23:59:59 on the final day
    // begins 9,999,999 ticks before the maximum.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 2, 29, 12, 30, 15, 630874242150000000},
        {9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - 9999999},
    };
    for (const Case& c : cases) {
        auto dt = DateTime::FromParts(c.y, c.m, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(dt);
        EXPECT_EQ(dt->ticks, c.ticks);
        EXPECT_EQ(dt->Year(), c.y);
        EXPECT_EQ(dt->Month(), c.m);
        EXPECT_EQ(dt->Day(), c.d);
        EXPECT_EQ(dt->Hour(), c.h);
        EXPECT_EQ(dt->Second(), c.s);
    }
    // 2001 is no leap year, while 2000 in the table is one, being divisible by 400.
    EXPECT_FALSE(DateTime::FromParts(2001, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
}

TEST(DateTimeText, FormatsAndStrictParse) {
    auto dt = *DateTime::FromParts(2026, 3, 7, 9, 5, 1);
    EXPECT_EQ(dt.ToString("yyyy-MM-dd"), "2026-03-07");
    EXPECT_EQ(dt.ToString("yyyyMMdd_HHmmss"), "20260307_090501");
    EXPECT_EQ(DateTime::ParseDate("2026-03-07")->ticks, dt.Date().ticks);
    // Each string breaks one rule: unpadded month, impossible day, missing dashes, no text,
    // letters for digits, trailing space.
    for (const char* bad : {"2026-3-07", "2026-02-30", "20260307", "", "abcd-ef-gh", "2026-03-07 "})
        EXPECT_FALSE(DateTime::ParseDate(bad)) << bad;
    // February 2026 has 28 days, so the count runs over the 28th, the 1st and the 2nd.
    EXPECT_EQ(DateTime::DaysBetween(*DateTime::ParseDate("2026-02-27"), *DateTime::ParseDate("2026-03-02")), 3);
}

TEST(DateTimeClock, PinnedClockRunsWithTheRealClockAndCanJump) {
    auto rt = test::MakeRuntime();
    // With 120 minutes added, 23:00 UTC is 01:00 local time on 2 January.
    WallClock::SetLocalOffsetMinutes(120);
    WallClock::SetUtcNow(*DateTime::FromParts(2026, 1, 1, 23, 0, 0, DateTimeKind::Utc));
    rt->RunFrames(64, test::kFrame);  // one second
    EXPECT_EQ(DateTime::UtcNow().Second(), 1);
    EXPECT_EQ(DateTime::Now().Day(), 2) << "two hours east of UTC it is already the next day";
    // Going back 3600 seconds from 23:00:01 gives 22:00:01.
    WallClock::Jump(-3600);
    EXPECT_EQ(DateTime::UtcNow().Hour(), 22);
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(10).ticks, DateTime::MaxTicks) << "clamped, never overflowing";
    // The clock is shared by the whole process, so the pinned time must not leak into later tests.
    WallClock::UseSystemClock();
}
