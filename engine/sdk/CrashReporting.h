#pragma once
// Crash reporting: the dependency check, custom keys and recorded exceptions, and the recording stand-in.
// The dependency check answers through the main loop with the status the settings give ("crash").
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Runtime.h"

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther
};
// "Available", "UnavailableMissing", ...: the form the game logs.
std::string DependencyStatusName(DependencyStatus s);

struct RecordedException {
    std::string message;
    std::string type;
};

class ICrashReporting {
public:
    virtual ~ICrashReporting() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void CreateDefaultApp() = 0;
    virtual void SetReportUncaughtExceptionsAsFatal(bool on) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void RecordException(const std::string& message, const std::string& type) = 0;
    virtual void LogMessage(const std::string& message) = 0;
};

class CrashStandIn : public ICrashReporting, public RuntimeSystem {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void CreateDefaultApp() override;
    void SetReportUncaughtExceptionsAsFatal(bool on) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void RecordException(const std::string& message, const std::string& type) override;
    void LogMessage(const std::string& message) override;

    std::vector<std::string> calls;
    std::map<std::string, std::string> customKeys;                    // latest value per key
    std::vector<std::pair<std::string, std::string>> keyWrites;       // every write, in order
    std::vector<RecordedException> exceptions;
    std::vector<std::string> messages;
    bool appCreated = false;
    bool uncaughtAsFatal = false;
};

ICrashReporting& CrashReporting();
CrashStandIn& CrashReportingFake();
void InstallCrashReporting(ICrashReporting* crash);

}  // namespace engine
