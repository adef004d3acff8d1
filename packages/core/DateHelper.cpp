/*
 * Turns engine date-times, tick counts and durations into text or epoch milliseconds using plain
 * integer arithmetic. The date texts all go through Stamp, which differs between callers only in
 * its separators. Tick counts handed in by a caller pass CheckTicks before they are formatted or
 * converted, and a bad one throws std::invalid_argument.
 */
#include "packages/core/DateHelper.h"

#include <stdexcept>

#include "packages/core/CompositeFormat.h"

namespace zorv {

namespace {

// Milliseconds from 0001-01-01 to 1970-01-01: 719,162 days of 86,400,000 ms.
constexpr int64_t kEpochMilliseconds = 62'135'596'800'000;
constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerHour = engine::DateTime::TicksPerSecond * 3600;
constexpr int64_t kTicksPerMinute = engine::DateTime::TicksPerSecond * 60;

// Needs v in 0 to 99, as each digit is computed on its own: 7 gives "07", while 100 would put a
// non-digit character first.
void Two(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

// The date and time with `dateSep` inside the date, `middle` between date and time and `timeSep` inside the time.
std::string Stamp(const engine::DateTime& t, const char* dateSep, const char* middle, const char* timeSep) {
    std::string out = std::to_string(t.Year());
    while (out.size() < 4) out.insert(out.begin(), '0');
    out += dateSep;
    Two(out, t.Month());
    out += dateSep;
    Two(out, t.Day());
    out += middle;
    Two(out, t.Hour());
    out += timeSep;
    Two(out, t.Minute());
    out += timeSep;
    Two(out, t.Second());
    return out;
}

void CheckTicks(int64_t ticks) {
    if (!engine::DateTime::IsValidTicks(ticks))
        throw std::invalid_argument("The tick count " + std::to_string(ticks) + " is not a date of the years 0001 to 9999.");
}

}  // namespace

int64_t DateHelper::GetCurrentUTCTimeTicks() { return engine::DateTime::UtcNow().ticks; }

std::string DateHelper::GetTimeStamp() { return Stamp(engine::DateTime::UtcNow(), "", "", ""); }
std::string DateHelper::GetPathFormatted() { return Stamp(engine::DateTime::UtcNow(), "_", "_", "_"); }
std::string DateHelper::GetFormattedTime() { return GetFormattedTime(engine::DateTime::UtcNow()); }
std::string DateHelper::GetFormattedTime(const engine::DateTime& time) {
    CheckTicks(time.ticks);
    return Stamp(time, "-", " ", ":");
}
std::string DateHelper::GetRealTime() { return std::to_string(GetCurrentUTCTimeTicks()); }

std::string DateHelper::GetFormattedTime(TimeSpan ts) {
    const int64_t ticks = ts.count();
    if (ticks < 0) throw std::invalid_argument("GetFormattedTime takes a duration that is not negative.");
    // Both range checks run before the shared buffer is fetched, so a rejected duration leaves no
    // partial text in it. The limit of 1000 keeps the hundreds to a single digit.
    int64_t h = ticks / kTicksPerHour;  // days * 24 + hours
    if (h >= 1000) throw std::invalid_argument("GetFormattedTime shows fewer than 1000 hours.");
    const int minutes = static_cast<int>((ticks / kTicksPerMinute) % 60);
    const int seconds = static_cast<int>((ticks / engine::DateTime::TicksPerSecond) % 60);
    FastString& b = FastString::Get();
    // For 123 hours this appends '1' and leaves 23 for the two-digit step below; 99 hours or fewer
    // skip it and show two digits.
    if (h >= 100) {
        b.Append(static_cast<char>('0' + h / 100));
        h %= 100;
    }
    b.Append(static_cast<char>('0' + h / 10)).Append(static_cast<char>('0' + h % 10)).Append(':');
    b.Append(static_cast<char>('0' + minutes / 10)).Append(static_cast<char>('0' + minutes % 10)).Append(':');
    b.Append(static_cast<char>('0' + seconds / 10)).Append(static_cast<char>('0' + seconds % 10));
    return b.ToString();
}

// The remainders drop whole hours: 3723 seconds is 62 minutes, so the text is "02:03".
std::string DateHelper::GetTimeInMinSec(TimeSpan ts) {
    const int64_t ticks = ts.count();
    const int minutes = static_cast<int>((ticks / kTicksPerMinute) % 60);
    const int seconds = static_cast<int>((ticks / engine::DateTime::TicksPerSecond) % 60);
    return CompositeFormat::Format("{0:D2}:{1:D2}", {minutes, seconds});
}

// With 1000 elapsed and 4 of 10 items done, an item costs 250 and the 6 left give 1500. The
// division comes first and truncates, so a fraction of a unit per item is lost before the
// multiplication.
int64_t DateHelper::CalculateRemainingTime(int64_t timeElapsed, int processedCount, int maxCount) {
    if (processedCount == 0) return 0;
    // The one quotient that overflows is the most negative value over -1; it wraps like the rest.
    const int64_t perItem = processedCount == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(timeElapsed))
                                                 : timeElapsed / processedCount;
    // Widened before subtracting, so extreme counts cannot overflow an int. The product below is
    // taken unsigned because signed overflow is undefined, whereas unsigned arithmetic wraps.
    const int64_t left = static_cast<int64_t>(maxCount) - processedCount;
    return static_cast<int64_t>(static_cast<uint64_t>(perItem) * static_cast<uint64_t>(left));
}

int64_t DateHelper::ToEpochTime(const engine::DateTime& dateTime) { return ToEpochTime(dateTime.ticks); }

int64_t DateHelper::ToEpochTime(int64_t ticks) {
    CheckTicks(ticks);
    // Dividing before subtracting rounds towards the earlier millisecond on both sides of 1970:
    // one tick before the epoch gives -1, not 0.
    return ticks / kTicksPerMillisecond - kEpochMilliseconds;
}

engine::DateTime DateHelper::EpochToTime(int64_t time) {
    int64_t ticks = 0;
    // Both steps are checked for overflow, since a wrapped result could land inside the valid
    // range and pass CheckTicks as a wrong date. Negative times are fine and give dates before
    // 1970.
    if (__builtin_mul_overflow(time, kTicksPerMillisecond, &ticks) ||
        __builtin_add_overflow(ticks, engine::DateTime::UnixEpochTicks, &ticks))
        throw std::invalid_argument("The epoch time " + std::to_string(time) + " is not a date of the years 0001 to 9999.");
    CheckTicks(ticks);
    return {ticks, engine::DateTimeKind::Unspecified};
}

}  // namespace zorv
