// The outside-service stand-ins (answers as their settings say, calls recorded, callbacks through the main
// loop), the services settings file, the Android bridge, and the presentation stand-ins: particles,
// timelines, video, navigation and post-processing.
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/core/Application.h"
#include "engine/sdk/CloudSave.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/CrashReporting.h"
#include "engine/physics/NavAgent.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/PostProcess.h"
#include "engine/sdk/Purchasing.h"
#include "engine/sdk/Review.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/core/Time.h"
#include "engine/presentation/Timeline.h"
#include "engine/presentation/VideoPlayer.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

// Turns each message it receives into a line of text in got, so a test can check order, count and
// arguments with one vector comparison. Senders reach the handlers through the strings in
// Describe, not through the C++ names: the store button, the timeline signal and the native
// callback test all end up here, so changing a string breaks them even though the code still
// compiles.
class ServicesTestStoreReceiver : public Behaviour {
public:
    static constexpr const char* TypeName = "ServicesTestStoreReceiver";
    std::vector<std::string> got;
    static void Describe(TypeTable<ServicesTestStoreReceiver>& t) {
        t.Message("OnProductFetched", &ServicesTestStoreReceiver::OnProductFetched)
            .Message("OnPurchaseComplete", &ServicesTestStoreReceiver::OnPurchaseComplete)
            .Message("OnPurchaseFailed", &ServicesTestStoreReceiver::OnPurchaseFailed)
            .Message("Hit", &ServicesTestStoreReceiver::Hit);
    }
    // A null product or order is recorded as "none" instead of being dereferenced, so a missing
    // argument shows up as a readable mismatch in got.
    void OnProductFetched(StoreProduct* p) { got.push_back("fetched " + (p ? p->localizedPriceString : "none")); }
    void OnPurchaseComplete(StoreOrder* o) { got.push_back("complete " + (o ? o->productId : "none")); }
    void OnPurchaseFailed(std::string id) { got.push_back("failed " + id); }
    // The stamp is the game time when the message arrived. std::to_string prints six decimals, so
    // the timeline test compares only the start of this line.
    void Hit(int n) { got.push_back("hit " + std::to_string(n) + " at " + std::to_string(Time::time())); }
};

// MakeRuntime takes this as its registration step. The receiver type is added next to the
// services' own types so that content can name it, as the ServicesTest/Store template does.
void RegisterForTests(Runtime& rt) {
    RegisterServices(rt);
    TypeRegistry::Add<ServicesTestStoreReceiver>();
}

// Gives each test a newly built runtime over the fixture content and default settings. Settings
// and Application state live outside the runtime, so dropping the runtime does not restore them;
// that is what the two reset calls are for.
class Services : public testing::Test {
protected:
    // Both resets come before Fresh, so the first runtime of a test starts from defaults and not
    // from whatever an earlier test in the same process left behind.
    void SetUp() override {
        Application::ResetForTests();
        ResetServicesForTests();
        Fresh();
    }
    // The runtime goes first, so its objects are destroyed while the services state they worked
    // with is still in place; only then is that state cleared for the next test.
    void TearDown() override {
        rt.reset();
        ResetServicesForTests();
        Application::ResetForTests();
    }
    // The explicit reset matters: a plain assignment would build the new runtime while the old one
    // is still alive, because the right-hand side is evaluated first. Settings are left as they
    // are, so values written before this call apply to the new run.
    void Fresh() {
        rt.reset();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterForTests);
    }
    // Ends the run: settings made next are the device the next run (Fresh) starts on.
    void NextRun() {
        // Leaves rt null until Fresh is called, so Frames and Seconds must not be used in between.
        // Settings have to be written after this call, since it puts them back to their defaults;
        // the usual order in the table tests is NextRun, S() changes, Fresh.
        rt.reset();
        ResetServicesForTests();
    }
    void Frames(int n = 1) { rt->RunFrames(n, test::kFrame); }
    void Seconds(double s) { rt->RunSeconds(s, test::kFrame); }
    // Gives the settings in force, not a copy, so a change in the middle of a run counts for later
    // calls; the analytics and video tests rely on this. Tests that write the network field follow
    // it with ApplyServiceSettings to pass it on.
    ServiceSettings& S() { return MutableServiceSettings(); }
    std::unique_ptr<Runtime> rt;
};

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. Reusing a name within one process overwrites the earlier file, which the
// malformed settings cases do on purpose.
std::string TempFile(const std::string& name, const std::string& text) {
    // Per process: ctest runs tests in parallel processes.
    auto path = std::filesystem::path(testing::TempDir()) / (std::to_string(getpid()) + "_" + name);
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

// ---------------------------------------------------------------- settings file

TEST_F(Services, MalformedSettingsFileIsOneClearErrorAndChangesNothing) {
    struct Case {
        const char* text;
        const char* key;  // must appear in the error
    };
    // Each text breaks one rule: syntax, unknown key, wrong type, unknown word, out-of-range
    // number, missing field or wrong top-level type. The error must name the place as a dotted
    // path with zero-based indices. In the list "read", "sing" the first entry is valid, so the
    // error has to point at neverAnswers[1] and not at the list as a whole.
    const Case cases[] = {
        {R"({"ads": {"fill": true)", "broken JSON"},
        {R"({"ads": {"fil": true}})", "'ads.fil'"},
        {R"({"ads": {"fill": "yes"}})", "'ads.fill'"},
        {R"({"network": "5g"})", "'network'"},
        {R"({"cloud": {"signIn": "maybe"}})", "'cloud.signIn'"},
        {R"({"consent": {"delay": -1}})", "'consent.delay'"},
        {R"({"video": {"reachable": 5}})", "'video.reachable'"},
        {R"({"video": {"width": 0}})", "'video.width'"},
        {R"({"purchases": {"products": [{"price": "$1"}]}})", "'purchases.products[0].id'"},
        {R"({"cloud": {"neverAnswers": ["read", "sing"]}})", "'cloud.neverAnswers[1]'"},
        {R"({"ads": {"dropEvents": ["close"]}})", "'ads.dropEvents[0]'"},
        {R"([1, 2])", "expected an object"},
    };
    // The starting point differs from the defaults in both values checked below: by default there
    // is no network and no ad fill. A failed load that fell back to defaults, or applied part of a
    // bad file, would therefore be noticed.
    std::string good = TempFile("services_good.json", R"({"network": "wifi", "ads": {"fill": true}})");
    std::string error;
    ASSERT_TRUE(LoadServiceSettings(good, error)) << error;
    for (const Case& c : cases) {
        std::string path = TempFile("services_bad.json", c.text);
        // The string is shared by all cases, so it is emptied first; otherwise text left from the
        // previous failure could satisfy the searches below.
        error.clear();
        EXPECT_FALSE(LoadServiceSettings(path, error)) << c.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        EXPECT_TRUE(CurrentServiceSettings().ads.fill) << "the settings in force stay as they were";
        EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalArea);
    }
    // A file that cannot be opened is reported the same way as a malformed one: false, with the
    // path in the message.
    EXPECT_FALSE(LoadServiceSettings("/nonexistent/services.json", error));
    EXPECT_NE(error.find("/nonexistent/services.json"), std::string::npos);
}

TEST_F(Services, SettingsFileSetsEveryStandInAndTheNetwork) {
    // Every section differs from its defaults in at least one value, while some keys, such as the
    // ad load error code, are left out so that the last check can see their default survive.
    std::string path = TempFile("services_ok.json", R"({
        "network": "carrier",
        "ads": {"fill": true, "revenue": null, "cappedPlacements": ["daily"]},
        "consent": {"status": "required", "choice": "decline"},
        "crash": {"dependencies": "unavailableMissing"},
        "purchases": {"available": true, "products": [{"id": "gems_100", "price": "1.234 Ft", "priceDecimal": "1234"}]},
        "review": {"request": "success"},
        "cloud": {"signIn": "success", "games": [{"name": "playerdata", "text": "{}"}]},
        "video": {"reachable": "*", "errorAfter": 2.5}})");
    std::string error;
    ASSERT_TRUE(LoadServiceSettings(path, error)) << error;
    const ServiceSettings& s = CurrentServiceSettings();
    // No ApplyServiceSettings call is needed here: loading a file also hands the network state to
    // Application.
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaCarrier);
    EXPECT_TRUE(s.ads.fill);
    // A JSON null gives an empty optional, which is different from a revenue of 0: the amount is
    // unknown, not zero.
    EXPECT_FALSE(s.ads.revenue.value.has_value());
    EXPECT_EQ(s.ads.cappedPlacements, (std::vector<std::string>{"daily"}));
    EXPECT_EQ(s.consent.status, "required");
    // The display price is kept exactly as written. In "1.234 Ft" the dot separates thousands, so
    // the number cannot be read from this text, and priceDecimal carries it separately as "1234".
    EXPECT_EQ(s.purchases.products.at(0).price, "1.234 Ft");
    EXPECT_EQ(s.cloud.games.at(0).name, "playerdata");
    EXPECT_EQ(s.video.reachable, (std::vector<std::string>{"*"}));
    EXPECT_DOUBLE_EQ(*s.video.errorAfter.value, 2.5);
    EXPECT_EQ(s.ads.loadErrorCode, 509) << "keys left out keep their defaults";
}

