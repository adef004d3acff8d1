// The ad-mediation wrapper's start-up: consent, the start with its retry back-off on a failing stand-in,
// the placements a successful start loads, the settings asset as shipped, and the service's log lines.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "packages/ads/AdMediationService.h"
#include "Scripts/services/StartupServicesModule.h"
#include "TestSupport.h"
#include "engine/sdk/Ads.h"
#include "engine/core/Application.h"
#include "engine/content/Resources.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// The iOS unit gets a prefix of its own, so a service that picked the wrong platform's placement
// would show a different unit in the recorded calls.
zorv::AdPlacementConfig Entry(const std::string& id, zorv::AdFormatEnum format, const std::string& unit) {
    zorv::AdPlacementConfig c;
    c.InGamePlacementId = id;
    c.AdFormat = format;
    c.AndroidPlacement.UnitId = unit;
    c.AndroidPlacement.PlacementName = id + "_placement";
    c.IOSPlacement.UnitId = "ios-" + unit;
    return c;
}

// Gives each test a booted runtime and a service with one rewarded placement, and access to the
// fake SDK's settings and recorded calls. The tests drive time themselves, frame by frame.
class AdMediationServiceTest : public testing::Test {
protected:
    void SetUp() override {
        // Application and SDK state outlives a single test, so both are reset before the new
        // runtime is built on them.
        Application::ResetForTests();
        ResetServicesForTests();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterStartupServices);
        rt->Boot(0);
        svc = zorv::AdMediationService::Instance();  // the fixture content has none: an empty one
        svc->AppKey.AndroidAppKey = "test-app-key";
        // Set only so that a wrong choice of platform would be noticed in the Init call.
        svc->AppKey.IOSAppKey = "ios-key-never-used";
        svc->Placements = {Entry("rewarded", zorv::AdFormatEnum::RewardedVideo, "unit-r")};
    }
    void TearDown() override {
        // The runtime goes first, while the services it uses are still in place.
        rt.reset();
        ResetServicesForTests();
    }
    // Changing these settings decides how the fake SDK answers: whether starts fail, how many do,
    // and whether a load finds an ad.
    AdsSettings& S() { return MutableServiceSettings().ads; }
    AdMediationStandIn& Sdk() { return AdMediationFake(); }
    // Counts exact matches, arguments included, so a call with another user id or unit is not
    // counted.
    size_t CallCount(const std::string& call) {
        auto& c = Sdk().calls;
        return static_cast<size_t>(std::count(c.begin(), c.end(), call));
    }
    // Keeps the order in which the calls were made, which the tests compare as well.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& c : Sdk().calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // Owned by the fixture and released in TearDown.
    std::unique_ptr<Runtime> rt;
    // Not owned: the pointer comes from Instance() and is not deleted here.
    zorv::AdMediationService* svc = nullptr;
};

}  // namespace

TEST_F(AdMediationServiceTest, ConsentGoesToTheSdkPrivacySetting) {
    // No value at all, which is different from a refusal: nothing is sent until the game has an
    // answer.
    EXPECT_FALSE(Sdk().consent.has_value());
    svc->SetGdprConsent(false);
    EXPECT_EQ(Sdk().consent, std::optional<bool>(false));
    svc->SetGdprConsent(true);
    EXPECT_EQ(Sdk().consent, std::optional<bool>(true));
    EXPECT_EQ(Sdk().initCalls, 0) << "consent is independent of the start";
}

