// The start-up hooks of the services module and the rating-prompt manager's bootstrap: one persistent
// object, and the pending prompt that scene loads start and cancel.
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "packages/ads/AdMediationService.h"
#include "Scripts/services/RatingPromptManager.h"
#include "Scripts/services/StartupServicesModule.h"
#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

// Checks the manager that the boot creates and the pending prompt it holds between scene loads.
// Boot runs the hooks registered by RegisterStartupServices, and these set the mediation service's
// main thread id and create the manager. The tests then either call OnSceneLoaded by hand with
// made-up scenes or load a real scene and run frames. The prompt also depends on the
// GameProgressHandler record, whose static state is therefore reset on both sides of each test.
class RatingPromptManagerTest : public testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        ResetServicesForTests();
        GameProgressHandler::ResetStatics();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterStartupServices);
        rt->Boot(0);
    }
    void TearDown() override {
        rt.reset();
        GameProgressHandler::ResetStatics();
        ResetServicesForTests();
    }
    // Counts root objects by name, so a second manager would show up even though instance() can
    // return just one of them.
    int ManagerObjects() {
        int n = 0;
        for (SceneObject* o : rt->RootObjects())
            if (o->name() == "RatingPromptManager") ++n;
        return n;
    }
    std::unique_ptr<Runtime> rt;
};

}  // namespace

TEST_F(RatingPromptManagerTest, BootCreatesOnePersistentManager) {
    ASSERT_EQ(ManagerObjects(), 1);
    RatingPromptManager* m = RatingPromptManager::instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(FindObject("RatingPromptManager")->GetComponent<RatingPromptManager>(), m);

    RatingPromptManager::Bootstrap();
    EXPECT_EQ(ManagerObjects(), 1) << "a second bootstrap finds the first";

    rt->LoadScene(0);
    rt->RunFrames(3, test::kFrame);
    EXPECT_EQ(ManagerObjects(), 1) << "survives scene loads";
    EXPECT_EQ(RatingPromptManager::instance(), m);
    EXPECT_FALSE(m->hasPendingPrompt()) << "the logo scene prompts nothing";
}

TEST_F(RatingPromptManagerTest, StartUpHooksRunAroundTheFirstScene) {
    EXPECT_EQ(zorv::AdMediationService::mainThreadId(), services::CurrentThreadId());
    EXPECT_NE(RatingPromptManager::instance(), nullptr);

    // The hooks belong to the boot: a runtime that has not booted has neither.
    rt = test::MakeRuntime(test::FixtureContent(), RegisterStartupServices);
    // SetUp has already booted one runtime, so both values were set a moment ago. Finding -1 and
    // null here shows that a new runtime clears them and that only its Boot fills them again.
    EXPECT_EQ(zorv::AdMediationService::mainThreadId(), -1);
    EXPECT_EQ(RatingPromptManager::instance(), nullptr);
    rt->Boot(0);
    EXPECT_EQ(ManagerObjects(), 1);
}

TEST_F(RatingPromptManagerTest, ThroneRoomAndMainMenuStartAPromptThatSceneLoadsCancel) {
    RatingPromptManager* m = RatingPromptManager::instance();
    struct Case {
        int buildIndex;
        bool additive;
        bool pending;
    };
    const Case cases[] = {{2, false, true}, {5, false, true}, {1, false, false}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        // The logo scene cancels what the previous case left pending. Without it the case for
        // scene 5 would pass on the prompt started by scene 2.
        m->OnSceneLoaded(SceneInfo{0, "Logo", 1}, false);
        m->OnSceneLoaded(SceneInfo{c.buildIndex, "Scene", 2}, c.additive);
        EXPECT_EQ(m->hasPendingPrompt(), c.pending);
    }

    m->OnSceneLoaded(SceneInfo{5, "Main_Menu", 3}, false);
    ASSERT_TRUE(m->hasPendingPrompt());
    // Scene 1 starts no prompt and would cancel this one if loaded normally, so the additive flag
    // alone keeps it alive.
    m->OnSceneLoaded(SceneInfo{1, "Tutorial_Level", 4}, true);
    EXPECT_TRUE(m->hasPendingPrompt()) << "additive loads are ignored";
    rt->LoadScene(0);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(m->hasPendingPrompt()) << "a real scene load reaches the manager and cancels";
}

TEST_F(RatingPromptManagerTest, PromptWaitsForTheRecordThenThreeRealSeconds) {
    RatingPromptManager* m = RatingPromptManager::instance();
    m->OnSceneLoaded(SceneInfo{2, "Throne_Room", 5}, false);
    // Ten seconds is well past the three-second wait, so a prompt still pending shows that the
    // countdown has not begun without the record.
    rt->RunSeconds(10, test::kFrame);
    EXPECT_TRUE(m->hasPendingPrompt()) << "the record is not loaded yet";

    Task<void> login = GameProgressHandler::Login();
    // The loop is capped at 64 * 20 = 1280 frames, so a login that never finishes fails at the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 64 * 20 && !GameProgressHandler::IsLoaded(); ++i) rt->Frame(test::kFrame);
    ASSERT_TRUE(GameProgressHandler::IsLoaded());
    EXPECT_TRUE(login.done());
    // The two runs bracket the wait: 2.9 s is still short of three seconds, and 2.9 + 0.2 = 3.1 s
    // is past it.
    rt->RunSeconds(2.9, test::kFrame);
    EXPECT_TRUE(m->hasPendingPrompt());
    rt->RunSeconds(0.2, test::kFrame);
    EXPECT_FALSE(m->hasPendingPrompt());
}