// ---------------------------------------------------------------- an offline, signed-out device

TEST_F(Services, WithoutSettingsEveryStandInAnswersAsAnOfflineSignedOutDevice) {
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Consent().consentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(Consent().CanRequestAds());

    // Every callback below appends to this one vector by reference, so the comparison after the
    // frame checks the order of the answers as well as their text. They come back in the order the
    // calls were made.
    std::vector<std::string> answers;
    CloudSave().Authenticate([&](bool ok, const std::string& err) { answers.push_back(std::string(ok ? "in " : "out ") + err); });
    Purchasing().Purchase("gems_100", [&](StoreOrder*) { answers.push_back("bought"); },
                          [&](const std::string& id, PurchaseFailureReason r) {
                              answers.push_back("no " + id + " " + PurchaseFailureReasonName(r));
                          });
    Purchasing().FetchProduct("gems_100", [&](StoreProduct*) { answers.push_back("fetched"); },
                              [&](const std::string& reason) { answers.push_back("not fetched " + reason); });
    Review().RequestReviewFlow([&](const ReviewRequestResult& r) { answers.push_back("review " + r.error); });
    EXPECT_TRUE(answers.empty()) << "callbacks never run inside the call";
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"out not signed in: no network", "no gems_100 PurchasingUnavailable",
                                                 "not fetched PurchasingUnavailable", "review no network"}));
    EXPECT_FALSE(CloudSave().isAuthenticated());
    EXPECT_FALSE(Purchasing().available());

    auto& ads = AdMediationFake();
    // Init needs a frame to finish before the ad is loaded. Without it the load would fail with
    // 508, the code for loading before initialisation, instead of the 509 that means no fill.
    ads.Init("key", "");
    Frames(1);
    auto ad = AdMediation().CreateRewardedAd("unit-1");
    std::vector<int> codes;
    ad->loadFailed.Add([&](const AdError& e) { codes.push_back(e.code); });
    ad->Load();
    Frames(1);
    EXPECT_EQ(codes, (std::vector<int>{509})) << "no ad filled";
    EXPECT_FALSE(ad->IsReady());
}

// ---------------------------------------------------------------- ad mediation

TEST_F(Services, AdInitEndsInOneSuccessOrFailurePerCall) {
    struct Case {
        const char* init;
        int failures;
        const char* appKey;
        const char* expected;  // one letter per Init call: S success, F failure
    };
    // initFailures makes that many Init calls fail before the init setting takes over, so 2 gives
    // "FFS" over three calls. An empty app key fails every time even when the setting says
    // success, and "never" produces no letter at all.
    const Case cases[] = {
        {"success", 0, "key", "SSS"}, {"failure", 0, "key", "FFF"}, {"success", 2, "key", "FFS"},
        {"never", 0, "key", ""},      {"success", 0, "", "FFF"},
    };
    for (const Case& c : cases) {
        NextRun();
        S().ads.init = c.init;
        S().ads.initFailures = c.failures;
        S().ads.initDelay = 0.5f;
        Fresh();
        std::string got;
        AdMediation().initSucceeded.Add([&](const AdMediationConfiguration& cfg) {
            // Runs only on success, so the app key is compared only in cases where an S is
            // expected.
            EXPECT_EQ(cfg.appKey, c.appKey);
            got += 'S';
        });
        AdMediation().initFailed.Add([&](const AdError&) { got += 'F'; });
        for (int i = 0; i < 3; ++i) {
            AdMediation().Init(c.appKey, "player-7");
            // Each call is checked halfway through its half-second delay, when only the earlier
            // calls may have answered. For "SSS" the expected sizes are 0, 1 and 2 as i grows; for
            // "never" the minimum keeps them at 0. The second quarter second then lets the current
            // call finish before the next begins.
            Seconds(0.25);
            EXPECT_EQ(got.size(), std::min(static_cast<size_t>(i), std::string(c.expected).size()))
                << "not before the delay";
            Seconds(0.25);
        }
        // Extra time so that a second answer to the same call, or a late one in the "never" case,
        // would still be caught.
        Seconds(5);
        EXPECT_EQ(got, c.expected) << c.init << " failures=" << c.failures;
        EXPECT_EQ(AdMediationFake().initCalls, 3);
        EXPECT_EQ(AdMediationFake().calls.front(), std::string("Init(") + c.appKey + ", player-7)");
    }
}

TEST_F(Services, RewardedShowDeliversTheChosenEventSequence) {
    struct Case {
        const char* show;
        bool rewardAfterClose;
        std::vector<std::string> drop;
        std::vector<std::string> expected;
        int impressions;
    };
    // The drop list removes events from delivery without changing what happened: with "displayed"
    // and "rewarded" dropped, the ad still closes and still counts as one impression. "stuck" also
    // counts one, because the ad did appear and just never closed. Only a failed display counts
    // none.
    const Case cases[] = {
        {"reward", false, {}, {"displayed", "rewarded 1", "closed"}, 1},
        {"reward", true, {}, {"displayed", "closed", "rewarded 1"}, 1},
        {"noReward", false, {}, {"displayed", "closed"}, 1},
        {"displayFail", false, {}, {"displayFailed Display failed"}, 0},
        {"stuck", false, {}, {"displayed"}, 1},
        {"reward", false, {"closed"}, {"displayed", "rewarded 1"}, 1},
        {"reward", false, {"displayed", "rewarded"}, {"closed"}, 1},
    };
    for (const Case& c : cases) {
        NextRun();
        S().ads.fill = true;
        S().ads.show = c.show;
        S().ads.rewardAfterClose = c.rewardAfterClose;
        S().ads.dropEvents = c.drop;
        Fresh();
        AdMediation().Init("key", "");
        Frames(1);
        auto ad = AdMediation().CreateRewardedAd("unit-r");
        std::vector<std::string> got;
        ad->loaded.Add([&](const AdInfo& i) { got.push_back("loaded " + i.adNetwork); });
        ad->displayed.Add([&](const AdInfo&) { got.push_back("displayed"); });
        ad->displayFailed.Add([&](const AdInfo&, const AdError& e) { got.push_back("displayFailed " + e.message); });
        ad->rewarded.Add([&](const AdInfo&, const AdReward& r) { got.push_back("rewarded " + std::to_string(r.amount)); });
        ad->closed.Add([&](const AdInfo&) { got.push_back("closed"); });
        ad->Load();
        Frames(1);
        // Stops here if the load did not work, since nothing after it would mean anything. The
        // list is then cleared so that got holds show events only.
        ASSERT_EQ(got, (std::vector<std::string>{"loaded standin"})) << c.show;
        ASSERT_TRUE(ad->IsReady());
        got.clear();
        ad->Show("rewarded");
        // Show has two effects at different times: readiness is lost inside the call, while the
        // events wait for the loop. Code that shows an ad has to load again before the next show.
        EXPECT_TRUE(got.empty());
        EXPECT_FALSE(ad->IsReady()) << "used up when shown";
        // Leaves room for the longest sequence, including a reward that follows the close.
        Frames(3);
        EXPECT_EQ(got, c.expected) << c.show;
        EXPECT_EQ(AdMediationFake().impressions, c.impressions) << c.show;
    }
}

