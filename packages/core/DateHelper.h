#pragma once
// Small conversions between the current UTC time, formatted text, ticks (100 ns since 0001-01-01) and epoch
// milliseconds, and two duration texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "packages/core/FastString.h"

namespace zorv {

class DateHelper {
public:
    static constexpr std::string_view TimeStampFormat = "yyyyMMddHHmmss";
    static constexpr int64_t SecondToTick = 10'000'000;
    static constexpr float TickToSecond = 1e-7f;

    static int64_t GetCurrentUTCTimeTicks();
    // "yyyyMMddHHmmss", "yyyy_MM_dd_HH_mm_ss" and "yyyy-MM-dd HH:mm:ss" of the current UTC time.
    static std::string GetTimeStamp();
    static std::string GetPathFormatted();
    static std::string GetFormattedTime();
    // "yyyy-MM-dd HH:mm:ss" of the time as it is, whatever its kind.
    static std::string GetFormattedTime(const engine::DateTime& time);
    // The current UTC ticks in decimal digits.
    static std::string GetRealTime();

    // Total hours, minutes and seconds as "HH:MM:SS" ("123:45:06" past 99 hours), built in the shared
    // FastString. A negative duration or one of 1000 hours or more is the argument error.
    static std::string GetFormattedTime(TimeSpan ts);
    // The minutes and seconds components, "MM:SS" (hours are not shown).
    static std::string GetTimeInMinSec(TimeSpan ts);

    // (timeElapsed / processedCount) * (maxCount - processedCount); 0 when nothing was processed.
    static int64_t CalculateRemainingTime(int64_t timeElapsed, int processedCount, int maxCount);

    // Milliseconds since 1970-01-01 (the kind is not looked at). Ticks outside 0001 to 9999 are the argument
    // error, as is an epoch time whose date falls outside them.
    static int64_t ToEpochTime(const engine::DateTime& dateTime);
    static int64_t ToEpochTime(int64_t ticks);
    static engine::DateTime EpochToTime(int64_t time);
};

}  // namespace zorv