// Measures each wait from the failure to the next attempt, since the failure itself only arrives
// some time after the Init call. The delay doubles from 1 to 32 seconds; the next doubling would
// be 64 and is cut to 60, where it stays.
TEST_F(AdMediationServiceTest, FailedStartsRetryWithDoublingDelayUpTo60Seconds) {
    S().init = "failure";
    std::vector<double> failedAt, initAt;
    // Records when each failure arrives, through the same event the service listens to.
    Sdk().initFailed.Add([&](const AdError&) { failedAt.push_back(Time::timeAsDouble()); });
    LogCapture log;
    svc->StartInitialization("player-7");
    initAt.push_back(Time::timeAsDouble());
    int seen = Sdk().initCalls;
    // Runs until the tenth attempt. The frame limit ends the loop if retries stop coming; the nine
    // waits alone add up to 243 seconds.
    for (int i = 0; i < 300 * 64 && initAt.size() < 10; ++i) {
        rt->Frame(test::kFrame);
        // An attempt is noticed by the change of the counter, right after the frame in which it
        // was made, so the recorded time is that frame's.
        if (Sdk().initCalls != seen) {
            seen = Sdk().initCalls;
            initAt.push_back(Time::timeAsDouble());
        }
    }
    const double expected[] = {1, 2, 4, 8, 16, 32, 60, 60, 60};
    // Both sizes must hold before the loop below reads up to initAt[9] and failedAt[8].
    ASSERT_EQ(initAt.size(), 10u);
    ASSERT_GE(failedAt.size(), 9u);
    for (size_t k = 0; k < 9; ++k)
        EXPECT_DOUBLE_EQ(initAt[k + 1] - failedAt[k], expected[k]) << "wait before attempt " << k + 2;
    EXPECT_EQ(CallCount("Init(test-app-key, player-7)"), 10u) << "retries reuse the user id";
    EXPECT_FALSE(svc->IsMediationServiceInitialized());
    // Without a successful start the cache does not exist, as opposed to existing and being empty.
    EXPECT_FALSE(svc->rewardedVideoCache.has_value());
    EXPECT_TRUE(log.containsExact(LogLevel::Error,
                                  "[AdMediationService] Initialization failed with error: code 0: offline"));
    EXPECT_EQ(Sdk().initFailed.size(), 2u) << "the service's handler and the test's";
}

TEST_F(AdMediationServiceTest, RetryWaitStandsStillWhileTheGameIsPaused) {
    S().init = "failure";
    svc->StartInitialization();
    rt->Frame(test::kFrame);  // the failure arrives
    ASSERT_EQ(Sdk().initCalls, 1);
    Time::setTimeScale(0);
    // Ten seconds is far more than the first delay of one second, so a wait on unscaled time would
    // have retried by now.
    rt->RunSeconds(10, test::kFrame);
    EXPECT_EQ(Sdk().initCalls, 1) << "scaled time does not pass";
    Time::setTimeScale(1);
    // The one-second delay plus two frames of margin. It is also short enough that the following
    // retry, two seconds after the next failure, cannot fall into it.
    rt->RunSeconds(1.0 + 2 * test::kFrame, test::kFrame);
    EXPECT_EQ(Sdk().initCalls, 2);
}

// Three failures cost waits of 1, 2 and 4 seconds; the extra second leaves time for the fourth
// attempt to succeed and for the loads to be answered.
TEST_F(AdMediationServiceTest, SuccessAfterFailuresLoadsThePlacementsAndResetsTheDelay) {
    S().initFailures = 3;
    S().fill = true;
    LogCapture log;
    svc->StartInitialization();
    rt->RunSeconds(1 + 2 + 4 + 1, test::kFrame);
    ASSERT_EQ(Sdk().initCalls, 4);
    ASSERT_TRUE(svc->IsMediationServiceInitialized());
    // Back to the first delay, so a later series of failures would not begin with the long wait
    // reached here.
    EXPECT_EQ(svc->initRetryDelayMs(), zorv::AdMediationService::InitRetryInitialDelayMs);
    EXPECT_TRUE(log.containsExact(
        LogLevel::Info, "[AdMediationService] Initialization success: appKey=test..., userId="));
    EXPECT_FALSE(log.contains("test-app-key")) << "the app key is a secret";
    ASSERT_TRUE(svc->rewardedVideoCache.has_value());
    ASSERT_EQ(svc->rewardedVideoCache->count("rewarded"), 1u);
    auto ad = svc->rewardedVideoCache->at("rewarded");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->adUnitId(), "unit-r") << "the Android placement's unit";
    EXPECT_EQ(CallCount("Load(REWARDED, unit-r)"), 1u);
    EXPECT_TRUE(ad->IsReady()) << "the load answered with an ad";
    // These formats have no placement, yet their caches exist after a successful start, so a
    // lookup finds an empty map.
    EXPECT_TRUE(svc->interstitialCache.has_value() && svc->interstitialCache->empty());
    EXPECT_TRUE(svc->bannerCache.has_value() && svc->bannerCache->empty());

    // Nothing retries once the service is up.
    rt->RunSeconds(120, test::kFrame);
    EXPECT_EQ(Sdk().initCalls, 4);
}

