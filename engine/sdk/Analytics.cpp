/*
 * Records analytics calls in memory in place of a real service, and picks between that recorder
 * and an installed replacement. A call is written to `calls` before the checks that may throw, so
 * `calls` holds attempts, while `events` and `userAttributes` hold only what got through.
 * Initialize has to succeed once before events or attributes are accepted.
 */
#include "engine/sdk/Analytics.h"

#include <cstdio>
#include <stdexcept>

#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
// The replacement installed in this run, if any (see RunState).
struct InstalledAnalytics {
    IAnalytics* sdk = nullptr;
};
// Returns a reference to the slot so that InstallAnalytics can assign through it.
IAnalytics*& Installed() { return RunState<InstalledAnalytics>().sdk; }

std::string Number(double v) {
    char buf[64];
    // Fixed six decimals: 0.0125 becomes "0.012500".
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}
}  // namespace

std::string AnalyticsEvent::param(const std::string& key) const {
    // With duplicate keys the first one wins; a key stored with an empty value looks the same as
    // an absent one.
    for (auto& [k, v] : params)
        if (k == key) return v;
    return {};
}

void AnalyticsStandIn::Initialize() {
    calls.push_back(services::CallText("Initialize"));
    // Counted before the failure check, so failed attempts count too.
    ++initializeCalls;
    if (CurrentServiceSettings().analytics.initFails) throw std::runtime_error("analytics: initialisation failed");
    initialized = true;
}

void AnalyticsStandIn::send(AnalyticsEvent e) {
    if (!initialized) throw std::runtime_error("analytics: not initialised");
    if (CurrentServiceSettings().analytics.sendFails) throw std::runtime_error("analytics: event '" + e.name + "' not sent");
    events.push_back(std::move(e));
}

void AnalyticsStandIn::SetUserAttribute(const std::string& name, int value) {
    // Forwards to the text overload, so the call is logged once and 5 is stored as "5".
    SetUserAttribute(name, std::to_string(value));
}

void AnalyticsStandIn::SetUserAttribute(const std::string& name, const std::string& value) {
    calls.push_back(services::CallText("SetUserAttribute", {name, value}));
    if (!initialized) throw std::runtime_error("analytics: not initialised");
    if (CurrentServiceSettings().analytics.sendFails) throw std::runtime_error("analytics: attribute '" + name + "' not set");
    userAttributes[name] = value;
}

void AnalyticsStandIn::ProgressionEvent(ProgressionType type, const std::string& category, const std::string& name) {
    std::string t = std::to_string(static_cast<int>(type));
    calls.push_back(services::CallText("ProgressionEvent", {t, category, name}));
    send({"progression", {{"type", t}, {"category", category}, {"name", name}}});
}

void AnalyticsStandIn::AdRevenueEvent(int adType, const std::string& adNetwork, const std::string& adUnit,
                                      const std::string& placement, double revenue) {
    // Built once so that the log and the event carry the same text for the two converted numbers,
    // args[0] and args[4].
    std::vector<std::string> args{std::to_string(adType), adNetwork, adUnit, placement, Number(revenue)};
    calls.push_back(services::CallText("AdRevenueEvent", args));
    send({"ad_revenue",
          {{"adType", args[0]}, {"adNetwork", adNetwork}, {"adUnit", adUnit}, {"placement", placement}, {"revenue", args[4]}}});
}

void AnalyticsStandIn::CustomEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
    // Only the name is logged; the parameters are found in `events`.
    calls.push_back(services::CallText("CustomEvent", {name}));
    send({name, params});
}

IAnalytics& Analytics() { return Installed() ? *Installed() : AnalyticsFake(); }
AnalyticsStandIn& AnalyticsFake() { return Runtime::current().system<AnalyticsStandIn>(); }
void InstallAnalytics(IAnalytics* analytics) { Installed() = analytics; }

}  // namespace engine
