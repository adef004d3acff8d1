#pragma once
// Calendar dates as 64-bit ticks (100 ns since 0001-01-01 00:00, proleptic Gregorian), and the wall clocks.
// Tests set the wall clock; it then runs on with the runtime's real clock, and can be made to jump.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime MinValue() { return {0, DateTimeKind::Unspecified}; }
    static DateTime MaxValue() { return {MaxTicks, DateTimeKind::Unspecified}; }
    static bool IsValidTicks(int64_t t) { return t >= 0 && t <= MaxTicks; }
    // None when the parts do not make a real date.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime UtcNow();
    static DateTime Now();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks / (TicksPerSecond * 3600)) % 24); }
    int Minute() const { return static_cast<int>((ticks / (TicksPerSecond * 60)) % 60); }
    int Second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    DateTime Date() const { return {ticks - ticks % TicksPerDay, kind}; }
    // Clamped to the representable range instead of overflowing.
    DateTime AddSeconds(double s) const;
    DateTime AddDays(double d) const { return AddSeconds(d * 86'400.0); }
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
    }
    // Whole days from a to b (the dates' difference, ignoring the time of day).
    static int DaysBetween(const DateTime& a, const DateTime& b);

    // "yyyy-MM-dd", "yyyyMMdd_HHmmss", "yyyy-MM-dd HH:mm:ss"; invariant digits.
    std::string ToString(std::string_view format = "yyyy-MM-dd HH:mm:ss") const;
    // Strict "yyyy-MM-dd"; none when unreadable.
    static std::optional<DateTime> ParseDate(std::string_view text, DateTimeKind kind = DateTimeKind::Utc);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
};

class WallClock {
public:
    // Pins "now" to this UTC moment at the current real-clock reading; it runs on from there.
    static void SetUtcNow(const DateTime& utc);
    static void Jump(double seconds);  // a clock change by the user or the network
    static void SetLocalOffsetMinutes(int minutes);
    static int LocalOffsetMinutes();
    static void UseSystemClock();  // back to the machine's clock and time zone
};

}  // namespace engine