// Seven entries give four ads: None, the unknown format 9 and the repeated rewarded id are left
// out. Ids have to be unique only within one format, because each format has its own cache.
TEST_F(AdMediationServiceTest, EveryConfiguredFormatIsBuiltAndLoaded) {
    svc->Placements = {
        Entry("rewarded", zorv::AdFormatEnum::RewardedVideo, "unit-r"),
        Entry("menu_banner", zorv::AdFormatEnum::Banner, "unit-b"),
        Entry("level_end", zorv::AdFormatEnum::Interstitial, "unit-i"),
        Entry("nothing", zorv::AdFormatEnum::None, "unit-n"),
        Entry("garbled", static_cast<zorv::AdFormatEnum>(9), "unit-g"),
        Entry("rewarded", zorv::AdFormatEnum::RewardedVideo, "unit-r2"),  // a repeated id of the same format
        Entry("rewarded", zorv::AdFormatEnum::Banner, "unit-b2"),         // the same id in another format is fine
    };
    LogCapture log;
    svc->StartInitialization();
    rt->RunFrames(3, test::kFrame);
    ASSERT_TRUE(svc->IsMediationServiceInitialized()) << "a bad entry does not hold the service back";
    // Creation follows the order of the entries, and so do the loads below.
    EXPECT_EQ(CallsStartingWith("Create"),
              (std::vector<std::string>{"CreateRewardedAd(unit-r)",
                                        "CreateBannerAd(unit-b, displayOnLoad=false, respectSafeArea=true)",
                                        "CreateInterstitialAd(unit-i)",
                                        "CreateBannerAd(unit-b2, displayOnLoad=false, respectSafeArea=true)"}));
    EXPECT_EQ(CallsStartingWith("Load("),
              (std::vector<std::string>{"Load(REWARDED, unit-r)", "Load(BANNER, unit-b)",
                                        "Load(INTERSTITIAL, unit-i)", "Load(BANNER, unit-b2)"}));
    EXPECT_EQ(svc->rewardedVideoCache->at("rewarded")->adUnitId(), "unit-r") << "the first entry is kept";
    // The ids "menu_banner" and "rewarded"; the latter does not clash with the rewarded video of
    // the same id.
    EXPECT_EQ(svc->bannerCache->size(), 2u);
    EXPECT_EQ(svc->interstitialCache->size(), 1u);
    // The messages give the entry's index in the list, counted from 0, so it can be found in the
    // asset.
    EXPECT_TRUE(log.contains("'Placements[5].InGamePlacementId' repeats \"rewarded\""));
    EXPECT_TRUE(log.contains("'Placements[4].AdFormat' is 9"));
    EXPECT_FALSE(log.contains("Placements[3]")) << "None is skipped quietly";
}

TEST_F(AdMediationServiceTest, ALaterSuccessOnlyLogs) {
    svc->StartInitialization();
    rt->RunFrames(2, test::kFrame);
    ASSERT_TRUE(svc->IsMediationServiceInitialized());
    size_t ads = Sdk().ads.size();
    LogCapture log;
    // Raised directly, as if the SDK reported success a second time.
    Sdk().initSucceeded.Raise(AdMediationConfiguration{"test-app-key", "again"});
    EXPECT_TRUE(log.containsExact(LogLevel::Info,
                                  "[AdMediationService] Initialization success: appKey=test..., userId=again"));
    // Building again would replace ads that are already loaded.
    EXPECT_EQ(Sdk().ads.size(), ads) << "nothing is built twice";
}

