/*
 * Collects facts about a build from the machine, the clock and the command line. The constructor
 * fills in machine and time, and ParseCommandLine adds the values passed by key, so a record made
 * without that second step has no release type or version. Dates are written by a small formatter
 * that follows the current culture's patterns.
 */
#include "packages/buildconfig/BuildInformationData.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

#include "packages/buildconfig/CommandLineArgParser.h"
#include "packages/core/Culture.h"

namespace zorv {

namespace {

// The system name and release with a blank between, such as "Linux 6.1.0", or plain "Unix" when
// the call fails.
std::string OsVersionText() {
    utsname u{};
    if (uname(&u) != 0) return "Unix";
    return std::string(u.sysname) + " " + u.release;
}

std::string HostName() {
    char buf[256] = {};
    // One byte is held back and the buffer starts zeroed, so a name cut to fit still ends in a
    // zero. Failure gives an empty name.
    if (gethostname(buf, sizeof buf - 1) != 0) return "";
    return buf;
}

// Day 0001-01-01 was a Monday.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Reads the pattern as runs of one repeated letter; the run length n picks the form. For 5 March,
// "d MMMM" gives "5 March" and "dd.MM" gives "05.03".
std::string Pattern(const engine::DateTime& t, const std::string& pattern) {
    std::string out;
    char buf[16];
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        auto num = [&](int v, int width) {
            std::snprintf(buf, sizeof buf, "%0*d", width, v);
            out += buf;
        };
        switch (c) {
            case 'd':
                // Whole days since 0001-01-01, modulo 7, index the table: day 0 is Monday, day 6
                // Sunday, day 7 Monday again.
                if (n >= 3) out += kDays[(t.ticks / engine::DateTime::TicksPerDay) % 7];
                else num(t.Day(), static_cast<int>(n));
                break;
            case 'M':
                if (n >= 3) out += kMonths[t.Month() - 1];
                else num(t.Month(), static_cast<int>(n));
                break;
            case 'y': num(t.Year(), n >= 4 ? 4 : 2); break;
            case 'H': num(t.Hour(), static_cast<int>(n)); break;
            // On the twelve-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': num(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, static_cast<int>(n)); break;
            case 'm': num(t.Minute(), static_cast<int>(n)); break;
            case 's': num(t.Second(), static_cast<int>(n)); break;
            case 't': out += t.Hour() < 12 ? "AM" : "PM"; break;
            // Anything else, such as blanks, commas and colons, is copied as it stands, with its
            // full run length.
            default: out.append(n, c);
        }
        i += n;
    }
    return out;
}

}  // namespace

std::string BuildInformationData::FormatBuildTime(const engine::DateTime& time) {
    const Culture& c = Culture::Current();
    return Pattern(time, c.longDatePattern) + " " + Pattern(time, c.longTimePattern);
}

BuildInformationData::BuildInformationData() {
    OSVersion = OsVersionText();
    MachineName = HostName();
    engine::DateTime now = engine::DateTime::UtcNow();
    // Shifts the ticks by 7200 seconds before both fields are set, so Tick and Time describe the
    // same shifted moment and Tick is not plain UTC.
    now.ticks += BUILD_TIME_OFFSET_HOURS * 3600 * engine::DateTime::TicksPerSecond;
    Tick = now.ticks;
    Time = FormatBuildTime(now);
}

// Overwrites all six fields: a key that is missing or has nothing after it clears its field.
// Append needs only the key to be present.
void BuildInformationData::ParseCommandLine() {
    ReleaseType = CommandLineArgParser::GetStringKey(KEY_RELEASETYPE, std::nullopt);
    Version = CommandLineArgParser::GetStringKey(KEY_VERSION, std::nullopt);
    OutputFile = CommandLineArgParser::GetStringKey(KEY_OUTPUT_FILE, std::nullopt);
    PipelineNumber = CommandLineArgParser::GetStringKey(KEY_PIPELINE_NUMER, std::nullopt);
    BuildPipeline = CommandLineArgParser::GetStringKey(KEY_BUILD_PIPELINE, std::nullopt);
    Append = CommandLineArgParser::HasKey(KEY_APPEND);
}

std::shared_ptr<BuildInformationData> BuildInformationData::CreateFromCommandLine() {
    auto data = std::make_shared<BuildInformationData>();
    data->ParseCommandLine();
    return data;
}

std::shared_ptr<BuildInformationData> BuildInformationData::GetCurrent() {
    // While Current is unset, each call builds a new record with its own time, so keep the result
    // if the values must agree.
    return Current ? Current : CreateFromCommandLine();
}

bool BuildInformationData::TryGetBuildPipeline(std::optional<std::string>& name) {
    // Reads the command line, not Current. The name is written even when the result is false: it
    // is then unset or empty.
    name = CommandLineArgParser::GetStringKey(KEY_BUILD_PIPELINE, std::nullopt);
    return name && !name->empty();
}

}  // namespace zorv
