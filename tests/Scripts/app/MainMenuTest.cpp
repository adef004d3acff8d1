// The shipped main menu from a stored record: its set-up, first frame, panels, the map buttons and their
// locks, the camera for the screen's aspect, and leaving for a level.
#include <cmath>
#include <string>
#include <vector>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/Menu_Button.h"
#include "Scripts/app/Options_Panel.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/app/camera_follower_mainmenu.h"
#include "Scripts/app/main_menu_controller.h"
#include "Scripts/player/PausePanelController.h"
#include "Scripts/player/playerController.h"
#include "Scripts/services/DailyRewardManager.h"
#include "Scripts/world/MusicManager.h"
#include "Scripts/world/Quest_Manager.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/content/Resources.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/loop/Task.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScroll.h"

using namespace engine;

namespace {

// Drives the shipped main menu scene frame by frame, from a record in a data folder held in
// memory. Load builds a fresh runtime, stores the record, runs Login until the handler has it, and
// switches to the menu, stopping before the menu's first frame so that a test can still change
// things that are read there. Tests then click by path or call the controller, advance frames, and
// look at the scene, the clock, the log and the stored text. Loops over cases call Load again,
// after which objects found in the earlier runtime must not be used. Waits around saves are longer
// than the handler's 5 s throttle.
constexpr int kMainMenu = 5;
// With 64 frames to the second, a delay turns into a frame count by multiplication: 0.25 s is 16
// frames.
constexpr int kPerSecond = 64;  // frames of test::kFrame

// The fixture starts no runtime in SetUp; a test calls Load once it has set the screen size or the
// reward flag, since both are read while the menu is being created.
class MainMenu : public testing::Test {
protected:
    void SetUp() override {
        // The claimable flag is static and would carry over from one test to the next, so it is
        // reset here and again in TearDown.
        DailyRewardManager::ResetStatics();
    }
    void TearDown() override {
        // The login task ran on the runtime's frames, so it is dropped before the runtime is.
        login.reset();
        rt.reset();
        DailyRewardManager::ResetStatics();
    }
    // 150 gems pay for one 100 gem unlock and leave 50, too few for a second; the options test
    // relies on both. Tutorial index 8 lets a test see the menu raise it to 10.
    static PlayerData Record(int quest) {
        PlayerData d;
        d.activeQuestIndex = quest;
        d.tutorialIndex = 8;
        d.playerGem = 150;
        return d;
    }
    void Store(const PlayerData& d) {
        ASSERT_TRUE(fs->WriteAllText(GameProgressHandler::MainFileName, RecordToJson(d, true)));
    }
    // A failed read is not reported here, so tests print the text beside the expectation.
    std::string Stored() {
        std::string text;
        fs->ReadAllText(GameProgressHandler::MainFileName, text);
        return text;
    }

