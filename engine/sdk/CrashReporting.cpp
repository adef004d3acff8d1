/*
 * Records what the game reports to the crash SDK instead of sending it anywhere. Each call adds a
 * line to one shared log, calls, and the reporting calls also keep their data in fields of their
 * own, so order is read from the log and content from the fields. Only the dependency check
 * answers back, through services::Deliver and with the status from the settings. CrashReporting()
 * hands out this recorder until a replacement is installed.
 */
#include "engine/sdk/CrashReporting.h"

#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
// The replacement installed in this run, if any (see RunState).
struct InstalledCrashReporting {
    ICrashReporting* sdk = nullptr;
};
ICrashReporting*& Installed() { return RunState<InstalledCrashReporting>().sdk; }

// Any word not listed becomes Available. ParseServiceSettings refuses unknown words, so from a
// file only "available" gets that far.
DependencyStatus Parse(const std::string& s) {
    if (s == "unavailableDisabled") return DependencyStatus::UnavailableDisabled;
    if (s == "unavailableInvalid") return DependencyStatus::UnavailableInvalid;
    if (s == "unavailableMissing") return DependencyStatus::UnavailableMissing;
    if (s == "unavailablePermission") return DependencyStatus::UnavailablePermission;
    if (s == "unavailableUpdating") return DependencyStatus::UnavailableUpdating;
    if (s == "unavailableUpdaterequired") return DependencyStatus::UnavailableUpdaterequired;
    if (s == "unavailableOther") return DependencyStatus::UnavailableOther;
    return DependencyStatus::Available;
}
}  // namespace

std::string DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "UnavailableOther";
}

void CrashStandIn::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    const CrashSettings& s = CurrentServiceSettings().crash;
    calls.push_back(services::CallText("CheckAndFixDependencies"));
    // The status is fixed now and captured by value, so a settings change during the delay does
    // not alter the answer.
    DependencyStatus status = Parse(s.dependencies);
    services::Deliver(s.delay, [done, status] {
        if (done) done(status);
    });
}

void CrashStandIn::CreateDefaultApp() {
    calls.push_back(services::CallText("CreateDefaultApp"));
    appCreated = true;
}

void CrashStandIn::SetReportUncaughtExceptionsAsFatal(bool on) {
    calls.push_back(services::CallText("SetReportUncaughtExceptionsAsFatal", {on ? "true" : "false"}));
    uncaughtAsFatal = on;
}

// Two writes of one key, "level" as "1" and then "2", leave "2" in customKeys and both pairs in
// keyWrites.
void CrashStandIn::SetCustomKey(const std::string& key, const std::string& value) {
    calls.push_back(services::CallText("SetCustomKey", {key, value}));
    customKeys[key] = value;
    keyWrites.emplace_back(key, value);
}

void CrashStandIn::RecordException(const std::string& message, const std::string& type) {
    // The log line holds only the type; the message is kept in exceptions.
    calls.push_back(services::CallText("RecordException", {type}));
    exceptions.push_back({message, type});
}

void CrashStandIn::LogMessage(const std::string& message) {
    calls.push_back(services::CallText("LogMessage"));
    messages.push_back(message);
}

ICrashReporting& CrashReporting() { return Installed() ? *Installed() : CrashReportingFake(); }
CrashStandIn& CrashReportingFake() { return Runtime::current().system<CrashStandIn>(); }
void InstallCrashReporting(ICrashReporting* crash) { Installed() = crash; }

}  // namespace engine