TEST_F(AdMediationServiceTest, TheSuccessLineMasksTheAppKey) {
    svc->StartInitialization();
    rt->RunFrames(2, test::kFrame);
    // Four characters tell keys apart; a key that short is not shown at all.
    struct Case {
        const char* key;
        const char* shown;
    } cases[] = {{"85460dcd-live-key", "8546..."}, {"abcde", "abcd..."}, {"abcd", "..."}, {"k", "..."}, {"", ""}};
    // Keys longer than four characters show the first four and dots, so "abcde" becomes "abcd...".
    // Shorter ones show only the dots, and an empty key shows nothing, which makes a missing key
    // visible.
    for (const Case& c : cases) {
        LogCapture log;
        Sdk().initSucceeded.Raise(AdMediationConfiguration{c.key, "p1"});
        EXPECT_TRUE(log.containsExact(LogLevel::Info, std::string("[AdMediationService] Initialization success: appKey=") +
                                                          c.shown + ", userId=p1"))
            << c.key;
        // Only meaningful for longer keys: the empty string is found in every line, and a single
        // letter could match by chance.
        if (std::string(c.key).size() > 4) {
            EXPECT_FALSE(log.contains(c.key)) << c.key;
        }
    }
}

TEST_F(AdMediationServiceTest, CallbacksRegisterOnceAndIntegrationIsValidatedOnEveryAttempt) {
    svc->ValidateIntergration = true;
    S().initFailures = 1;
    svc->StartInitialization();
    // Long enough for the failure, the one-second wait and the second attempt.
    rt->RunSeconds(1.5, test::kFrame);
    // The whole call list, in order: debugging is switched on once, validation runs before each
    // Init, and the placement is created and loaded only after the successful one.
    EXPECT_EQ(Sdk().calls, (std::vector<std::string>{"SetAdaptersDebug(true)", "ValidateIntegration()",
                                                     "Init(test-app-key, )", "ValidateIntegration()",
                                                     "Init(test-app-key, )", "CreateRewardedAd(unit-r)",
                                                     "Load(REWARDED, unit-r)"}));
    // A second start by the caller must not add the handlers again, or each event would be handled
    // twice.
    svc->StartInitialization();
    EXPECT_EQ(Sdk().initSucceeded.size(), 1u);
    EXPECT_EQ(Sdk().initFailed.size(), 1u);
    EXPECT_EQ(Sdk().impressionDataReady.size(), 1u);
}

// A missing key cannot be cured by waiting, so it is thrown to the caller and not put into the
// retry loop.
TEST_F(AdMediationServiceTest, AnAssetWithoutAppKeyRaisesToTheCaller) {
    svc->AppKey = zorv::AppKeyConfig{};
    try {
        svc->StartInitialization();
        // Reached only if nothing was thrown. A try block is used because the message has to be
        // inspected: it must name both the field and the asset file.
        ADD_FAILURE() << "expected an error";
    } catch (const std::invalid_argument& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("'AppKey.AndroidAppKey'"), std::string::npos) << what;
        EXPECT_NE(what.find("AdMediationService.json"), std::string::npos) << what;
    }
    EXPECT_EQ(Sdk().initCalls, 0);
    EXPECT_EQ(Sdk().initFailed.size(), 1u) << "the callbacks were registered first";
    // Several times the first retry delay, to show that no attempt was scheduled.
    rt->RunSeconds(5, test::kFrame);
    EXPECT_FALSE(svc->IsMediationServiceInitialized());
}