TEST_F(Services, AdsRecordCallsAndRefuseWhatTheSdkWould) {
    // Written straight into the running settings, with no NextRun or Fresh, because this test
    // needs just one run and one call log from start to finish.
    S().ads.fill = true;
    S().ads.cappedPlacements = {"daily"};
    S().ads.revenue.value = 0.5;
    auto& fake = AdMediationFake();
    AdMediation().SetConsent(true);
    EXPECT_EQ(fake.consent, std::optional<bool>(true));

    // The ad object may be created before Init; it is the load that is refused. The error carries
    // the ad unit, so a listener can tell which ad it belongs to.
    auto early = AdMediation().CreateRewardedAd("unit-e");
    std::vector<std::string> got;
    early->loadFailed.Add([&](const AdError& e) { got.push_back(std::to_string(e.code) + " " + e.adUnitId); });
    early->Load();
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"508 unit-e"})) << "a load before init fails";

    AdMediation().Init("key", "");
    Frames(1);
    std::vector<ImpressionData> impressions;
    AdMediation().impressionDataReady.Add([&](const ImpressionData& d) { impressions.push_back(d); });

    auto ad = AdMediation().CreateRewardedAd("unit-r");
    got.clear();
    ad->displayFailed.Add([&](const AdInfo&, const AdError& e) { got.push_back(e.message); });
    // Nothing has been loaded on this object yet, so the show is refused through displayFailed, on
    // a later frame, and not by a return value.
    ad->Show("");
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"Ad not ready"}));
    ad->Load();
    Frames(1);
    // The cap is answered by placement name alone, without an ad object, from the cappedPlacements
    // list set above.
    EXPECT_TRUE(RewardedAd::IsPlacementCapped("daily"));
    EXPECT_FALSE(RewardedAd::IsPlacementCapped("rewarded"));
    ad->Show("daily");
    Frames(1);
    // got was not cleared after the "Ad not ready" entry, so two means that the capped show added
    // exactly one failure.
    EXPECT_EQ(got.size(), 2u) << "a capped placement fails to display";

    ad->Load();
    Frames(1);
    ad->Show("rewarded");
    // Destroyed in the same frame as the show, before the loop has had a chance to start it. That
    // order is the point of this step: with a frame between the two, the show would have begun and
    // the impression check would no longer describe the same situation.
    ad->Destroy();
    Frames(2);
    EXPECT_TRUE(impressions.empty()) << "a destroyed ad object sends nothing, and its show had not begun";

    auto inter = AdMediation().CreateInterstitialAd("unit-i");
    std::vector<std::string> seq;
    inter->displayed.Add([&](const AdInfo&) { seq.push_back("displayed"); });
    inter->closed.Add([&](const AdInfo&) { seq.push_back("closed"); });
    inter->Load();
    Frames(1);
    inter->Show("");
    Frames(1);
    EXPECT_EQ(seq, (std::vector<std::string>{"displayed", "closed"}));
    // Exactly one impression for the whole test. The listener was added before any show, so this
    // also confirms that the unloaded, capped and destroyed shows above produced none.
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].adFormat, "INTERSTITIAL");
    EXPECT_EQ(impressions[0].revenue, std::optional<double>(0.5));

    // With display on load switched off, the banner needs its own Show after loading. Show and
    // Hide change visible() at once, so no frame is run between them and the checks.
    auto banner = AdMediation().CreateBannerAd("unit-b", BannerConfiguration().SetDisplayOnLoad(false).SetRespectSafeArea(true));
    banner->Load();
    Frames(1);
    banner->Show();
    EXPECT_TRUE(banner->visible());
    banner->Hide();
    EXPECT_FALSE(banner->visible());

    // The log keeps calls in the order they were made, including those that were refused or
    // failed, and an empty placement leaves nothing after the comma. IsPlacementCapped is a plain
    // query and leaves no entry. Adding a recorded call anywhere above means adding its line here
    // at the same position.
    const std::vector<std::string> expected = {
        "SetConsent(true)",
        "CreateRewardedAd(unit-e)",
        "Load(REWARDED, unit-e)",
        "Init(key, )",
        "CreateRewardedAd(unit-r)",
        "Show(REWARDED, unit-r, )",
        "Load(REWARDED, unit-r)",
        "Show(REWARDED, unit-r, daily)",
        "Load(REWARDED, unit-r)",
        "Show(REWARDED, unit-r, rewarded)",
        "Destroy(REWARDED, unit-r)",
        "CreateInterstitialAd(unit-i)",
        "Load(INTERSTITIAL, unit-i)",
        "Show(INTERSTITIAL, unit-i, )",
        "CreateBannerAd(unit-b, displayOnLoad=false, respectSafeArea=true)",
        "Load(BANNER, unit-b)",
        "Show(BANNER, unit-b, )",
        "Hide(BANNER, unit-b)",
    };
    EXPECT_EQ(fake.calls, expected);
}

TEST_F(Services, WorkerThreadCallbacksReachTheMainLoopExactlyOnce) {
    // The answer is to be treated as coming from a worker thread, but it is still delivered while
    // frames run. That is why the plain vector needs no lock here.
    S().ads.fromWorker = true;
    std::vector<int> threads;
    AdMediation().initSucceeded.Add([&](const AdMediationConfiguration&) { threads.push_back(services::CurrentThreadId()); });
    AdMediation().Init("key", "");
    EXPECT_TRUE(threads.empty());
    // More frames than a single delivery needs, so a callback queued twice would show up as a
    // second entry.
    Frames(5);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(threads[0], 1) << "marked as another thread while it runs";
    // The changed thread id must last only as long as the callback; if it leaked out, later code
    // on the main loop would take itself for a worker.
    EXPECT_EQ(services::CurrentThreadId(), 1) << "back on the main loop afterwards";
}

// ---------------------------------------------------------------- consent

TEST_F(Services, ConsentAnswersAsItsSettingsSay) {
    struct Case {
        const char* status;
        const char* updateError;
        const char* formError;
        const char* choice;
        std::vector<std::string> callbacks;
        ConsentStatus finalStatus;
        bool canRequestAds;
        int forms;
    };
    // The status alone does not say whether ads are allowed: accepting and declining both end as
    // Obtained, and only CanRequestAds tells them apart. "unknown" leads to a form just like
    // "required", while "notRequired" and "obtained" complete the form step without showing one.
    // An error in either step leaves the status at Required and ads blocked.
    const Case cases[] = {
        {"notRequired", "", "", "accept", {"update ok", "form ok"}, ConsentStatus::NotRequired, true, 0},
        {"required", "", "", "accept", {"update ok", "form ok"}, ConsentStatus::Obtained, true, 1},
        {"required", "", "", "decline", {"update ok", "form ok"}, ConsentStatus::Obtained, false, 1},
        {"unknown", "", "", "accept", {"update ok", "form ok"}, ConsentStatus::Obtained, true, 1},
        {"obtained", "", "", "accept", {"update ok", "form ok"}, ConsentStatus::Obtained, true, 0},
        {"required", "net down", "", "accept", {"update net down"}, ConsentStatus::Required, false, 0},
        {"required", "", "form broke", "accept", {"update ok", "form form broke"}, ConsentStatus::Required, false, 0},
    };
    for (const Case& c : cases) {
        NextRun();
        S().consent.status = c.status;
        S().consent.updateError = c.updateError;
        S().consent.formError = c.formError;
        S().consent.choice = c.choice;
        Fresh();
        std::vector<std::string> got;
        ConsentRequestParameters params;
        // The two values appear in the recorded call as geography=1 and ids=0; the rest of the
        // parameters stay at their defaults.
        params.debug = ConsentDebugSettings{1, {}};
        // The form is requested from inside the update callback, so the two steps depend on each
        // other: after an update error there is no form callback at all, which is why that case
        // expects one entry instead of two.
        Consent().RequestConsentInfoUpdate(params, [&](std::optional<ConsentError> e) {
            got.push_back("update " + (e ? e->message : std::string("ok")));
            if (e) return;  // the game skips the form after an update error
            Consent().LoadAndShowConsentFormIfRequired(
                [&](std::optional<ConsentError> f) { got.push_back("form " + (f ? f->message : std::string("ok"))); });
        });
        EXPECT_TRUE(got.empty());
        // The form request is made only once the update has answered, so its own answer may need a
        // second frame.
        Frames(2);
        EXPECT_EQ(got, c.callbacks) << c.status;
        EXPECT_EQ(Consent().consentStatus(), c.finalStatus) << c.status;
        EXPECT_EQ(Consent().CanRequestAds(), c.canRequestAds) << c.status;
        EXPECT_EQ(ConsentFake().formsShown, c.forms) << c.status;
        // The update is the first call recorded in every case, whatever follows it.
        EXPECT_EQ(ConsentFake().calls.front(), "RequestConsentInfoUpdate(adult, geography=1 ids=0)");
    }
}

