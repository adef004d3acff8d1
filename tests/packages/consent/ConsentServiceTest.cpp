// Consent gathering over the consent SDK stand-in: the flows its settings choose, the request parameters,
// SDK errors and exceptions, and the continuation on the main thread.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "packages/consent/ConsentService.h"
#include "Scripts/services/StartupServicesModule.h"
#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"

using namespace engine;

namespace {

class ConsentServiceTest : public testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        ResetServicesForTests();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterStartupServices);
        rt->Boot(0);
    }
    void TearDown() override {
        rt.reset();
        ResetServicesForTests();
    }
    // Gives the live settings, not a copy, so they must be written before the step they are meant
    // to steer.
    ConsentSettings& S() { return MutableServiceSettings().consent; }
    // Runs the gathering to its end.
    Task<bool> Gather(std::optional<zorv::ConsentRequestOptions> options = std::nullopt) {
        Task<bool> t = zorv::ConsentService::GatherConsentAsync(std::move(options));
        rt->RunFrames(8, test::kFrame);
        EXPECT_TRUE(t.done());
        return t;
    }
    std::unique_ptr<Runtime> rt;
};

// A consent SDK whose calls can throw, and whose callbacks arrive as if from a worker thread.
class ScriptedConsent : public IConsent {
public:
    bool throwOnUpdate = false;
    bool throwOnForm = false;
    std::optional<ConsentError> updateError;
    // One entry for each CanRequestAds call, so it shows how often the question was asked as well
    // as on which thread.
    std::vector<int> canRequestThreads;
    ConsentStatus consentStatus() override { return ConsentStatus::Required; }
    void RequestConsentInfoUpdate(const ConsentRequestParameters&, ConsentCallback done) override {
        // Thrown from the call itself, before anything is queued, so done is never called and the
        // service must not wait for it.
        if (throwOnUpdate) throw std::runtime_error("consent SDK crashed in update");
        // The callback runs later, so it takes its own copy of the error and does not read this
        // object then.
        auto err = updateError;
        services::Deliver(0, [done, err] { done(err); }, true);
    }
    void LoadAndShowConsentFormIfRequired(ConsentCallback done) override {
        if (throwOnForm) throw std::runtime_error("consent SDK crashed in form");
        services::Deliver(0, [done] { done(std::nullopt); }, true);
    }
    bool CanRequestAds() override {
        // The answer is always yes, so the value of the task says nothing about the flow; the
        // recorded thread does.
        canRequestThreads.push_back(services::CurrentThreadId());
        return true;
    }
    void Reset() override {}
};

}  // namespace