TEST_F(AdMediationServiceTest, LogLinesCarryTheFrameCounterOnlyOnTheMainThread) {
    EXPECT_EQ(zorv::AdMediationService::mainThreadId(), services::CurrentThreadId()) << "captured by the start-up hook";
    // Moves the frame counter on before the line that prints it is checked.
    rt->RunFrames(3, test::kFrame);
    LogCapture log;
    zorv::AdMediationService::Log("on main");
    EXPECT_TRUE(log.containsExact(LogLevel::Info,
                                  "[AdMediationService] [" + std::to_string(Time::frameCount()) + "]: on main"));
    // Runs the log call away from the main thread. The line then has no frame counter, and the
    // colon follows the tag directly.
    services::Deliver(0, [] { zorv::AdMediationService::Log("on worker"); }, true);
    // Gives the delivery a frame to be carried out before the log is read.
    rt->Frame(test::kFrame);
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "[AdMediationService]: on worker"));
    EXPECT_EQ(zorv::AdMediationService::FormatMessage("x"), "[AdMediationService] x");

    // Forgets the captured thread id. Until it is captured again no thread counts as the main one,
    // so even this thread's line goes without the counter.
    zorv::AdMediationService::ResetStatics();
    log.clear();
    zorv::AdMediationService::Log("before capture");
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "[AdMediationService]: before capture"));
}

TEST_F(AdMediationServiceTest, ImpressionsAreLoggedWithSixDecimalsOrNull) {
    svc->StartInitialization();
    rt->Frame(test::kFrame);
    struct Case {
        // Empty when the network reports no revenue, which is logged as "null" and so stays
        // distinct from a revenue of 0.
        std::optional<double> revenue;
        const char* line;
    };
    const Case cases[] = {
        {0.0125, "Impression: network=netA, format=REWARDED, placement=p1, revenue=0.012500, precision=exact, "
                 "encryptedCPM=+/q=="},
        {std::nullopt, "Impression: network=netA, format=REWARDED, placement=p1, revenue=null, precision=exact, "
                       "encryptedCPM=+/q=="},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The last two fields, "unit" and "unit-id", are filled in but do not appear in the
        // expected line.
        ImpressionData d{"netA", "REWARDED", "p1", c.revenue, "exact", "+/q==", "unit", "unit-id"};
        Sdk().impressionDataReady.Raise(d);
        // Needed before lines()[0] is read, and it also shows that one impression gives one line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text,
                  "[AdMediationService] [" + std::to_string(Time::frameCount()) + "]: " + c.line);
    }
    LogCapture log;
    // A null impression is ignored without a line, so the handler has to test the pointer before
    // reading it.
    zorv::AdMediationService::Mediation_OnImpressionDataReady(nullptr);
    EXPECT_TRUE(log.lines().empty());
}

// Works on the content the game ships instead of the fixture's. It is not part of the fixture
// class, so it does the resetting at both ends itself.
TEST(AdMediationServiceAsset, ShippedAssetLoadsAndStartsItsRewardedPlacement) {
    Application::ResetForTests();
    ResetServicesForTests();
    auto rt = test::MakeRuntime(test::ShippedContent(), RegisterStartupServices);
    zorv::AdMediationService* svc = zorv::AdMediationService::Instance();
    ASSERT_NE(svc, nullptr);
    EXPECT_TRUE(zorv::AdMediationService::EngineObjectExists());
    // Loading the shipped content must not have reported a problem, for this asset or another.
    EXPECT_EQ(rt->contentErrors(), 0);
    EXPECT_EQ(svc->AppKey.Key(), "stand-in-app-key");
    ASSERT_EQ(svc->Placements.size(), 1u);
    const zorv::AdPlacementConfig& p = svc->Placements[0];
    EXPECT_EQ(p.InGamePlacementId, "rewarded");
    EXPECT_EQ(p.AdFormat, zorv::AdFormatEnum::RewardedVideo);
    // Placement() returns the entry for the running platform, which the comparison with the
    // Android placement below confirms.
    EXPECT_FALSE(p.Placement().UnitId.empty());
    EXPECT_EQ(p.Placement().ToString(), "Unit: " + p.AndroidPlacement.UnitId + ", Placement: " +
                                            p.AndroidPlacement.PlacementName);
    svc->SetGdprConsent(true);
    svc->StartInitialization();
    rt->RunFrames(3, test::kFrame);
    EXPECT_TRUE(svc->IsMediationServiceInitialized());
    EXPECT_EQ(svc->rewardedVideoCache->count("rewarded"), 1u);
    // The same order as in the fixture: the runtime ends before the services are reset.
    rt.reset();
    ResetServicesForTests();
}