// ---------------------------------------------------------------- analytics and crash reporting

TEST_F(Services, AnalyticsRecordsWhatWasSentAndThrowsItsFailures) {
    // The refused event must not be kept either: further down, events holds just the two sent
    // after Initialize.
    EXPECT_THROW(Analytics().ProgressionEvent(ProgressionType::Completed, "quest", "1"), std::runtime_error)
        << "nothing goes out before initialisation";
    Analytics().Initialize();
    Analytics().SetUserAttribute("max_quest_index", 12);
    Analytics().ProgressionEvent(ProgressionType::Completed, "quest", "12");
    Analytics().AdRevenueEvent(1, "standin", "unit-r", "rewarded", 0.0125);
    auto& fake = AnalyticsFake();
    EXPECT_EQ(fake.userAttributes.at("max_quest_index"), "12");
    ASSERT_EQ(fake.events.size(), 2u);
    // The progression type is recorded as its number, and Completed is 1. The index given as the
    // last argument arrives under "name".
    EXPECT_EQ(fake.events[0].param("type"), "1");
    EXPECT_EQ(fake.events[0].param("name"), "12");
    // Doubles are written with six decimals, so 0.0125 becomes "0.012500" both in the event and in
    // the call log.
    EXPECT_EQ(fake.events[1].param("revenue"), "0.012500");
    EXPECT_EQ(fake.calls.back(), "AdRevenueEvent(1, standin, unit-r, rewarded, 0.012500)");

    // Switched on after a working start, which shows that a failed send changes nothing: still two
    // events, and the attribute stays at 12 although 13 was tried.
    S().analytics.sendFails = true;
    EXPECT_THROW(Analytics().ProgressionEvent(ProgressionType::Completed, "quest", "13"), std::runtime_error);
    EXPECT_THROW(Analytics().SetUserAttribute("max_quest_index", 13), std::runtime_error);
    EXPECT_EQ(fake.events.size(), 2u);
    EXPECT_EQ(fake.userAttributes.at("max_quest_index"), "12");
    // The failing attempt is counted too, so initializeCalls reaches 2 although only the first one
    // succeeded.
    S().analytics.initFails = true;
    EXPECT_THROW(Analytics().Initialize(), std::runtime_error);
    EXPECT_EQ(fake.initializeCalls, 2);
}

TEST_F(Services, CrashReportingAnswersTheDependencyCheckThroughTheLoop) {
    struct Case {
        const char* setting;
        DependencyStatus status;
        const char* name;
    };
    const Case cases[] = {{"available", DependencyStatus::Available, "Available"},
                          {"unavailableMissing", DependencyStatus::UnavailableMissing, "UnavailableMissing"},
                          {"unavailableUpdating", DependencyStatus::UnavailableUpdating, "UnavailableUpdating"}};
    // All cases share one run. Settings are changed just before each check, and each answer has
    // arrived before the next case starts, so the cases do not mix.
    for (const Case& c : cases) {
        S().crash.dependencies = c.setting;
        S().crash.delay = 0.5f;
        std::vector<DependencyStatus> got;
        CrashReporting().CheckAndFixDependencies([&](DependencyStatus s) { got.push_back(s); });
        // The delay is half a second: at 0.25 there is no answer yet, and at 0.75 it must have
        // come exactly once.
        Seconds(0.25);
        EXPECT_TRUE(got.empty());
        Seconds(0.5);
        EXPECT_EQ(got, (std::vector<DependencyStatus>{c.status}));
        EXPECT_EQ(DependencyStatusName(c.status), c.name);
    }
    CrashReporting().CreateDefaultApp();
    CrashReporting().SetReportUncaughtExceptionsAsFatal(true);
    CrashReporting().SetCustomKey("scene", "Logo");
    // Writing the same key twice leaves the last value in customKeys, while keyWrites keeps both,
    // so a test can also check how often a key was written.
    CrashReporting().SetCustomKey("scene", "Main_Menu");
    // The message comes first and the exception type second; the type is what the last check
    // reads.
    CrashReporting().RecordException("boom", "InvalidOperationException");
    auto& fake = CrashReportingFake();
    EXPECT_TRUE(fake.appCreated);
    EXPECT_TRUE(fake.uncaughtAsFatal);
    EXPECT_EQ(fake.customKeys.at("scene"), "Main_Menu");
    EXPECT_EQ(fake.keyWrites.size(), 2u);
    ASSERT_EQ(fake.exceptions.size(), 1u);
    EXPECT_EQ(fake.exceptions[0].type, "InvalidOperationException");
}

// ---------------------------------------------------------------- purchases

TEST_F(Services, PurchaseButtonFromContentCallsItsBindingsOnTheCopy) {
    struct Case {
        bool available;
        const char* result;
        bool redeliver;
        std::vector<std::string> expected;
    };
    // With redeliver the finished order arrives twice, so handlers for completed purchases must
    // expect a repeat. When the store is unavailable the price binding is never called, but the
    // purchase attempt still reports its failure with the product id.
    const Case cases[] = {
        {true, "success", false, {"fetched $1.99", "complete gems_100"}},
        {true, "success", true, {"fetched $1.99", "complete gems_100", "complete gems_100"}},
        {true, "cancelled", false, {"fetched $1.99", "failed gems_100"}},
        {false, "success", false, {"failed gems_100"}},
    };
    for (const Case& c : cases) {
        NextRun();
        S().purchases.available = c.available;
        S().purchases.result = c.result;
        S().purchases.redeliver = c.redeliver;
        // The second and third values are the price as shown and the price as a number. The first
        // reaches the receiver as "fetched $1.99"; the other is read back through localizedPrice
        // and localizedPriceDecimal.
        S().purchases.products = {ProductSettings{"gems_100", "$1.99", "1.99", "USD", "Gems", ""}};
        Fresh();
        SceneObject* tpl = Resources::LoadTemplate("ServicesTest/Store");
        ASSERT_NE(tpl, nullptr);
        // The button's bindings are set in the template and point to the receiver there. On the
        // copy they must point to the copy's own receiver, otherwise messages would land on the
        // template and leave the new object silent.
        SceneObject* store = Instantiate(*tpl);
        auto* receiver = store->GetComponent<ServicesTestStoreReceiver>();
        auto* button = store->GetComponentInChildren<PurchaseButton>();
        ASSERT_NE(button, nullptr);
        // The button asks for its product by itself during this frame; the test never calls
        // FetchProduct, yet it comes first in the recorded calls.
        Frames(1);
        // Triggers the purchase by message name on the button's own object, without calling the
        // component directly.
        button->sceneObject().SendMessage("Purchase");
        Frames(1);
        EXPECT_EQ(receiver->got, c.expected) << c.result;
        EXPECT_TRUE(tpl->GetComponent<ServicesTestStoreReceiver>()->got.empty()) << "the template is not called";
        // Without a store there is no fetched product to look at, so its fields are checked only
        // in the available cases.
        if (c.available) {
            ASSERT_NE(button->product(), nullptr);
            EXPECT_DOUBLE_EQ(button->product()->localizedPrice, 1.99);
            EXPECT_EQ(button->product()->localizedPriceDecimal, "1.99");
        }
        EXPECT_EQ(PurchasingFake().calls, (std::vector<std::string>{"FetchProduct(gems_100)", "Purchase(gems_100)"}));
    }
}

// ---------------------------------------------------------------- review