    // The menu loaded and awake (creation steps done), its first frame not yet run. Without a record the
    // start-up never ran, as when a test boots scene 5 alone.
    void Load(bool withRecord = true, int quest = 3) {
        // Same order as in TearDown: the old task goes before the assignment below replaces the
        // runtime it belonged to.
        login.reset();
        rt = test::MakeRuntime(test::ShippedContent());
        input = &Input::system().UseTestSource();
        // Set after the runtime exists and before the scene loads, because the menu camera takes
        // its distance from the aspect when it is created.
        if (screenW > 0) Screen::SetResolution(screenW, screenH);
        if (withRecord) {
            // The file has to be there before Login starts, or the start-up would find no save and
            // begin a new game.
            Store(Record(quest));
            login = std::make_unique<Task<void>>(GameProgressHandler::Login());
            // Login finishes over several frames; the bound of 20 s, 1280 frames, keeps a stuck
            // login from hanging the run.
            for (int i = 0; i < kPerSecond * 20 && !GameProgressHandler::IsLoaded(); ++i) rt->Frame(test::kFrame);
            ASSERT_TRUE(GameProgressHandler::IsLoaded());
        }
        rt->LoadScene(kMainMenu);
        // This frame carries out the scene change, and the menu's own first frame is the next one
        // a test runs.
        rt->Frame(test::kFrame);
        ASSERT_EQ(rt->activeScene().name, "Main_Menu");
        SceneObject* canvas = FindObject("Canvas_Main_Menu");
        ASSERT_NE(canvas, nullptr);
        menu = canvas->GetComponent<main_menu_controller>();
        ASSERT_NE(menu.get(), nullptr);
    }
    void Frames(int n) { rt->RunFrames(n, test::kFrame); }
    // Frames until done, at most the given seconds; whether it came true.
    bool Until(const std::function<bool()>& done, float seconds) {
        // The condition is tested before a frame is run, so nothing advances if it already holds.
        // A limit of 5 s allows at most 320 frames, and the return asks once more after the last
        // of them.
        for (int i = 0; i < static_cast<int>(seconds * kPerSecond) && !done(); ++i) Frames(1);
        return done();
    }
    // Splits the path at the first slash: the part before it must equal a root's name, and the
    // rest is looked up below that root. Without a slash the root itself is the result, and null
    // means that nothing matched.
    SceneObject* At(const std::string& path) {
        // By the scene's roots, as a click finds them: the live one of that name first.
        auto slash = path.find('/');
        SceneObject* found = nullptr;
        // Several roots can share a name, so the search does not stop at the first.
        for (SceneObject* root : rt->RootObjects(true)) {
            if (root->name() != path.substr(0, slash)) continue;
            SceneObject* o = root;
            if (slash != std::string::npos) {
                Transform* t = root->transform().Find(path.substr(slash + 1));
                o = t ? &t->sceneObject() : nullptr;
            }
            // An inactive match is kept just until an active one comes along. Tests can thus reach
            // hidden panels by path and still get the visible object when both exist.
            if (o && (!found || o->activeInHierarchy())) found = o;
        }
        return found;
    }
    // A path that finds nothing counts as not shown, so a misspelled name would satisfy a check
    // that something is hidden.
    bool Shown(const std::string& path) {
        SceneObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    Menu_Button* MapButton(const std::string& name) {
        SceneObject* o = At("Canvas_Main_Menu/" + name);
        return o ? o->GetComponent<Menu_Button>() : nullptr;
    }
    // The animator's info can be asked whether it has a given name but is not asked for the name
    // itself, so the known states are tried in turn. The two fallback texts match no state name
    // and make a failed comparison readable.
    std::string StateOf(Animator* a) {
        if (!a) return "(none)";
        AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        for (const char* s : {"main_menu_button_idle", "main_menu_button_click", "ui_lock_idle", "ui_lock"})
            if (info.IsName(s)) return s;
        return "?";
    }

    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<Runtime> rt;
    // Kept as a member because the login runs on over later frames and must outlive the call that
    // starts it.
    std::unique_ptr<Task<void>> login;
    Ref<main_menu_controller> menu;
    // Points into the input system and is fetched anew by each Load.
    TestInputSource* input = nullptr;
    // Zero leaves the size the runtime starts with; the values stay in force for later Load calls
    // in the same test.
    int screenW = 0, screenH = 0;  // the device's screen, when a test sets one
};

const char* const kMapButtons[] = {"ButtonThroneRoom", "ButtonSpider", "ButtonGoblinsCave",
                                   "ButtonDwarvenRooms", "ButtonEternalForge", "ButtonVerdantDepths"};

TEST_F(MainMenu, CreationHidesThePanelsAndSetsTheClockAndTheDailyButtonFollowsTheReward) {
    for (bool claimable : {false, true}) {
        SCOPED_TRACE(claimable ? "a reward to claim" : "nothing to claim");
        // Set before Load, as the daily button is decided while the menu is being created.
        DailyRewardManager::claimableForTests() = claimable;
        Load();
        for (const char* panel :
             {"Exit_Panel", "Buy_Gold_Panel", "Not_Enough_Gem", "Pause_Panel", "Daily_Reward_Panel"})
            EXPECT_FALSE(Shown(std::string("Canvas_Main_Menu/") + panel)) << panel;
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_FALSE(menu->isFading);
        EXPECT_EQ(menu->fadeTime, 0.5f);
        EXPECT_EQ(Shown("Canvas_Main_Menu/Daily_Reward_Button"), claimable);
        ASSERT_NE(menu->_playerController.get(), nullptr) << "the hero on Player_Main_Menu";
        EXPECT_TRUE(menu->_playerController->inventoryopened);
        EXPECT_TRUE(menu->_playerController->isMainMenu);
        EXPECT_NE(menu->questManager.get(), nullptr);

        // The daily button is asked again when the panel closes and when the app comes back.
        DailyRewardManager::claimableForTests() = !claimable;
        // Changing the flag moves nothing by itself; closing the panel makes the menu ask again.
        // The flag is flipped in between, so a button left as it was would fail.
        menu->CloseDailyRewardPanel();
        EXPECT_EQ(Shown("Canvas_Main_Menu/Daily_Reward_Button"), !claimable);
        DailyRewardManager::claimableForTests() = claimable;
        // A pause followed by a resume stands for the app going to the background and coming back.
        rt->SetPaused(true);
        rt->SetPaused(false);
        EXPECT_EQ(Shown("Canvas_Main_Menu/Daily_Reward_Button"), claimable);
    }
}

TEST_F(MainMenu, FirstFrameFadesInMarksTheTutorialAndPicksKingOrSpeechByQuest) {
    struct Case {
        int quest;
        bool king, speech;
    };
    // The boundary lies between quests 1 and 2: below it the speech is shown, from 2 on the king,
    // and never both.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, true, false}, {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("quest " + std::to_string(c.quest));
        Load(true, c.quest);
        // Still the stored 8, because Load stops before the menu's first frame; the check after
        // Frames(1) sees 10.
        EXPECT_EQ(GameProgressHandler::playerData()->tutorialIndex, 8);
        Frames(1);
        EXPECT_EQ(Shown("Main_Menu_Root/king"), c.king);
        EXPECT_EQ(Shown("Canvas_Main_Menu/KavriDialogue"), c.speech);
        EXPECT_EQ(GameProgressHandler::playerData()->tutorialIndex, 10);

        Image* fade = At("Canvas_Main_Menu/Fade")->GetComponent<Image>();
        EXPECT_EQ(fade->alpha(), 1.f) << "opaque at start";
        // 0.2 s is 12.8 frames, cut to 12. With the frame already run, these 11 make 12 frames or
        // 0.1875 s, just short of the wait; the two after them reach 0.21875 s, just past it.
        Frames(static_cast<int>(0.2f * kPerSecond) - 1);
        EXPECT_FALSE(menu->isFading) << "the fade waits 0.2 s";
        Frames(2);
        EXPECT_TRUE(menu->isFading);
        // One second is twice the 0.5 s fade time, enough for the fade to finish.
        EXPECT_TRUE(Until([&] { return fade->visibleAlpha() == 0; }, 1)) << fade->visibleAlpha();
    }
    // The mark is stored with the next write.
    EXPECT_EQ(Stored().find("\"tutorialIndex\": 10"), std::string::npos);
    // The new index was changed in memory alone until here, which the check above shows by not
    // finding it in the file. The forced save does not wait for the throttle.
    GameProgressHandler::ForceSaveGameProgress();
    Frames(2);
    EXPECT_NE(Stored().find("\"tutorialIndex\": 10"), std::string::npos) << Stored();
}

TEST_F(MainMenu, WithoutARecordTheMenuAndItsButtonsReadQuestZeroAndWriteNothing) {
    Load(false);
    LogCapture log;  // from the menu's creation on (the keeper's scene-change save is not the menu's)
    Frames(kPerSecond);
    EXPECT_FALSE(Shown("Main_Menu_Root/king"));
    EXPECT_TRUE(Shown("Canvas_Main_Menu/KavriDialogue"));
    // Without a record the buttons go by quest 0, where the throne room is open and the goblins'
    // cave is not.
    EXPECT_FALSE(MapButton("ButtonThroneRoom")->isLocked);
    EXPECT_TRUE(MapButton("ButtonGoblinsCave")->isLocked);
    // Closing the options panel normally saves. With no record it must neither write a file nor
    // log an error.
    menu->OptionsPanelOn();
    Frames(2);
    menu->OptionsPanelOff();
    Frames(2);
    EXPECT_FALSE(fs->Exists(GameProgressHandler::MainFileName));
    for (const LogLine& l : log.lines())
        EXPECT_TRUE(l.level != LogLevel::Error && l.level != LogLevel::Exception) << l.text;
}

TEST_F(MainMenu, EscapeTogglesTheExitPanelAndTheClock) {
    Load();
    Frames(2);
    input->Key("escape", true);
    Frames(1);
    EXPECT_TRUE(Shown("Canvas_Main_Menu/Exit_Panel"));
    EXPECT_EQ(Time::timeScale(), 0.f);
    input->Key("escape", false);
    // A frame with the key up lies between the two presses, and letting go must not toggle the
    // panel.
    Frames(1);
    EXPECT_TRUE(Shown("Canvas_Main_Menu/Exit_Panel")) << "holding the key does not toggle again";
    input->Key("escape", true);
    Frames(1);
    EXPECT_FALSE(Shown("Canvas_Main_Menu/Exit_Panel"));
    EXPECT_EQ(Time::timeScale(), 1.f);

    // No hides it too; Yes says goodbye and quits.
    menu->ShowExitPanel();
    ClickButtonAtPath("Canvas_Main_Menu/Exit_Panel/No_Button");
    EXPECT_FALSE(Shown("Canvas_Main_Menu/Exit_Panel"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    LogCapture log;
    menu->ShowExitPanel();
    EXPECT_EQ(Time::timeScale(), 0.f);
    ClickButtonAtPath("Canvas_Main_Menu/Exit_Panel/Yes_Button");
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "Kilépés..."));
    // The quit is looked for after one more frame, not in the click itself.
    Frames(1);
    EXPECT_TRUE(rt->hasQuit());
}

TEST_F(MainMenu, CameraDepthAndFogFollowTheAspect) {
    struct Case {
        int w, h;
        float z, fogEnd;
    };
    // At 16:9 the distance is 13. A narrower screen moves the camera back in proportion: for 4:3
    // that is 13 * (16/9) / (4/3) = 17.3333. A wider one, here about 2.33, stays at 13. The fog
    // end keeps 60 beyond the camera's z, so 60 + 13 = 73 and 60 + 17.3333 = 77.3333.
    const Case cases[] = {{1920, 1080, -13.f, 73.f}, {1440, 1080, -17.3333f, 77.3333f}, {2516, 1080, -13.f, 73.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        screenW = c.w;
        screenH = c.h;
        Load();
        SceneObject* cam = FindObject("Main Camera");
        auto* follower = cam->GetComponent<camera_follower_mainmenu>();
        ASSERT_NE(follower, nullptr);
        EXPECT_NEAR(follower->Z_distance, c.z, 1e-3f);
        EXPECT_NEAR(cam->transform().position().z, c.z, 1e-3f);
        EXPECT_EQ(cam->transform().position().x, 0.f) << "x and y kept";
        EXPECT_EQ(cam->transform().position().y, 1.f);
        EXPECT_NEAR(RenderSettings::fogEndDistance(), c.fogEnd, 1e-3f);
        EXPECT_TRUE(RenderSettings::fog());
        EXPECT_TRUE(Application::screenNeverSleeps());
    }
    // The formula is also checked without a scene, at the same three aspects.
    EXPECT_EQ(camera_follower_mainmenu::DistanceForAspect(2.33f), -13.f);
    EXPECT_NEAR(camera_follower_mainmenu::DistanceForAspect(4.f / 3.f), -17.3333f, 1e-3f);
    EXPECT_EQ(camera_follower_mainmenu::DistanceForAspect(16.f / 9.f), -13.f);
}

TEST_F(MainMenu, LoadlevelPlaysTheButtonOfThatSceneOnly) {
    struct Case {
        int index;
        const char* button;  // nullptr: no map button
    };
    // The index is the scene to load, not the button's place on the map. Scene 5 is missing
    // because it is the menu itself, and scene 1 has no button, so there every animator must stay
    // idle.
    const Case cases[] = {{1, nullptr}, {2, "ButtonThroneRoom"}, {3, "ButtonGoblinsCave"}, {4, "ButtonDwarvenRooms"},
                          {6, "ButtonSpider"}, {7, "ButtonEternalForge"}, {8, "ButtonVerdantDepths"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.index));
        // A fresh menu for each case: Loadlevel leaves its button in the click state and starts
        // the leave, which would spoil the next case.
        Load();
        Frames(2);
        menu->Loadlevel(c.index);
        Frames(1);
        for (const char* name : kMapButtons) {
            Animator* a = At(std::string("Canvas_Main_Menu/") + name)->GetComponent<Animator>();
            bool expected = c.button && std::string(c.button) == name;
            EXPECT_EQ(StateOf(a), expected ? "main_menu_button_click" : "main_menu_button_idle") << name;
        }
    }
}

TEST_F(MainMenu, TheLevelLoadsAfterTheFadeWithTheMusicDucked) {
    for (int index : {1, 2, 3}) {
        SCOPED_TRACE("scene " + std::to_string(index));
        Load();
        Frames(kPerSecond);
        LogCapture log;
        // Shortened before the call so that the expected moment is known: 0.5 s of waiting, 0.5 s
        // of fade and 0.25 s of delay put the load 1.25 s after Loadlevel.
        menu->loaddelay = 0.25f;
        const double start = rt->clocks().time;
        const double due = start + 0.5 + menu->fadeTime + menu->loaddelay;
        menu->Loadlevel(index);
        // Ends one second after the due time even if the level never loads, so a failure shows in
        // the checks below and not as a hang.
        while (rt->activeScene().buildIndex == kMainMenu && rt->clocks().time < due + 1) {
            // The fade message must not be logged during the first half second; after that the
            // exact line is expected.
            if (rt->clocks().time < start + 0.5) { EXPECT_FALSE(log.contains("WaitFor Fade Corutine")); }
            Frames(1);
        }
        EXPECT_TRUE(log.containsExact(LogLevel::Info, "WaitFor Fade Corutine"));
        EXPECT_EQ(rt->activeScene().buildIndex, index);
        // The load may not come early, apart from rounding, and may be up to two frames late,
        // since the steps of the wait end on frame boundaries.
        EXPECT_GE(rt->clocks().time, due - 1e-9);
        EXPECT_LE(rt->clocks().time, due + 2.0 * test::kFrame);
        // The mixer keeps the duck across the load.
        float db = 0;
        AudioMixer* mixer = Resources::Load<AudioMixer>("MainMixer");
        ASSERT_NE(mixer, nullptr);
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
        // Read after the new scene is active: the music volume of -40 dB must not have been put
        // back by the scene change.
        EXPECT_NEAR(db, -40.f, 0.01f);
    }
}

TEST_F(MainMenu, LoadWaitsOnScaledTime) {
    Load();
    Frames(kPerSecond);
    menu->Loadlevel(3);
    // The clock is stopped right after the call, so the leave is already under way when it has to
    // hold. Three seconds of frames would otherwise be enough, as the same limit is allowed once
    // the clock runs again.
    Time::setTimeScale(0);
    Frames(3 * kPerSecond);
    EXPECT_EQ(rt->activeScene().buildIndex, kMainMenu) << "a stopped clock holds the leave";
    Time::setTimeScale(1);
    EXPECT_TRUE(Until([&] { return rt->activeScene().buildIndex == 3; }, 3));
}

TEST_F(MainMenu, PauseAndResume) {
    Load();
    Frames(2);
    ClickButtonAtPath("Canvas_Main_Menu/Pause_Button");
    EXPECT_TRUE(Shown("Canvas_Main_Menu/Pause_Panel"));
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Reached by path while the clock is stopped; the test checks the animator's flag and not its
    // movement.
    Animator* pulse = At("Canvas_Main_Menu/Pause_Panel/Continue_Button")->GetComponent<Animator>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->GetBool("Pulsate"));
    LogCapture log;
    ClickButtonAtPath("Canvas_Main_Menu/Pause_Panel/Continue_Button");
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "Resume Game: 1"));
    EXPECT_FALSE(Shown("Canvas_Main_Menu/Pause_Panel"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    // The pause panel's options button opens the options.
    ClickButtonAtPath("Canvas_Main_Menu/Pause_Button");
    // Clicked from the paused state, so the options must open although scaled time stands still.
    ClickButtonAtPath("Canvas_Main_Menu/Pause_Panel/Options_Button");
    EXPECT_TRUE(Shown("Canvas_Main_Menu/Options_Panel"));
}

TEST_F(MainMenu, TheOptionsCloseButtonStoresTheAutoPotionAndSaves) {
    Load();
    auto* panel = At("Canvas_Main_Menu/Options_Panel")->GetComponent<Options_Panel>();
    // The panel prepares itself over several frames, and clicking its controls before that would
    // test an unfinished panel.
    ASSERT_TRUE(Until([&] { return panel->setUpDone(); }, 5));
    ClickButtonAtPath("Canvas_Main_Menu/Options_Button");
    Frames(2);
    ASSERT_TRUE(Shown("Canvas_Main_Menu/Options_Panel"));
    ClickButtonAtPath("Canvas_Main_Menu/Options_Panel/Auto_Heal/HealUnlockButton");
    // The unlock costs 100 of the 150 gems and takes effect at once, unlike the toggle below,
    // which changes the record when the panel closes.
    EXPECT_EQ(GameProgressHandler::playerData()->playerGem, 50);
    EXPECT_EQ(GameProgressHandler::playerData()->autoHeal, AutoPotionStatus::Active) << "an unlock is paid at once";
    ClickButtonAtPath("Canvas_Main_Menu/Options_Panel/Auto_Heal/Auto_Heal_Toggle");
    EXPECT_EQ(GameProgressHandler::playerData()->autoHeal, AutoPotionStatus::Active)
        << "the switch waits for the close";
    // Six seconds take the test past the throttle window of the unlock's save before the panel is
    // closed.
    Frames(6 * kPerSecond);
    ClickButtonAtPath("Canvas_Main_Menu/Options_Panel/Close_Button");
    EXPECT_FALSE(Shown("Canvas_Main_Menu/Options_Panel"));
    EXPECT_EQ(GameProgressHandler::playerData()->autoHeal, AutoPotionStatus::InActive);
    Frames(6 * kPerSecond);
    // The status is stored as a number, and 2 stands for InActive.
    EXPECT_NE(Stored().find("\"autoHeal\": 2"), std::string::npos) << Stored();

    // Too few gems: the menu's own pop-up, closed by its button.
    ClickButtonAtPath("Canvas_Main_Menu/Options_Button");
    Frames(2);
    // The 50 gems left do not cover this unlock, so the menu must show its pop-up.
    ClickButtonAtPath("Canvas_Main_Menu/Options_Panel/Auto_Stamina/StaminaUnlockButton");
    EXPECT_TRUE(Shown("Canvas_Main_Menu/Not_Enough_Gem"));
    ClickButtonAtPath("Canvas_Main_Menu/Not_Enough_Gem/Close_Button");
    EXPECT_FALSE(Shown("Canvas_Main_Menu/Not_Enough_Gem"));
}

TEST_F(MainMenu, BuyGoldScrollEasesToTheGemEndAndStopsExactlyThere) {
    Load();
    Frames(2);
    ClickButtonAtPath("Canvas_Main_Menu/Not_Enough_Gem/Close_Button");
    // Shown by hand so that the next click has something to hide: opening the gold panel must
    // close the gem pop-up.
    menu->Not_Enough_Gem->SetActive(true);
    ClickButtonAtPath("Canvas_Main_Menu/Buy_Gold_Button");
    EXPECT_TRUE(Shown("Canvas_Main_Menu/Buy_Gold_Panel"));
    EXPECT_FALSE(Shown("Canvas_Main_Menu/Not_Enough_Gem"));
    ScrollView* scroll = At("Canvas_Main_Menu/Buy_Gold_Panel/Scroll_View")->GetComponent<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.f) << "untouched in the frame of the click";
    // Frame k after the click shows smoothstep(k frames / 1 s).
    std::vector<float> samples;
    // Four frames more than the one second scroll, to see that it stays at the end and does not
    // overshoot.
    for (int i = 0; i < kPerSecond + 4; ++i) {
        Frames(1);
        samples.push_back(scroll->horizontalNormalizedPosition());
    }
    for (size_t k = 0; k < samples.size(); ++k) {
        // Sample k was taken after k + 1 frames. Halfway, at 32 frames, t is 0.5 and the curve
        // gives 0.25 * 2 = 0.5; at 16 frames t is 0.25 and it gives 0.0625 * 2.5 = 0.15625.
        float t = std::min(1.f, static_cast<float>(k + 1) * test::kFrame);
        float expected = t * t * (3.f - 2.f * t);
        EXPECT_NEAR(samples[k], expected, 1e-4f) << "frame " << k + 1;
    }
    // An exact comparison, tighter than the tolerance above: the last step must set the end value
    // itself.
    EXPECT_EQ(samples.back(), 1.f);

    // Closing saves and redraws the options panel's gem text.
    Frames(6 * kPerSecond);
    // Deleted after the wait, so that a file found below can come just from the save made by
    // closing the panel. With the throttle window over, that save is written without a delay.
    fs->Delete(GameProgressHandler::MainFileName);
    ClickButtonAtPath("Canvas_Main_Menu/Buy_Gold_Panel/Close_Button");
    EXPECT_FALSE(Shown("Canvas_Main_Menu/Buy_Gold_Panel"));
    Frames(2);
    EXPECT_TRUE(fs->Exists(GameProgressHandler::MainFileName));
}

