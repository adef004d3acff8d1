#pragma once
// Analytics: the calls the game's analytics glue makes, and the stand-in that records them.
// A failure ("analytics" in ServicesSettings.h) is thrown as std::runtime_error, as the SDK would raise it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/Runtime.h"

namespace engine {

enum class ProgressionType { Started = 0, Completed = 1, Failed = 2 };

struct AnalyticsEvent {
    std::string name;  // "progression", "ad_revenue" or a custom name
    std::vector<std::pair<std::string, std::string>> params;
    std::string param(const std::string& key) const;  // "" when absent
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void SetUserAttribute(const std::string& name, int value) = 0;
    virtual void SetUserAttribute(const std::string& name, const std::string& value) = 0;
    virtual void ProgressionEvent(ProgressionType type, const std::string& category, const std::string& name) = 0;
    // adType: 0 interstitial, 1 rewarded, 2 banner.
    virtual void AdRevenueEvent(int adType, const std::string& adNetwork, const std::string& adUnit,
                                const std::string& placement, double revenue) = 0;
    virtual void CustomEvent(const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& params = {}) = 0;
};

class AnalyticsStandIn : public IAnalytics, public RuntimeSystem {
public:
    void Initialize() override;
    void SetUserAttribute(const std::string& name, int value) override;
    void SetUserAttribute(const std::string& name, const std::string& value) override;
    void ProgressionEvent(ProgressionType type, const std::string& category, const std::string& name) override;
    void AdRevenueEvent(int adType, const std::string& adNetwork, const std::string& adUnit,
                        const std::string& placement, double revenue) override;
    void CustomEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) override;

    std::vector<std::string> calls;
    std::vector<AnalyticsEvent> events;  // sent ones only
    std::map<std::string, std::string> userAttributes;
    int initializeCalls = 0;
    bool initialized = false;

private:
    void send(AnalyticsEvent e);
};

IAnalytics& Analytics();
AnalyticsStandIn& AnalyticsFake();
void InstallAnalytics(IAnalytics* analytics);

}  // namespace engine