TEST_F(Services, ReviewFlowAnswersAsItsSettingsSay) {
    struct Case {
        const char* request;
        const char* launch;
        const char* expected;
        int launched;
    };
    // launched counts flows that really opened, so a launch that ends in an error leaves it at 0.
    // The same error text serves both steps, and the word before "quota" shows which one failed.
    const Case cases[] = {{"success", "success", "request ok, launch ok", 1},
                          {"success", "error", "request ok, launch quota", 0},
                          {"error", "success", "request quota", 0}};
    for (const Case& c : cases) {
        NextRun();
        S().review.request = c.request;
        S().review.launch = c.launch;
        S().review.error = "quota";
        Fresh();
        std::string got;
        Review().RequestReviewFlow([&](const ReviewRequestResult& r) {
            // info is set only when the request worked; otherwise error holds the reason and there
            // is nothing to launch with.
            got = "request " + (r.info ? std::string("ok") : r.error);
            if (r.info)
                Review().LaunchReviewFlow(*r.info, [&](const std::string& e) { got += ", launch " + (e.empty() ? "ok" : e); });
        });
        // The launch starts inside the answer to the request, so the two steps may fall in two
        // frames.
        Frames(2);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(ReviewFake().launched, c.launched);
    }
    // Still runs under the settings of the last case, where the request fails with "quota". Moving
    // or adding a case at the end of the table changes the result expected here.
    auto task = RequestReviewFlowAsync();
    EXPECT_FALSE(task.done());
    Frames(1);
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.result().error, "quota");
}

// ---------------------------------------------------------------- cloud saved games

TEST_F(Services, CloudSignInHonoursItsResultAndDelay) {
    struct Case {
        const char* signIn;
        float delay;
        double answeredBy;  // seconds; -1 never
        bool ok;
    };
    // answeredBy is the same as the delay wherever an answer is expected, and -1 marks the case
    // where none may come. A failure is still an answer, so it also has to wait for its delay.
    const Case cases[] = {{"success", 2, 2, true}, {"failure", 0, 0, false}, {"failure", 1, 1, false},
                          {"never", 0, -1, false}};
    for (const Case& c : cases) {
        NextRun();
        S().cloud.signIn = c.signIn;
        S().cloud.signInDelay = c.delay;
        // Besides applying the settings, this restarts the clock, which lets the time of the
        // answer be compared with the delay directly.
        Fresh();
        int answers = 0;
        bool ok = false;
        double at = -1;
        CloudSave().ActivateSignIn();
        CloudSave().Authenticate([&](bool success, const std::string&) {
            ++answers;
            ok = success;
            at = Time::realtimeSinceStartup();
        });
        // Well past the longest delay of 2 seconds, so a second answer would raise the count above
        // one.
        Seconds(10);
        if (c.answeredBy < 0) {
            EXPECT_EQ(answers, 0) << c.signIn;
            continue;
        }
        EXPECT_EQ(answers, 1) << c.signIn;
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(CloudSave().isAuthenticated(), c.ok);
        // Answered in the first frame at or after the delay.
        EXPECT_GE(at + 1e-9, c.answeredBy);
        // The answer can only come on a frame, so it may be up to one frame late. For a delay of 2
        // the accepted range is 2 to 2 plus one frame, with 1e-9 on both sides for rounding.
        EXPECT_LT(at, c.answeredBy + test::kFrame + 1e-9);
    }
}

TEST_F(Services, CloudGamesAreStoredListedReadWrittenAndDeleted) {
    S().cloud.signIn = "success";
    // The values are name, content, seconds played and description; they come back in the list
    // entry as "playerdata (progress), played 12s".
    S().cloud.games = {CloudGameSettings{"playerdata", R"({"playerGold":20})", 12, "progress"}};
    S().cloud.latency = 0.5f;
    // An empty callback is accepted here; the result is read from isAuthenticated instead. Sign-in
    // has its own delay setting, so it is done after one frame in spite of the latency of half a
    // second.
    CloudSave().Authenticate({});
    Frames(1);
    ASSERT_TRUE(CloudSave().isAuthenticated());

    std::vector<std::string> got;
    CloudSave().ListSavedGames([&](const std::vector<SavedGameMetadata>& list, const std::string& err) {
        for (auto& m : list) got.push_back("list " + m.ToString());
        if (!err.empty()) got.push_back("list error " + err);
    });
    CloudSave().OpenAndRead("playerdata", [&](const std::optional<Bytes>& b, const std::string&) {
        got.push_back("read " + (b ? FromBytes(*b) : std::string("none")));
    });
    // Reading a game that does not exist is not an error: there are no bytes and the error text is
    // empty. Callers have to check the optional as well as the error.
    CloudSave().OpenAndRead("other", [&](const std::optional<Bytes>& b, const std::string& err) {
        got.push_back("read other " + std::string(b ? "bytes" : "none") + (err.empty() ? "" : " " + err));
    });
    Seconds(0.25);
    EXPECT_TRUE(got.empty()) << "the latency holds every answer";
    // Together with the quarter second above this makes 0.75 seconds, past the latency, and all
    // three answers arrive in the order of their calls.
    Seconds(0.5);
    EXPECT_EQ(got, (std::vector<std::string>{"list playerdata (progress), played 12s, modified 1704067200000",
                                             R"(read {"playerGold":20})", "read other none"}));
    got.clear();

    // Only the description is filled in. The write's answer already carries the new text, so a
    // caller does not need to list the games again.
    SavedGameMetadataUpdate update;
    update.description = "quest 3";
    CloudSave().Write("playerdata", ToBytes(R"({"playerGold":99})"), update,
                      [&](const std::optional<SavedGameMetadata>& m, const std::string&) {
                          got.push_back("wrote " + (m ? m->description : std::string("none")));
                      });
    Seconds(1);
    EXPECT_EQ(CloudSaveFake().text("playerdata"), R"({"playerGold":99})");
    // The flag says whether something was deleted. The first call removes the game; the second
    // finds nothing and gets false. The second of run time between them makes sure the first has
    // finished.
    CloudSave().Delete("playerdata", [&](bool d, const std::string&) { got.push_back(d ? "deleted" : "kept"); });
    Seconds(1);
    CloudSave().Delete("playerdata", [&](bool d, const std::string&) { got.push_back(d ? "deleted" : "kept"); });
    Seconds(1);
    EXPECT_EQ(got, (std::vector<std::string>{"wrote quest 3", "deleted", "kept"}));
    // Authenticate, the list, two reads, the write and two deletes make seven. Queries such as
    // isAuthenticated are not recorded.
    EXPECT_EQ(CloudSaveFake().calls.size(), 7u);
}

TEST_F(Services, CloudCallsFailOrStayUnansweredAsSet) {
    struct Case {
        const char* setup;  // what to change
        const char* expected;
    };
    // In "disabled" and "readError" the sign-in itself succeeds, so the error comes from the
    // setting under test and not from being signed out.
    const Case cases[] = {
        {"signedOut", "error not signed in"},
        {"disabled", "error cloud saving is disabled"},
        {"readError", "error disk on fire"},
        {"neverRead", "no answer"},
    };
    for (const Case& c : cases) {
        NextRun();
        std::string setup = c.setup;
        S().cloud.signIn = setup == "signedOut" ? "failure" : "success";
        S().cloud.enabled = setup != "disabled";
        if (setup == "readError") S().cloud.errors.read = "disk on fire";
        if (setup == "neverRead") S().cloud.neverAnswers = {"read"};
        S().cloud.games = {CloudGameSettings{"playerdata", "{}", 0, ""}};
        Fresh();
        CloudSave().Authenticate({});
        Frames(1);
        // This starting value is also the expected result of the "neverRead" case: if the callback
        // does not run, it stays. The other cases must overwrite it.
        std::string got = "no answer";
        CloudSave().OpenAndRead("playerdata", [&](const std::optional<Bytes>& b, const std::string& err) {
            got = err.empty() ? (b ? "bytes" : "none") : "error " + err;
        });
        Seconds(5);
        EXPECT_EQ(got, c.expected) << c.setup;
    }
}

// ---------------------------------------------------------------- video