TEST_F(MainMenu, TheScrollRunsOnUnscaledTime) {
    Load();
    Frames(2);
    // Stopped before the panel opens, so the scroll gets no scaled time at all and must still
    // arrive within its second.
    Time::setTimeScale(0);
    menu->BuyGoldPanelOn();
    Frames(kPerSecond + 2);
    ScrollView* scroll = At("Canvas_Main_Menu/Buy_Gold_Panel/Scroll_View")->GetComponent<ScrollView>();
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 1.f);
}

// ---------------------------------------------------------------- map buttons

TEST_F(MainMenu, ButtonsUnlockFromTheirQuest) {
    struct Case {
        int quest, unlockAt;
        bool lockImage, locked;
    };
    // Quest 4 is one short of the unlock at 5, quest 5 meets it exactly, and quest 6 is past it.
    // The last case is far beyond it but has no lock image, and then the button stays locked.
    const Case cases[] = {{4, 5, true, true}, {5, 5, true, false}, {6, 5, true, false}, {9, 5, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("quest " + std::to_string(c.quest) + (c.lockImage ? "" : ", no lock image"));
        Load(true, c.quest);
        Menu_Button* b = MapButton("ButtonDwarvenRooms");
        // Changed between Load and the first frame, because that frame is where the button
        // compares its unlock quest with the record.
        b->UnlockQuestIndex = c.unlockAt;
        if (!c.lockImage) b->LockImage = nullptr;
        Frames(1);
        EXPECT_EQ(b->isLocked, c.locked);
        Image* own = b->sceneObject().GetComponent<Image>();
        if (c.lockImage) {
            EXPECT_EQ(Shown("Canvas_Main_Menu/ButtonDwarvenRooms/LockImage"), c.locked);
            EXPECT_EQ(own->enabled(), !c.locked);
        } else {
            EXPECT_TRUE(Shown("Canvas_Main_Menu/ButtonDwarvenRooms/LockImage")) << "nothing to hide";
            EXPECT_FALSE(own->enabled());
            // Called in both directions to show that neither changes the state when there is no
            // image to show or hide.
            b->LockButton();
            b->UnlockButton();
            EXPECT_TRUE(b->isLocked) << "lock and unlock need a lock image";
        }
    }
    // The shipped locks at quest 3.
    Load(true, 3);
    Frames(1);
    for (const char* name : kMapButtons) {
        // At quest 3 two of the six buttons are open with the values stored in the scene.
        bool open = std::string(name) == "ButtonThroneRoom" || std::string(name) == "ButtonSpider";
        EXPECT_EQ(MapButton(name)->isLocked, !open) << name;
    }
    Menu_Button* throne = MapButton("ButtonThroneRoom");
    // Locking a button that was open must bring the lock image back and turn the button's own
    // image off again.
    throne->LockButton();
    EXPECT_TRUE(Shown("Canvas_Main_Menu/ButtonThroneRoom/LockImage"));
    EXPECT_FALSE(throne->sceneObject().GetComponent<Image>()->enabled());
}

TEST_F(MainMenu, LockedAndOpenClicks) {
    Load(true, 3);
    Frames(2);
    // Empties the list of played sounds, so that the lookups below find what these clicks caused
    // and nothing from the menu's start.
    Audio::ClearPlays();
    ClickButtonAtPath("Canvas_Main_Menu/ButtonGoblinsCave");
    Frames(1);
    EXPECT_EQ(StateOf(At("Canvas_Main_Menu/ButtonGoblinsCave/LockImage")->GetComponent<Animator>()), "ui_lock");
    const SoundRecord* lock = Audio::LastPlay("lock_moving_left_right");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->source, "ButtonGoblinsCave");
    // A locked click has its own sound and must not play the normal one as well.
    EXPECT_EQ(Audio::CountPlays("button_hit"), 0u);
    // As long as the open button below is given to change the scene, so a load started by the
    // locked button would show.
    Frames(3 * kPerSecond);
    EXPECT_EQ(rt->activeScene().buildIndex, kMainMenu) << "a locked button loads nothing";

    ClickButtonAtPath("Canvas_Main_Menu/ButtonThroneRoom");
    Frames(1);
    EXPECT_EQ(StateOf(At("Canvas_Main_Menu/ButtonThroneRoom")->GetComponent<Animator>()), "main_menu_button_click");
    const SoundRecord* hit = Audio::LastPlay("button_hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->source, "ButtonThroneRoom");
    EXPECT_TRUE(Until([&] { return rt->activeScene().buildIndex == 2; }, 3));
}

TEST_F(MainMenu, ButtonsArePinnedOverTheirMapPoint) {
    // The canvas then measures 2400 by 1080, as asserted below, and a viewport fraction turns
    // directly into a canvas position.
    screenW = 2400;
    screenH = 1080;
    Load();
    Frames(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Menu_Button* b = MapButton("ButtonVerdantDepths");
    RectTransform* canvas = At("Canvas_Main_Menu")->GetComponent<RectTransform>();
    ASSERT_EQ(canvas->rect().width, 2400.f);
    ASSERT_EQ(canvas->rect().height, 1080.f);
    struct Case {
        float vx, vy;
    };
    for (const Case& c : {Case{0.25f, 0.75f}, Case{0.5f, 0.5f}, Case{0.9f, 0.1f}}) {
        // Works backwards: the map point is placed in the world where the camera sees it at the
        // chosen fraction, 20 units ahead. Pin must then find the same spot, so 0.25 and 0.75 give
        // x = 600 and y = 810.
        b->menubutton_Transform->setPosition(cam->ViewportToWorldPoint(Vector3(c.vx, c.vy, 20)));
        // Called by hand, so the new place counts at once without running a frame.
        b->Pin();
        Vector2 p = b->sceneObject().GetComponent<RectTransform>()->anchoredPosition();
        EXPECT_NEAR(p.x, c.vx * 2400, 0.05f);
        EXPECT_NEAR(p.y, c.vy * 1080, 0.05f);
    }
}

// ---------------------------------------------------------------- the options panel as a player uses it

TEST_F(MainMenu, OptionsPanelGraphicsMusicDragCreditsAndLeftHanded) {
    screenW = 2400;
    screenH = 1080;
    Load();
    // Goes through the test input and then runs a frame, so the click is handled as a player's
    // would be, unlike ClickButtonAtPath, after which tests check at once.
    auto click = [&](const std::string& path) {
        input->Click(path);
        Frames(1);
    };
    const std::string P = "Canvas_Main_Menu/Options_Panel/";
    auto* panel = At("Canvas_Main_Menu/Options_Panel")->GetComponent<Options_Panel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Until([&] { return panel->setUpDone(); }, 5)) << "the panel sets itself up first";
    click("Canvas_Main_Menu/Options_Button");
    Frames(2);
    ASSERT_TRUE(Shown("Canvas_Main_Menu/Options_Panel"));

    // Remembered because the test does not assume a starting level; it asks for a change and for
    // the stored preference to match the new level.
    const GraphicsLevel before = GraphicsQuality::CurrentLevel();
    click(P + "Graphics/Graphics_Left");
    EXPECT_NE(GraphicsQuality::CurrentLevel(), before);
    EXPECT_EQ(PreferenceStore::GetInt("graphics_level", -1), static_cast<int>(GraphicsQuality::CurrentLevel()));

    // The music slider spans x 1050..1350 at y 590 on this screen: a drag from its right end to 0.3.
    input->TouchDown(0, Vector2(1340, 590));
    Frames(1);
    // The drag has a frame for each position, so that press, moves and release are seen as
    // separate events. It ends at x 1140, and (1140 - 1050) / 300 = 0.3.
    input->TouchMove(0, Vector2(1200, 590));
    Frames(1);
    input->TouchMove(0, Vector2(1140, 590));
    Frames(1);
    input->TouchUp(0);
    Frames(1);
    EXPECT_NEAR(panel->Music_Slider->value(), 0.3f, 1e-4f);
    EXPECT_NEAR(GameProgressHandler::playerData()->musicVolume, 0.3f, 1e-4f) << "the slider's own call";

    click(P + "Credits_Button");
    EXPECT_TRUE(Shown(P + "Credits_Panel"));
    Frames(kPerSecond);
    // The finger stays down for one frame and is then lifted; the credits get up to 3 s to close.
    input->TouchDown(0, Vector2(200, 200));
    Frames(1);
    input->TouchUp(0);
    EXPECT_TRUE(Until([&] { return !Shown(P + "Credits_Panel"); }, 3)) << "a tap skips the credits";

    ASSERT_NE(panel->LeftHandedPipa.get(), nullptr);
    // Hidden first, so that finding it active after the click shows that the button changed it.
    EXPECT_FALSE(panel->LeftHandedPipa->sceneObject().activeInHierarchy());
    click(P + "Left_Handed/Button_Left_Handed");
    EXPECT_EQ(PreferenceStore::GetInt("left_handed_mode", 0), 1);
    EXPECT_TRUE(panel->sceneObject().activeInHierarchy()) << "the panel stays open (the mirroring may move it)";
    EXPECT_TRUE(panel->LeftHandedPipa->sceneObject().activeInHierarchy());

    panel->ClosePanel();
    // Lets the throttle window run out, in case the save made on closing was put off behind an
    // earlier one.
    Frames(6 * kPerSecond);
    // Matches the start of the number only, so a float written with more digits, such as
    // 0.30000001, is accepted too.
    EXPECT_NE(Stored().find("\"musicVolume\": 0.3"), std::string::npos) << Stored();
}

}  // namespace
