// Analytics start-up: once per run, failures logged and swallowed, and ad impressions forwarded as revenue
// events.
#include <string>
#include <vector>

#include "packages/ads/AdMediationService.h"
#include "Scripts/services/AnalyticsService.h"
#include "Scripts/services/StartupServicesModule.h"
#include "TestSupport.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/core/Application.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"

using namespace engine;

namespace {

// Checks that analytics starts at most once in a run, that a failing start or send is logged and
// not thrown, and that ad impressions become "ad_revenue" events. SetUp boots a runtime on freshly
// reset fakes; the tests then raise impressions through the mediation fake's impressionDataReady
// and read the result from the analytics fake's event list. Initialize has to run before an
// impression is raised, because it is what subscribes the handler. Fakes and settings are shared
// by the whole process, so they are reset before and after each test.
class AnalyticsServiceTest : public testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        ResetServicesForTests();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterStartupServices);
        rt->Boot(0);
    }
    // The runtime is destroyed before the services are reset, so its own teardown still runs
    // against the state the test left.
    void TearDown() override {
        rt.reset();
        ResetServicesForTests();
    }
    AnalyticsSettings& S() { return MutableServiceSettings().analytics; }
    std::unique_ptr<Runtime> rt;
};

// Network "netA" and placement "p1" are fixed here, and the event checks compare against them.
// Revenue is optional: std::nullopt means no value was reported, which is not the same as 0.0.
ImpressionData Impression(const std::string& format, std::optional<double> revenue, const std::string& unitName = "Main",
                          const std::string& unitId = "id-1") {
    return ImpressionData{"netA", format, "p1", revenue, "exact", "cpm", unitName, unitId};
}

}  // namespace

TEST_F(AnalyticsServiceTest, InitializesOncePerRun) {
    EXPECT_FALSE(AnalyticsService::isInitialized());
    AnalyticsService::Initialize();
    AnalyticsService::Initialize();
    EXPECT_TRUE(AnalyticsService::isInitialized());
    EXPECT_EQ(AnalyticsFake().initializeCalls, 1);
    EXPECT_TRUE(AnalyticsFake().initialized);
    // A second handler would turn each impression into two revenue events, so the repeated
    // Initialize must not subscribe again.
    EXPECT_EQ(AdMediationFake().impressionDataReady.size(), 1u) << "subscribed once";

    // A new run starts over.
    rt = test::MakeRuntime(test::FixtureContent(), RegisterStartupServices);
    // No ResetServicesForTests runs between the two runtimes, so the flag has to fall with the new
    // run itself.
    EXPECT_FALSE(AnalyticsService::isInitialized());
}

TEST_F(AnalyticsServiceTest, AFailedStartIsLoggedSwallowedAndNotRetried) {
    S().initFails = true;
    LogCapture log;
    EXPECT_NO_THROW(AnalyticsService::Initialize());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Exception);
    EXPECT_TRUE(log.contains("analytics: initialisation failed"));
    // The cause of the failure is removed before the second call. A call count still at 1 then
    // shows that the attempt is remembered, not just a success.
    S().initFails = false;
    AnalyticsService::Initialize();
    EXPECT_EQ(AnalyticsFake().initializeCalls, 1);
    EXPECT_TRUE(AdMediationFake().impressionDataReady.empty()) << "the failed start never subscribed";
}

TEST_F(AnalyticsServiceTest, ImpressionsBecomeAdRevenueEvents) {
    AnalyticsService::Initialize();
    struct Case {
        const char* name;
        ImpressionData data;
        bool sent;
        const char* adType;
        const char* adUnit;
    };
    const Case cases[] = {
        {"rewarded", Impression("REWARDED", 0.02), true, "1", "Main"},
        {"rewarded, any case", Impression("rewarded_video", 0.02), true, "1", "Main"},
        {"banner", Impression("Banner", 0.001), true, "2", "Main"},
        {"interstitial", Impression("INTERSTITIAL", 0.5), true, "0", "Main"},
        {"no format", Impression("", 0.5), true, "0", "Main"},
        {"unit id when the name is absent", Impression("REWARDED", 0.1, "", "id-9"), true, "1", "id-9"},
        {"no unit at all", Impression("REWARDED", 0.1, "", ""), true, "1", ""},
        {"zero revenue is a value", Impression("BANNER", 0.0), true, "2", "Main"},
        {"no revenue", Impression("REWARDED", std::nullopt), false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps adding to its list, so without this the size check would also count the
        // events of earlier cases.
        AnalyticsFake().events.clear();
        // Raising the fake's event goes through the subscription made in Initialize, so each case
        // covers the wiring as well as the mapping.
        AdMediationFake().impressionDataReady.Raise(c.data);
        // This has to be an ASSERT, because events[0] is read below.
        ASSERT_EQ(AnalyticsFake().events.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        const AnalyticsEvent& e = AnalyticsFake().events[0];
        EXPECT_EQ(e.name, "ad_revenue");
        EXPECT_EQ(e.param("adType"), c.adType);
        EXPECT_EQ(e.param("adNetwork"), "netA");
        EXPECT_EQ(e.param("adUnit"), c.adUnit);
        EXPECT_EQ(e.param("placement"), "p1");
    }
    AnalyticsFake().events.clear();
    // The handler is called directly here, as Raise passes a real record; a null one must send
    // nothing.
    AnalyticsService::OnImpressionDataReady(nullptr);
    EXPECT_TRUE(AnalyticsFake().events.empty());
}

// The format is searched for a piece of text without regard to case. "banner reward" holds both
// words and gives 1, so the rewarded check wins over the banner one, while "Rewar" is too short to
// match and falls to 0.
TEST_F(AnalyticsServiceTest, AdTypeByFormatText) {
    struct Case {
        const char* format;
        int type;
    };
    const Case cases[] = {{"", 0},          {"REWARDED", 1},        {"Rewarded", 1}, {"reWARDed_inter", 1},
                          {"BANNER", 2},    {"banner_320x50", 2},   {"INTERSTITIAL", 0},
                          {"MREC", 0},      {"banner reward", 1},   {"Rewar", 0}};
    for (const Case& c : cases) EXPECT_EQ(AnalyticsService::MapAdType(c.format), c.type) << c.format;
}

TEST_F(AnalyticsServiceTest, AFailedSendIsSwallowedAndTheAdLogStillRuns) {
    AnalyticsService::Initialize();
    zorv::AdMediationService* ads = zorv::AdMediationService::Instance();
    ads->AppKey.AndroidAppKey = "k";
    ads->StartInitialization();  // subscribes the service's impression log after analytics
    // Failure is switched on only now, when both subscribers are in place, with analytics first in
    // line. An exception leaving its handler would keep the second one from running.
    S().sendFails = true;
    LogCapture log;
    EXPECT_NO_THROW(AdMediationFake().impressionDataReady.Raise(Impression("REWARDED", 0.3)));
    EXPECT_EQ(log.count("ad_revenue"), 1u);
    bool exceptionLine = false;
    // The flag gathers over all lines, since the ad log writes to the same capture and the
    // exception line may stand anywhere in it.
    for (auto& l : log.lines()) exceptionLine |= l.level == LogLevel::Exception;
    EXPECT_TRUE(exceptionLine);
    EXPECT_TRUE(log.contains("Impression: network=netA, format=REWARDED")) << "the next subscriber ran";
}