TEST_F(Services, VideoWhoseUrlIsUnreachableRaisesItsError) {
    struct Case {
        const char* network;
        std::vector<std::string> reachable;
        const char* url;
    };
    // "*" accepts any address, but not an empty one and not while offline. In the second case the
    // network is up and only a different address is listed, so the failure comes from the list and
    // not from the connection.
    const Case cases[] = {{"none", {"*"}, "https://cdn.example/intro.mp4"},  // offline: nothing is reachable
                          {"wifi", {"https://cdn.example/other.mp4"}, "https://cdn.example/intro.mp4"},
                          {"wifi", {"*"}, ""}};
    for (const Case& c : cases) {
        NextRun();
        S().network = c.network;
        S().video.reachable = c.reachable;
        // Passes the network field on to Application; without this call the device would stay
        // offline even in the "wifi" cases.
        ApplyServiceSettings();
        Fresh();
        SceneObject* o = CreateObject("Intro");
        auto* v = o->AddComponent<VideoPlayer>();
        v->url = c.url;
        std::vector<std::string> errors;
        int prepared = 0;
        v->errorReceived.Add([&](VideoPlayer&, const std::string& m) { errors.push_back(m); });
        v->prepareCompleted.Add([&](VideoPlayer&) { ++prepared; });
        v->Prepare();
        EXPECT_TRUE(errors.empty()) << "not inside the call";
        Frames(1);
        ASSERT_EQ(errors.size(), 1u) << c.network << " " << c.url;
        EXPECT_NE(errors[0].find("Cannot connect"), std::string::npos);
        // Time for a repeated or late callback to appear, so that a single error and no prepared
        // event really are the final result.
        Seconds(2);
        EXPECT_EQ(errors.size(), 1u) << "raised once";
        EXPECT_EQ(prepared, 0);
        EXPECT_FALSE(v->isPrepared());
        EXPECT_EQ(v->texture(), nullptr);
    }
}

TEST_F(Services, ReachableVideoPreparesPlaysAndEnds) {
    S().network = "wifi";
    S().video.reachable = {"*"};
    S().video.prepareSeconds = 0.5f;
    // Two seconds at 32 frames per second give the 64 frames expected from frameCount() below.
    S().video.length = 2;
    S().video.frameRate = 32;
    S().video.width = 1920;
    S().video.height = 1080;
    ApplyServiceSettings();
    SceneObject* o = CreateObject("Intro");
    auto* v = o->AddComponent<VideoPlayer>();
    v->url = "https://cdn.example/intro.mp4";
    std::vector<std::string> seen;
    v->prepareCompleted.Add([&](VideoPlayer& p) {
        seen.push_back("prepared " + std::to_string(p.texture()->width()) + "x" + std::to_string(p.texture()->height()));
    });
    v->loopPointReached.Add([&](VideoPlayer&) { seen.push_back("end"); });
    v->errorReceived.Add([&](VideoPlayer&, const std::string& m) { seen.push_back("error " + m); });
    v->Play();  // prepares first
    Seconds(0.25);
    EXPECT_FALSE(v->isPrepared());
    // Half a second of preparation plus one frame for the callback. Playback then starts without
    // another call, because it was Play and not Prepare that began the preparation.
    Seconds(0.25 + test::kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"prepared 1920x1080"}));
    EXPECT_TRUE(v->isPlaying());
    EXPECT_EQ(v->frameCount(), 64u);
    Time::setTimeScale(0);  // the clip runs on unscaled time
    Seconds(1);
    // Playback began somewhere around the frame in which preparation ended, so the position is
    // allowed to be off by two frames.
    EXPECT_NEAR(v->time(), 1.0, 2 * test::kFrame);
    // The frame number is the position times the frame rate, cut down to a whole number: at 1.0 s
    // it is 32.
    EXPECT_EQ(v->frame(), static_cast<long>(v->time() * 32));
    // Takes playback to about 2.1 seconds, just past the clip's length of 2. Reaching the end
    // stops the player, and the end event comes once.
    Seconds(1.1);
    EXPECT_EQ(seen.back(), "end");
    EXPECT_FALSE(v->isPlaying());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "end"), 1);
    Time::setTimeScale(1);

    // Counted from the start of playback, not from the Play call. Preparation still takes half a
    // second, so the error is due about one second in: nothing at 0.75, there at 1.25.
    S().video.errorAfter.value = 0.5;
    S().video.error = "stream dropped";
    auto* late = CreateObject("Late")->AddComponent<VideoPlayer>();
    late->url = "https://cdn.example/intro.mp4";
    std::vector<std::string> errs;
    late->errorReceived.Add([&](VideoPlayer&, const std::string& m) { errs.push_back(m); });
    late->Play();
    Seconds(0.75);
    EXPECT_TRUE(errs.empty());
    Seconds(0.5);
    EXPECT_EQ(errs, (std::vector<std::string>{"stream dropped"}));
    EXPECT_FALSE(late->isPlaying());

    // Prepare raises no error in this state, so a caller that waits only for events would wait
    // without end and needs its own time limit.
    S().video.neverPrepares = true;
    auto* stuck = CreateObject("Stuck")->AddComponent<VideoPlayer>();
    stuck->url = "https://cdn.example/intro.mp4";
    stuck->Prepare();
    Seconds(20);
    EXPECT_FALSE(stuck->isPrepared()) << "a stream that never gets ready (the game's time-out path)";
}

// ---------------------------------------------------------------- Android bridge

TEST_F(Services, AndroidBridgeAnswersNotFoundHere) {
    // Has to exist before the lookup, since the "not found" line is written while FindClass runs.
    LogCapture log;
    // No fake class is registered, so the lookup gives an empty reference. The calls after it
    // accept that reference and return fixed answers: 0 for an id, -1 for an int, false for a
    // bool. None of them leaves an exception pending or a reference open, so callers can go on
    // without a check at each step.
    JavaRef cls = AndroidBridge::FindClass(AndroidBridge::kPlayerClass);
    EXPECT_FALSE(cls);
    EXPECT_TRUE(log.contains("not found"));
    EXPECT_FALSE(AndroidBridge::GetStaticObjectField(cls, "currentActivity"));
    EXPECT_EQ(AndroidBridge::GetStaticFieldID(cls, "rewardedPlacementIds", "Ljava/util/Set;"), 0);
    EXPECT_EQ(AndroidBridge::CallIntMethod(JavaRef{}, "size"), -1);
    EXPECT_FALSE(AndroidBridge::CallBoolMethod(JavaRef{}, "hasSystemFeature", {std::string("x")}));
    AndroidBridge::CallStaticVoidMethod(cls, "Show", {std::string("t")});  // no-op
    EXPECT_FALSE(AndroidBridge::ExceptionCheck());
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
}

TEST_F(Services, AndroidBridgeDrivesFakeClasses) {
    // The fakes are built from the inside out: the package manager first, then the activity that
    // returns it, then the class whose static field holds the activity. The code below walks the
    // same chain from the other end.
    auto pm = std::make_shared<FakeJavaObject>();
    pm->className = "android.content.pm.PackageManager";
    pm->methods["hasSystemFeature"] = {"", [](FakeJavaObject*, const std::vector<JavaValue>& a) -> JavaValue {
                                           return std::get<std::string>(a.at(0)) == "feature.pc";
                                       }, ""};
    auto activity = std::make_shared<FakeJavaObject>();
    activity->className = "android.app.Activity";
    // The lambda keeps its own shared pointer to pm, so the object lives as long as the activity's
    // method does. Every call hands out a new reference, which the caller must delete like any
    // other.
    activity->methods["getPackageManager"] = {"", [pm](FakeJavaObject*, const std::vector<JavaValue>&) -> JavaValue {
                                                  return AndroidBridge::NewRef(pm);
                                              }, ""};
    FakeJavaClass player;
    player.name = AndroidBridge::kPlayerClass;
    player.staticFields["currentActivity"] = {"Landroid/app/Activity;", activity};
    AndroidBridge::RegisterFakeClass(player);
    FakeJavaClass dialog;
    dialog.name = "com/brumvek/android/NativeDialog";
    // An empty entry is enough to make the method exist; the call has no effect of its own and is
    // only recorded.
    dialog.staticMethods["Show"] = {};
    AndroidBridge::RegisterFakeClass(dialog);

    JavaRef cls = AndroidBridge::FindClass(AndroidBridge::kPlayerClass);
    ASSERT_TRUE(cls);
    JavaRef act = AndroidBridge::GetStaticObjectField(cls, "currentActivity");
    JavaRef pmRef = AndroidBridge::CallObjectMethod(act, "getPackageManager");
    EXPECT_TRUE(AndroidBridge::CallBoolMethod(pmRef, "hasSystemFeature", {std::string("feature.pc")}));
    EXPECT_FALSE(AndroidBridge::CallBoolMethod(pmRef, "hasSystemFeature", {std::string("feature.tv")}));
    JavaRef nd = AndroidBridge::FindClass("com.brumvek.android.NativeDialog");  // dotted finds the slashed name
    AndroidBridge::CallStaticVoidMethod(nd, "Show", {std::string("Title"), std::string("Msg")});
    EXPECT_EQ(AndroidBridge::calls().back(), "com.brumvek.android.NativeDialog.Show(\"Title\", \"Msg\")");
    // One reference each for cls, act, pmRef and nd. Calls that return a bool or nothing do not
    // create any, so the number shows exactly what the caller still has to release.
    EXPECT_EQ(AndroidBridge::liveReferences(), 4);
    for (JavaRef r : {cls, act, pmRef, nd}) AndroidBridge::DeleteLocalRef(r);
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
    EXPECT_EQ(AndroidBridge::deletedReferences(), 4);
}