TEST_F(ConsentServiceTest, FlowsByTheSdkSettings) {
    struct Case {
        const char* name;
        const char* status;
        const char* updateError;
        const char* formError;
        const char* choice;
        int statusBefore;
        bool result;
        bool formAsked;
        int formsShown;
        std::optional<std::string> error;
        int statusAfter;
    };
    // Status and result are separate: accepting and declining both move the status from 2 to 3,
    // but only accepting gives true. An update error does not force false either: with status 1
    // from before, the "timeout" case still ends true, while with status 2 "no network" ends
    // false.
    const Case cases[] = {
        {"not required", "notRequired", "", "", "accept", 1, true, true, 0, std::nullopt, 1},
        {"required, form accepted", "required", "", "", "accept", 2, true, true, 1, std::nullopt, 3},
        {"required, form declined", "required", "", "", "decline", 2, false, true, 1, std::nullopt, 3},
        {"unknown until the update", "unknown", "", "", "accept", 0, true, true, 1, std::nullopt, 3},
        {"obtained earlier", "obtained", "", "", "accept", 3, true, true, 0, std::nullopt, 3},
        {"update error skips the form", "required", "no network", "", "accept", 2, false, false, 0, "no network", 2},
        {"update error, earlier answer stands", "notRequired", "timeout", "", "accept", 1, true, false, 0, "timeout", 1},
        {"form error", "required", "", "form broke", "accept", 2, false, true, 0, "form broke", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the settings, the recorded calls and the form counter of the case before. It has
        // to come first, since it would also wipe settings written earlier.
        ResetServicesForTests();
        S().status = c.status;
        S().updateError = c.updateError;
        S().formError = c.formError;
        S().choice = c.choice;
        ConsentStandIn& sdk = ConsentFake();
        // Read before the gathering, so it is the status that the SDK starts with.
        EXPECT_EQ(zorv::ConsentService::ConsentStatus(), c.statusBefore);
        Task<bool> t = Gather();
        ASSERT_TRUE(t.done());
        EXPECT_EQ(t.result(), c.result);
        ASSERT_FALSE(sdk.calls.empty());
        EXPECT_EQ(sdk.calls.front(), "RequestConsentInfoUpdate(adult, no debug)");
        // After an update error there is only one call, so the size is checked before the second
        // entry is read.
        bool formAsked = sdk.calls.size() > 1 && sdk.calls[1] == "LoadAndShowConsentFormIfRequired()";
        EXPECT_EQ(formAsked, c.formAsked);
        // Asking for the form and showing it differ. In "not required" the service asks, and the
        // SDK decides that there is nothing to show.
        EXPECT_EQ(sdk.formsShown, c.formsShown);
        EXPECT_EQ(zorv::ConsentService::LastErrorMessage(), c.error);
        EXPECT_EQ(zorv::ConsentService::ConsentStatus(), c.statusAfter);
    }
}

TEST_F(ConsentServiceTest, ResultWaitsForTheFormToBeDismissed) {
    S().status = "required";
    // The delay applies to each step: the update answers at 1.5 s and the form ends at 3.0 s. The
    // checks fall at 2.0 s, between the two, and at 3.1 s, after both.
    S().delay = 1.5f;
    Task<bool> t = zorv::ConsentService::GatherConsentAsync();
    rt->RunSeconds(2.0, test::kFrame);
    EXPECT_FALSE(t.done()) << "update answered after 1.5 s, the form is still open";
    // The count goes up when the form has run its course, not when it is requested, so it is still
    // 0 while the form is open.
    EXPECT_EQ(ConsentFake().formsShown, 0);
    rt->RunSeconds(1.1, test::kFrame);
    ASSERT_TRUE(t.done());
    EXPECT_TRUE(t.result());
    EXPECT_EQ(ConsentFake().formsShown, 1);
}

TEST_F(ConsentServiceTest, SecondGatheringClearsTheFirstError) {
    S().updateError = "offline";
    // Only the stored error matters here, so the returned task is dropped on purpose.
    Gather().Forget();
    EXPECT_EQ(zorv::ConsentService::LastErrorMessage(), std::optional<std::string>("offline"));
    S().updateError.clear();
    // The delay keeps the second gathering unanswered when the error is checked next, so an empty
    // error can only come from its start. Two steps of 1 s end at 2 s, within the 2.5 s run below.
    S().delay = 1;
    Task<bool> t = zorv::ConsentService::GatherConsentAsync();
    EXPECT_FALSE(zorv::ConsentService::LastErrorMessage().has_value()) << "cleared when the gathering starts";
    rt->RunSeconds(2.5, test::kFrame);
    ASSERT_TRUE(t.done());
    EXPECT_FALSE(zorv::ConsentService::LastErrorMessage().has_value());
}

TEST_F(ConsentServiceTest, RequestParametersFromTheOptions) {
    using Ids = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::optional<zorv::ConsentRequestOptions> options;
        bool underAge;
        bool debug;
        int geography;
        std::vector<std::string> ids;
    };
    // Wraps a list so that a given but empty list stays distinct from no list at all.
    auto Some = [](std::vector<std::string> ids) { return Ids(std::move(ids)); };
    auto opts = [](bool underAge, zorv::ConsentDebugGeography g, Ids ids) {
        zorv::ConsentRequestOptions o;
        o.TagForUnderAgeOfConsent = underAge;
        o.DebugGeography = g;
        o.TestDeviceHashedIds = std::move(ids);
        return std::optional<zorv::ConsentRequestOptions>(o);
    };
    // A debug block is built when the geography is not Disabled or when at least one id is given.
    // So an empty list with Disabled gives none, the ids "a1" and "b2" give one with geography 0,
    // and Eea without a list gives one with geography 1 and no ids.
    const Case cases[] = {
        {"no options", std::nullopt, false, false, 0, {}},
        {"plain options", opts(false, zorv::ConsentDebugGeography::Disabled, std::nullopt), false, false, 0, {}},
        {"under-age tag only", opts(true, zorv::ConsentDebugGeography::Disabled, Some({})), true, false, 0, {}},
        {"disabled geography with ids", opts(false, zorv::ConsentDebugGeography::Disabled, Some({"a1", "b2"})), false, true,
         0, {"a1", "b2"}},
        {"EEA without an id list", opts(false, zorv::ConsentDebugGeography::Eea, std::nullopt), false, true, 1, {}},
        {"regulated US state", opts(true, zorv::ConsentDebugGeography::RegulatedUsState, Some({"c3"})), true, true, 3, {"c3"}},
        {"other", opts(false, zorv::ConsentDebugGeography::Other, Some({})), false, true, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentRequestParameters p = zorv::ConsentService::BuildRequestParameters(c.options);
        EXPECT_EQ(p.tagForUnderAgeOfConsent, c.underAge);
        // Stops here on a mismatch, because the lines below read through p.debug. Cases without a
        // debug block have nothing more to compare.
        ASSERT_EQ(p.debug.has_value(), c.debug);
        if (!c.debug) continue;
        EXPECT_EQ(p.debug->geography, c.geography);
        EXPECT_EQ(p.debug->testDeviceHashedIds, c.ids);
    }

    // And they reach the SDK as built.
    Gather(opts(true, zorv::ConsentDebugGeography::Eea, Some({"x9"}))).Forget();
    ASSERT_EQ(ConsentFake().requests.size(), 1u);
    EXPECT_EQ(ConsentFake().calls.front(), "RequestConsentInfoUpdate(underAge, geography=1 ids=1)");
}

TEST_F(ConsentServiceTest, AnSdkExceptionEndsTheTaskWithIt) {
    for (bool inForm : {false, true}) {
        SCOPED_TRACE(inForm ? "form" : "update");
        // The SDK object lives for one round only, so the service must not hold it beyond the end
        // of the loop body.
        ScriptedConsent sdk;
        sdk.throwOnUpdate = !inForm;
        sdk.throwOnForm = inForm;
        InstallConsent(&sdk);
        Task<bool> t = zorv::ConsentService::GatherConsentAsync();
        rt->RunFrames(4, test::kFrame);
        // Uninstalled before the first ASSERT, which may leave the function and destroy sdk while
        // it is still installed.
        InstallConsent(nullptr);
        ASSERT_TRUE(t.faulted());
        try {
            // Reading the result of a faulted task throws the stored exception again.
            t.result();
            ADD_FAILURE() << "the exception must reach the caller";
        } catch (const std::runtime_error& e) {
            // The message names the step that threw, so an exception from the wrong step does not
            // pass.
            EXPECT_NE(std::string(e.what()).find(inForm ? "form" : "update"), std::string::npos);
        }
    }
}

TEST_F(ConsentServiceTest, ContinuesOnTheMainThreadAfterWorkerCallbacks) {
    for (bool updateFails : {false, true}) {
        SCOPED_TRACE(updateFails ? "update error" : "form shown");
        ScriptedConsent sdk;
        // With an update error the form is skipped, so the thread switch is tested after the
        // update callback; in the other round it is tested after the form callback.
        if (updateFails) sdk.updateError = ConsentError{7, "worker error"};
        InstallConsent(&sdk);
        Task<bool> t = zorv::ConsentService::GatherConsentAsync();
        rt->RunFrames(6, test::kFrame);
        InstallConsent(nullptr);
        ASSERT_TRUE(t.done());
        EXPECT_TRUE(t.result());
        // Asked exactly once for each gathering, on the error path as well.
        ASSERT_EQ(sdk.canRequestThreads.size(), 1u);
        // Both callbacks arrive marked as coming from a worker, so the id 1 shows that the service
        // changed threads before it asked.
        EXPECT_EQ(sdk.canRequestThreads[0], 1) << "the answer is read on the main loop";
        if (updateFails) {
            EXPECT_EQ(zorv::ConsentService::LastErrorMessage(), std::optional<std::string>("worker error"));
        }
    }
}
