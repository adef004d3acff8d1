/*
 * Converts between ticks and calendar parts, and supplies the current time. Calendar conversions
 * go through day counts in DaysFromCivil and CivilFromDays. The time comes from the machine's
 * clock until WallClock pins it; from then on it is a base moment plus the runtime's real time
 * passed since. The pin and the local offset live in one static ClockState, shared by all
 * runtimes.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/loop/Runtime.h"

namespace engine {
namespace {
struct ClockState {
    bool pinned = false;
    int64_t baseTicks = 0;
    // The real-clock reading at which baseTicks was the time.
    double baseReal = 0;
    bool offsetSet = false;
    int offsetMinutes = 0;
};
ClockState& S() {
    static ClockState s;
    return s;
}
double RealNow() {
    Runtime* rt = Runtime::currentOrNull();
    // Without a runtime the reading stays 0, so a pinned clock stands still.
    return rt ? rt->clocks().realTime : 0.0;
}
int SystemOffsetMinutes() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}
// The limits are compared before the cast, because converting an out-of-range value to int64_t is
// undefined.
int64_t Clamp(long double t) {
    if (t < 0) return 0;
    if (t > static_cast<long double>(DateTime::MaxTicks)) return DateTime::MaxTicks;
    return static_cast<int64_t>(t);
}
// Days since 0001-01-01 for a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last:
    // 2024-02-10 is worked out in year 2023.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of a year that starts on March 1. April 1 gives (153 * 1 + 2) / 5 + 0 = 31, the length
    // of March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // day 0 = 0000-03-01 shifted to 0001-01-01
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out leap days before dividing. Day 1460 is a February 29: (1460 - 1) / 365 = 3 keeps
    // it in year 3, where a plain division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
const int64_t kDay1 = DaysFromCivil(1, 1, 1);
}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    static const int dim[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int maxDay = dim[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > maxDay) return std::nullopt;
    int64_t days = DaysFromCivil(year, month, day) - kDay1;
    int64_t t = days * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
    return DateTime{t, kind};
}

DateTime DateTime::UtcNow() {
    ClockState& s = S();
    // Pinned at reading 10.0 and asked at 12.5, this adds 2.5 s, or 25,000,000 ticks.
    if (s.pinned) return {Clamp(static_cast<long double>(s.baseTicks) + (RealNow() - s.baseReal) * TicksPerSecond), DateTimeKind::Utc};
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t t = UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return {t, DateTimeKind::Utc};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay + kDay1, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay + kDay1, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay + kDay1, y, m, d);
    return d;
}

DateTime DateTime::AddSeconds(double s) const {
    // Minus infinity and NaN both end at 0, since neither is greater than 0.
    if (!std::isfinite(s)) return {s > 0 ? MaxTicks : 0, kind};
    return {Clamp(static_cast<long double>(ticks) + static_cast<long double>(s) * TicksPerSecond), kind};
}

DateTime DateTime::ToUniversalTime() const {
    // Everything not marked Utc is taken as local time, Unspecified included; ToLocalTime in turn
    // takes everything not marked Local as UTC.
    if (kind == DateTimeKind::Utc) return *this;
    DateTime u = AddSeconds(-60.0 * WallClock::LocalOffsetMinutes());
    u.kind = DateTimeKind::Utc;
    return u;
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    DateTime l = AddSeconds(60.0 * WallClock::LocalOffsetMinutes());
    l.kind = DateTimeKind::Local;
    return l;
}

int DateTime::DaysBetween(const DateTime& a, const DateTime& b) {
    // Each side is cut to its day first, so 23:59 to 00:01 the next day counts as 1. The result is
    // negative when b is earlier.
    return static_cast<int>(b.ticks / TicksPerDay - a.ticks / TicksPerDay);
}

std::string DateTime::ToString(std::string_view format) const {
    char buf[32];
    if (format == "yyyy-MM-dd") std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(), Month(), Day());
    else if (format == "yyyyMMdd_HHmmss")
        std::snprintf(buf, sizeof buf, "%04d%02d%02d_%02d%02d%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::ParseDate(std::string_view t, DateTimeKind kind) {
    // The exact length is checked first, so num can index the text without bounds checks.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto num = [&](size_t from, size_t len, int& out) {
        out = 0;
        for (size_t i = from; i < from + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, m, d;
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
    return FromParts(y, m, d, 0, 0, 0, kind);
}

void WallClock::SetUtcNow(const DateTime& utc) {
    ClockState& s = S();
    s.pinned = true;
    s.baseTicks = utc.ticks;
    s.baseReal = RealNow();
}

void WallClock::Jump(double seconds) {
    ClockState& s = S();
    // A jump needs a base to move, so a clock still following the system is pinned at its present
    // time first.
    if (!s.pinned) SetUtcNow(DateTime::UtcNow());
    s.baseTicks = Clamp(static_cast<long double>(s.baseTicks) + seconds * DateTime::TicksPerSecond);
}

void WallClock::SetLocalOffsetMinutes(int minutes) {
    S().offsetSet = true;
    S().offsetMinutes = minutes;
}

int WallClock::LocalOffsetMinutes() { return S().offsetSet ? S().offsetMinutes : SystemOffsetMinutes(); }

// Drops the local offset along with the pin.
void WallClock::UseSystemClock() { S() = ClockState{}; }

}  // namespace engine