TEST_F(Services, AndroidBridgeLowLevelSetAndPendingExceptions) {
    // The fake set starts with a size of 3 and comes with size and clear methods that work on its
    // state map.
    auto set = AndroidBridge::FakeSet(3);
    FakeJavaClass adapter;
    adapter.name = "com/ads/adapters/RewardedAdapter";
    adapter.staticFields["rewardedPlacementIds"] = {"Ljava/util/Set;", set};
    AndroidBridge::RegisterFakeClass(adapter);

    JavaRef cls = AndroidBridge::FindClass("com/ads/adapters/RewardedAdapter");
    EXPECT_EQ(AndroidBridge::GetStaticFieldID(cls, "rewardedPlacementIds", "Ljava/util/List;"), 0)
        << "a signature that does not match";
    // The id is found only when both name and signature match. Zero means not found, as the
    // attempt with java/util/List just above shows, so the id has to be checked before use.
    int64_t field = AndroidBridge::GetStaticFieldID(cls, "rewardedPlacementIds", "Ljava/util/Set;");
    ASSERT_NE(field, 0);
    JavaRef obj = AndroidBridge::GetStaticObjectField(cls, field);
    // Asking for an object's class hands out a reference too. That makes three to delete at the
    // end: cls, obj and objCls.
    JavaRef objCls = AndroidBridge::GetObjectClass(obj);
    int64_t size = AndroidBridge::GetMethodID(objCls, "size", "()I");
    int64_t clear = AndroidBridge::GetMethodID(objCls, "clear", "()V");
    EXPECT_EQ(AndroidBridge::GetMethodID(objCls, "size", "()J"), 0);
    EXPECT_EQ(AndroidBridge::CallIntMethod(obj, size), 3);
    AndroidBridge::CallVoidMethod(obj, clear);
    EXPECT_EQ(AndroidBridge::CallIntMethod(obj, size), 0);
    // The class field holds the same object as the local pointer, so a change made through the
    // bridge is visible here without another lookup.
    EXPECT_EQ(std::get<int>(set->state["size"]), 0);

    // Changes the method in place, so the id looked up earlier stays valid and now leads to a
    // throwing method.
    set->methods["clear"].throwsException = "java.lang.UnsupportedOperationException";
    // The call returns normally in spite of the exception, which stays pending until
    // ExceptionClear. Checking or reading it does not remove it, so code that skips the clear
    // would carry it into later calls.
    AndroidBridge::CallVoidMethod(obj, clear);
    EXPECT_TRUE(AndroidBridge::ExceptionCheck());
    EXPECT_EQ(AndroidBridge::PendingException(), "java.lang.UnsupportedOperationException");
    AndroidBridge::ExceptionClear();
    EXPECT_FALSE(AndroidBridge::ExceptionCheck());
    for (JavaRef r : {cls, obj, objCls}) AndroidBridge::DeleteLocalRef(r);
    AndroidBridge::DeleteLocalRef(obj);  // twice counts once
    EXPECT_EQ(AndroidBridge::deletedReferences(), 3);
}

TEST_F(Services, NativeCallbacksReachOnlyAllowedHandlers) {
    SceneObject* o = CreateObject("NativeDialogReceiver");
    auto* r = o->AddComponent<ServicesTestStoreReceiver>();
    // Permission is given for a pair of object name and method name. Before it is given the
    // callback is refused even though object and handler both exist; afterwards another method on
    // the same object is still refused. The false return comes without the handler running, so got
    // ends with a single entry.
    EXPECT_FALSE(AndroidBridge::DeliverNativeCallback("NativeDialogReceiver", "OnPurchaseFailed", "yes"));
    AndroidBridge::AllowNativeCallback("NativeDialogReceiver", "OnPurchaseFailed");
    EXPECT_TRUE(AndroidBridge::DeliverNativeCallback("NativeDialogReceiver", "OnPurchaseFailed", "yes"));
    EXPECT_FALSE(AndroidBridge::DeliverNativeCallback("NativeDialogReceiver", "OnPurchaseComplete", "x"));
    EXPECT_FALSE(AndroidBridge::DeliverNativeCallback("Nobody", "OnPurchaseFailed", "x"));
    EXPECT_EQ(r->got, (std::vector<std::string>{"failed yes"}));
}

// ---------------------------------------------------------------- particles

TEST_F(Services, ParticlesEmitStopAndClear) {
    SceneObject* o = CreateObject("Flames");
    auto* ps = o->AddComponent<ParticleSystem>();  // plays on creation
    // With a lifetime of one second the counts can be worked out: 20 per second for 0.5 s gives
    // 10, then 4 per second for 0.5 s adds 2, making 12. After another 0.5 s without emission the
    // first 10 have expired and 2 are left. The limit of 1000 keeps the buffer out of these sums.
    ps->main.startLifetime = 1;
    ps->emission.rateOverTime = 20;
    ps->main.maxParticles = 1000;
    EXPECT_TRUE(ps->isPlaying());
    Seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->emission.rateOverTime = 4;  // the game writes the rate every frame
    Seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->emission.enabled = false;
    Seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 2) << "live particles finish their lifetime";
    // Turned back on first, so that the lack of new particles after Stop is due to Stop itself and
    // not to the disabled emission.
    ps->emission.enabled = true;
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // After Stop the system no longer plays or emits, but it counts as alive while its last
    // particles finish. Code that removes the object should wait for this and not for isPlaying.
    EXPECT_TRUE(ps->IsAlive());
    Seconds(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    // At 20 per second this run would reach 20 particles, but the buffer holds it at 5.
    ps->main.maxParticles = 5;
    ps->emission.rateOverTime = 20;
    ps->Play();
    Seconds(1);
    EXPECT_EQ(ps->particleCount(), 5) << "bounded by the buffer";
    ps->main.startColor = Color{0, 1, 0, 1};
    Seconds(0.25);
    // Starts empty and is sized to the number of live particles by the call.
    std::vector<Particle> buf;
    ps->GetParticles(buf);
    ASSERT_EQ(buf.size(), 5u);
    buf[0].startSize = 9;
    // Only the first 3 of the 5 entries are written back, and the others cease to exist. The read
    // that follows returns 3 although its buffer has room for 10, so the return value is the count
    // to use, not the buffer's size.
    ps->SetParticles(buf, 3);
    std::vector<Particle> back(10);
    EXPECT_EQ(ps->GetParticles(back), 3);
    EXPECT_FLOAT_EQ(back[0].startSize, 9);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Services, ParticleTemplateFromContentRunsOnceAndEnds) {
    SceneObject* tpl = Resources::LoadTemplate("ServicesTest/Sparks");
    ASSERT_NE(tpl, nullptr);
    auto* ps = Instantiate(*tpl)->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->main.startColor.r, 1);
    EXPECT_FALSE(ps->main.loop);
    Seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 10);
    // Unlike after an explicit Stop, a run that ends by itself keeps isPlaying true until its last
    // particle is gone. Emission ends at 1 s; the extra half second and one frame below let the
    // remaining particles expire.
    Seconds(0.5);
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    EXPECT_FALSE(ps->isEmitting()) << "the one-second run is over";
    Seconds(0.5 + test::kFrame);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    // Both systems start playing when they are added, so the child's false after Stop on the
    // parent is a real change. Play(false) then restarts the parent alone.
    SceneObject* parent = CreateObject("Parent");
    auto* a = parent->AddComponent<ParticleSystem>();
    SceneObject* child = CreateObject("Child");
    child->transform().SetParent(&parent->transform());
    auto* b = child->AddComponent<ParticleSystem>();
    a->Stop();
    EXPECT_FALSE(b->isPlaying()) << "stop reaches the children";
    a->Play(false);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
}

// ---------------------------------------------------------------- timeline

TEST_F(Services, TimelineHoldsLoopsOrStopsAtTheEnd) {
    auto* asset = Resources::Load<TimelineAsset>("ServicesTest/Cutscene");
    ASSERT_NE(asset, nullptr);
    EXPECT_DOUBLE_EQ(asset->duration, 2);
    struct Case {
        DirectorWrapMode mode;
        double timeAt3;
        bool playingAt3;
        int stopped;
        int hits;  // signal at 1 s, within 3 s
    };
    // The asset is 2 seconds long with a signal at 1 s. Hold stays at 2. Loop wraps, so 3 s is
    // position 1 and the signal has fired at 1 s and again at 3 s, making two hits. None stops,
    // goes back to 0 and raises stopped once.
    const Case cases[] = {{DirectorWrapMode::Hold, 2, true, 0, 1},
                          {DirectorWrapMode::Loop, 1, true, 0, 2},
                          {DirectorWrapMode::None, 0, false, 1, 1}};
    for (const Case& c : cases) {
        Fresh();
        // Fresh has destroyed the runtime the earlier pointer came from, so the asset is loaded
        // again before use.
        asset = Resources::Load<TimelineAsset>("ServicesTest/Cutscene");
        SceneObject* anchor = CreateObject("Anchor");
        SceneObject* model = CreateObject("Model");
        auto* receiver = model->AddComponent<ServicesTestStoreReceiver>();
        auto* d = CreateObject("Director")->AddComponent<TimelineDirector>();
        // Bindings are made by name and connect the asset to objects of this scene: the Anchor is
        // switched on and off by its clip, the Model receives the signal. They are set before Play
        // because Play already applies the state at time 0.
        d->SetBinding("Anchor", anchor);
        d->SetBinding("Model", model);
        int played = 0, stopped = 0;
        d->played.Add([&](TimelineDirector&) { ++played; });
        d->stopped.Add([&](TimelineDirector&) { ++stopped; });
        d->Play(asset, c.mode);
        EXPECT_EQ(played, 1);
        EXPECT_FALSE(anchor->activeSelf()) << "outside its clip at 0";
        Seconds(0.75);
        EXPECT_TRUE(anchor->activeSelf()) << "inside its clip";
        // Adds up to 3 seconds since Play, the moment the table describes.
        Seconds(2.25);
        EXPECT_NEAR(d->time(), c.timeAt3, 1e-6) << static_cast<int>(c.mode);
        EXPECT_EQ(d->isPlaying(), c.playingAt3);
        EXPECT_EQ(stopped, c.stopped);
        EXPECT_EQ(static_cast<int>(receiver->got.size()), c.hits) << static_cast<int>(c.mode);
        // Compared as a prefix, since the remaining decimals depend on the frame in which the
        // signal is handled. The 3 is the signal's own argument.
        EXPECT_EQ(receiver->got.front().rfind("hit 3 at 1.0", 0), 0u) << receiver->got.front();
        d->Stop();
        // In Hold and Loop this Stop raises the event for the first time. In None the director has
        // already stopped by itself, and stopping it again must not raise a second one.
        EXPECT_EQ(stopped, 1);
        EXPECT_FALSE(anchor->activeSelf()) << "post-playback inactive";
    }
}

TEST_F(Services, TimelinePlayAgainRestartsAndPauseResumes) {
    auto* asset = Resources::Load<TimelineAsset>("ServicesTest/Cutscene");
    auto* d = CreateObject("Director")->AddComponent<TimelineDirector>();
    d->playableAsset = asset;
    d->Play();
    Seconds(1);
    d->Play();  // the same asset while playing: back to 0
    EXPECT_DOUBLE_EQ(d->time(), 0);
    Seconds(0.5);
    d->Pause();
    Seconds(1);
    // One second passes while paused, and the position stays at 0.5. This is what makes the
    // following Play a resume, in contrast to the Play above, which was made while running and
    // went back to the start.
    EXPECT_NEAR(d->time(), 0.5, 1e-6);
    d->Play();  // paused: resumes where it was
    Seconds(0.25);
    EXPECT_NEAR(d->time(), 0.75, 1e-6);
    // The opposite of the video player: with the time scale at 0 a timeline stands still. The
    // scale is set back to 1 before the next part, which needs a moving clock.
    Time::setTimeScale(0);
    Seconds(1);
    EXPECT_NEAR(d->time(), 0.75, 1e-6) << "scaled game time";
    Time::setTimeScale(1);

    // A local object passed by address; the director is done with it after the single frame below,
    // while it is still in scope.
    TimelineAsset empty;
    auto* zero = CreateObject("Zero")->AddComponent<TimelineDirector>();
    int stopped = 0;
    zero->stopped.Add([&](TimelineDirector&) { ++stopped; });
    zero->Play(&empty, DirectorWrapMode::None);
    // Even with no length the end is not handled inside Play, so a listener sees the timeline
    // playing first and the stopped event comes from the loop.
    EXPECT_TRUE(zero->isPlaying());
    Frames(1);
    EXPECT_EQ(stopped, 1) << "a zero-length timeline ends on the next frame";
}

// ---------------------------------------------------------------- navigation and post-processing

TEST_F(Services, NavAgentWalksStraightAndStopsShort) {
    SceneObject* o = CreateObject("Walker");
    auto* agent = o->AddComponent<NavAgent>();
    agent->speed = 2;
    agent->stoppingDistance = 1;
    EXPECT_TRUE(agent->SetDestination(Vector3{10, 0, 0}));
    // Two units per second for one second leads to x = 2. The remaining distance is measured to
    // the destination at 10 and not to the stopping point at 9, so it is 8 and not 7.
    Seconds(1);
    EXPECT_NEAR(o->transform().position().x, 2, 1e-4);
    EXPECT_NEAR(agent->remainingDistance(), 8, 1e-4);
    Seconds(10);
    EXPECT_NEAR(o->transform().position().x, 9, 1e-4) << "stops at the stopping distance";
    // Applied at once and on top of the current position, with no frame in between, even though
    // the agent has already arrived.
    agent->Move(Vector3{0, 0, 3});
    EXPECT_NEAR(o->transform().position().z, 3, 1e-6);
    // Set before the new destination, so the agent takes the target but does not walk: x is still
    // 9 a second later.
    agent->isStopped = true;
    agent->SetDestination(Vector3{-10, 0, 3});
    Seconds(1);
    EXPECT_NEAR(o->transform().position().x, 9, 1e-4);
}

TEST_F(Services, VolumeProfileFromContentIsCopiedPerVolume) {
    auto* shared = Resources::Load<VolumeProfile>("ServicesTest/KillCamProfile");
    ASSERT_NE(shared, nullptr);
    // Filled by TryGet with a pointer into the shared profile. It is kept to check at the end that
    // changes made through the volume did not reach the shared object.
    DepthOfField* dof = nullptr;
    ASSERT_TRUE(shared->TryGet(dof));
    EXPECT_EQ(dof->mode, 2);
    EXPECT_FLOAT_EQ(dof->focusDistance.value, 7);
    // Value and override flag are separate: the distance of 7 can be read although it is not
    // marked as an override.
    EXPECT_FALSE(dof->focusDistance.overrideState);
    EXPECT_TRUE(dof->aperture.overrideState) << "a bare number is an override";

    SceneObject* o = CreateObject("KillCam_Volume");
    auto* vol = o->AddComponent<PostProcessVolume>();
    EXPECT_EQ(vol->profile(), nullptr) << "no profile: tolerated";
    vol->sharedProfile = shared;
    // profile() gives this volume its own copy of sharedProfile and returns the same copy again on
    // the next line, where 2.5 is read back. Settings for one volume must be changed through
    // profile(); writing to sharedProfile would change them for everything that uses that asset.
    vol->profile()->TryGet<DepthOfField>()->focusDistance.Override(2.5f);
    EXPECT_FLOAT_EQ(vol->profile()->TryGet<DepthOfField>()->focusDistance.value, 2.5f);
    EXPECT_FLOAT_EQ(dof->focusDistance.value, 7) << "the shared profile is untouched";
    vol->weight = 0.5f;
    o->SetActive(false);
    EXPECT_FALSE(vol->isActiveAndEnabled());
}
