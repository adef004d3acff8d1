// Graphics quality, the options panel, the language guess, the generated key table and the font fallback.
#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Generated/FontFallbackMappingInitializer.h"
#include "packages/localization/FontFallbackUtility.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/GraphicsQuality.h"
#include "Scripts/app/LanguageSelector.h"
#include "Scripts/app/LocalizationKeys.h"
#include "Scripts/app/MirrorView.h"
#include "Scripts/app/Options_Panel.h"
#include "Scripts/app/SettingsModule.h"
#include "Scripts/app/main_menu_controller.h"
#include "Scripts/services/RatingPromptManager.h"
#include "TestSupport.h"
#include "engine/content/FileSystem.h"
#include "engine/content/JsonRecord.h"
#include "engine/localization/Localization.h"
#include "engine/content/PreferenceStore.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Checks the player's settings against a runtime built on the shipped content: graphics levels,
// the options panel, the language guess, the string key table and the font fallback order. Much of
// the state under test is static and outlives a test, so this fixture clears it before building
// the runtime and again after dropping it. The panel tests add a progress record and a hand-wired
// panel; a press there changes the panel, then the record, the preferences or the save file,
// depending on the setting. Time moves when a test runs frames, which cool-downs and scene loads
// depend on.
class SettingsFixture : public testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::ResetForTests();
        GameProgressHandler::ResetStatics();
        MirrorView::ResetStatics();
        // Several tests take the existence of this file as proof of a save, so a file left by an
        // earlier test would make them pass or fail wrongly.
        Files().Delete(GameProgressHandler::MainFileName);
        rt = test::MakeRuntime(test::ShippedContent(), RegisterSettings);
    }
    void TearDown() override {
        // The runtime goes first, so that its objects are gone before the static state they work
        // with is cleared.
        rt.reset();
        GameProgressHandler::ResetStatics();
        zorv::FontFallbackUtility::ResetStatics();
        GraphicsQuality::ResetStatics();
        PreferenceStore::ResetForTests();
    }
    std::unique_ptr<Runtime> rt;
};

// ---------------------------------------------------------------- graphics quality

using GraphicsQualityTest = SettingsFixture;

TEST_F(GraphicsQualityTest, StoredLevelOutsideTheEnumAppliesHigh) {
    struct Case {
        const char* what;
        bool stored;
        int value;
        GraphicsLevel expected;
    };
    // The stored numbers run from best to lowest quality: 0 is High, 1 Medium, 2 Low. Values such
    // as 7 or -1 match no level and end as High, the same as a missing key.
    const Case cases[] = {
        {"missing", false, 0, GraphicsLevel::High}, {"7", true, 7, GraphicsLevel::High},
        {"-1", true, -1, GraphicsLevel::High},      {"0", true, 0, GraphicsLevel::High},
        {"1", true, 1, GraphicsLevel::Medium},      {"2", true, 2, GraphicsLevel::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore::ResetForTests();
        // Puts a level other than High in force first. Otherwise the High cases would pass even if
        // ApplyFromSave did nothing.
        GraphicsQuality::Apply(GraphicsLevel::Medium);
        if (c.stored) PreferenceStore::SetInt(GraphicsQuality::PrefKey, c.value);
        GraphicsQuality::ApplyFromSave();
        EXPECT_EQ(GraphicsQuality::CurrentLevel(), c.expected);
    }
}

TEST_F(GraphicsQualityTest, LevelsAreFractionsOfTheCapturedScaleAndNeverCompound) {
    RenderPipelineAsset* asset = QualitySettings::defaultRenderPipeline();
    ASSERT_NE(asset, nullptr);
    // Must be set before the first Apply, which captures the scale that later levels are computed
    // from.
    asset->renderScale = 0.9f;
    GraphicsQuality::Apply(GraphicsLevel::Low);
    EXPECT_FLOAT_EQ(asset->renderScale, 0.9f * 0.7f);
    GraphicsQuality::Apply(GraphicsLevel::Medium);
    // Medium follows Low here, yet gives 0.9 * 0.85 = 0.765. Had it been computed from the current
    // scale of 0.63, the result would be about 0.536.
    EXPECT_FLOAT_EQ(asset->renderScale, 0.9f * 0.85f);
    GraphicsQuality::Apply(GraphicsLevel::High);
    EXPECT_EQ(asset->renderScale, 0.9f) << "exactly the captured scale";
    // Repeated switching would expose rounding drift. The exact comparison afterwards holds
    // because High puts the captured number itself back.
    for (int i = 0; i < 5; ++i) {
        GraphicsQuality::Apply(GraphicsLevel::Low);
        GraphicsQuality::Apply(GraphicsLevel::High);
    }
    EXPECT_EQ(asset->renderScale, 0.9f);
}

TEST_F(GraphicsQualityTest, FrameCapWaterSettingsAndEvent) {
    int raised = 0;
    // The handler refers to a local counter while the event is static, so it has to be removed
    // before the test returns. The token identifies it for that.
    auto token = GraphicsQuality::LevelChanged().Add([&] { ++raised; });
    struct Case {
        GraphicsLevel level;
        int fps;
        bool ripples;
        int texture;
    };
    const Case cases[] = {{GraphicsLevel::High, 60, true, 256},
                          {GraphicsLevel::Medium, 60, true, 128},
                          {GraphicsLevel::Low, 30, false, 4}};
    for (const Case& c : cases) {
        GraphicsQuality::Apply(c.level);
        EXPECT_EQ(QualitySettings::targetFrameRate(), c.fps);
        EXPECT_EQ(QualitySettings::vSyncCount(), 0);
        EXPECT_EQ(GraphicsQuality::WaterRipplesEnabled(), c.ripples);
        EXPECT_EQ(GraphicsQuality::WaterRenderTextureSize(), c.texture);
    }
    EXPECT_EQ(raised, 3);

    // Low is already in force after the loop. The values taken here show that a repeated Apply
    // still informs listeners but does not redo the costly work or scale the asset a second time.
    int expensive = QualitySettings::expensiveApplyCount();
    float scale = QualitySettings::defaultRenderPipeline()->renderScale;
    GraphicsQuality::Apply(GraphicsLevel::Low);
    EXPECT_EQ(raised, 4) << "the level in force is raised again";
    EXPECT_EQ(QualitySettings::expensiveApplyCount(), expensive) << "but nothing is re-applied";
    EXPECT_EQ(QualitySettings::defaultRenderPipeline()->renderScale, scale);
    GraphicsQuality::LevelChanged().Remove(token);
}

TEST_F(GraphicsQualityTest, WithoutUniversalAssetOnlyCapAndWaterChange) {
    RenderPipelineAsset other;
    // A pipeline name other than the universal one makes ActiveUrpAsset return null. The scale is
    // then neither captured nor changed, while the frame cap still follows the level.
    other.pipeline = "Builtin";
    other.renderScale = 1;
    QualitySettings::setDefaultRenderPipeline(&other);
    GraphicsQuality::Apply(GraphicsLevel::Low);
    EXPECT_EQ(GraphicsQuality::ActiveUrpAsset(), nullptr);
    EXPECT_EQ(other.renderScale, 1.f);
    EXPECT_FALSE(GraphicsQuality::renderScaleCaptured());
    EXPECT_EQ(QualitySettings::targetFrameRate(), 30);
    // The settings hold the address of a local object, so it must be withdrawn before that object
    // goes out of scope.
    QualitySettings::setDefaultRenderPipeline(nullptr);
}

TEST_F(GraphicsQualityTest, SetLevelStoresAndWritesToDisk) {
    GraphicsQuality::SetLevel(GraphicsLevel::Medium);
    // The fallback of -5 is no level, so a missing key cannot be mistaken for a stored one. Medium
    // is stored as 1.
    EXPECT_EQ(PreferenceStore::GetInt(GraphicsQuality::PrefKey, -5), 1);
    // A clean store shows that SetLevel has already written to disk and left nothing for a later
    // flush.
    EXPECT_FALSE(PreferenceStore::dirty());
    EXPECT_EQ(GraphicsQuality::CurrentLevel(), GraphicsLevel::Medium);
}

// ---------------------------------------------------------------- options panel

TEST(OptionsPanelVolume, VolumeToDecibels) {
    struct Case {
        float volume, db, tolerance;
    };
    // The conversion is 20 * log10(volume): 0.5 gives -6.0206 and 0.0001 gives -80, which is also
    // the floor for zero and negative input. Volumes above 1 are held at 0 dB. NaN must end at the
    // floor too, as it would otherwise reach the mixer. A tolerance of 0 asks for the exact value.
    const Case cases[] = {{1.f, 0.f, 0.f},        {0.5f, -6.0206f, 1e-3f}, {0.f, -80.f, 1e-4f},
                          {0.0001f, -80.f, 1e-4f}, {-3.f, -80.f, 1e-4f},    {4.f, 0.f, 0.f},
                          {NAN, -80.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(Options_Panel::VolumeToDb(c.volume), c.db, c.tolerance);
    }
}

// Adds a progress record, a panel with its widgets wired by hand and a menu controller to the
// settings fixture. When a test body starts, the panel has finished its set-up and hidden itself,
// so tests that need it visible call Open first.
class OptionsPanelTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // The record has to be in place before the frames at the end run, because the panel's
        // set-up reads the volumes from it.
        auto data = std::make_unique<PlayerData>();
        data->activeQuestIndex = 3;
        data->tutorialIndex = 8;
        data->audioVolume = 0.5f;
        data->musicVolume = 0.3f;
        // Taken before the move, since ownership passes to GameProgressHandler. The pointer lets
        // tests look at the very record the panel changes.
        record = data.get();
        GameProgressHandler::SetPlayerDataForTests(std::move(data));

        SceneObject* root = rt->CreateObject("Options_Panel");
        root->AddComponent<RectTransform>();
        panel = root->AddComponent<Options_Panel>();
        panel->isMainMenu = true;
        panel->mainMixer = Resources::Load<AudioMixer>("MainMixer");
        panel->Audio_Slider = Child(root, "Audio_Slider")->AddComponent<Slider>();
        panel->Music_Slider = Child(root, "Music_Slider")->AddComponent<Slider>();
        panel->HealPipa = Rect(root, "HealPipa");
        panel->HealUnlockButton = Rect(root, "HealUnlockButton");
        // Has to be the first child of the unlock button, because the price is looked up there by
        // position.
        Child(panel->HealUnlockButton->sceneObject(), "Price")->AddComponent<Text>();
        panel->HealLockButton = Rect(root, "HealLockButton");
        panel->StaminaPipa = Rect(root, "StaminaPipa");
        panel->StaminaUnlockButton = Rect(root, "StaminaUnlockButton");
        panel->StaminaLockButton = Rect(root, "StaminaLockButton");
        panel->AutoTextHeal = Child(root, "AutoTextHeal")->AddComponent<Text>();
        panel->TotalGemText = Child(root, "TotalGemText")->AddComponent<Text>();
        panel->GraphicsLevelText = Child(root, "GraphicsLevelText")->AddComponent<Text>();
        panel->LeftHandedPipa = Rect(root, "LeftHandedPipa");
        panel->QuestIndexInputField = Child(root, "QuestIndex")->AddComponent<InputField>();

        SceneObject* menu = rt->CreateObject("Main_Menu");
        menuController = menu->AddComponent<main_menu_controller>();
        SceneObject* popup = rt->CreateObject("Not_Enough_Gem", false);
        menuController->Not_Enough_Gem = popup;

        // Set-up happens while frames run, so every reference above must be assigned by now.
        rt->RunFrames(2, test::kFrame);
    }
    SceneObject* Child(SceneObject& parent, const char* name) {
        SceneObject* o = rt->CreateObject(name);
        o->transform().SetParent(&parent.transform(), false);
        return o;
    }
    SceneObject* Child(SceneObject* parent, const char* name) { return Child(*parent, name); }
    RectTransform* Rect(SceneObject* parent, const char* name) { return Child(parent, name)->AddComponent<RectTransform>(); }
    // Activates the panel and runs one frame so that its activation code can take effect. That
    // single frame is far shorter than the language cool-down.
    void Open() {
        panel->sceneObject().SetActive(true);
        rt->RunFrames(1, test::kFrame);
    }
    static bool Shown(const Ref<RectTransform>& r) { return r->sceneObject().activeSelf(); }
    std::string SelectedName() { return Localization::selectedLocale()->name; }

    // Borrowed pointers: the record belongs to GameProgressHandler, the two components to the
    // runtime. None may be used after TearDown.
    PlayerData* record = nullptr;
    Options_Panel* panel = nullptr;
    main_menu_controller* menuController = nullptr;
};

TEST_F(OptionsPanelTest, SetUpLoadsTheRecordAndHidesThePanel) {
    ASSERT_TRUE(panel->setUpDone());
    EXPECT_FALSE(panel->sceneObject().activeSelf());
    EXPECT_EQ(panel->sceneObject().GetComponent<RectTransform>()->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(panel->LocalesList.size(), Localization::availableLocales().size());
    // The last valid index, not the count, so stepping wraps at maxIndex + 1.
    EXPECT_EQ(panel->maxIndex, static_cast<int>(panel->LocalesList.size()) - 1);
    EXPECT_FLOAT_EQ(panel->Audio_Slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(panel->Music_Slider->value(), 0.3f);
    float db = 0;
    ASSERT_TRUE(panel->mainMixer->GetFloat("SFXVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-3f);
    ASSERT_TRUE(panel->mainMixer->GetFloat("MusicVolume", db));
    // For a music volume of 0.3 this is about -10.46 dB.
    EXPECT_NEAR(db, 20.f * std::log10(0.3f), 1e-4f);
    Text* price = panel->HealUnlockButton->transform().GetChild(0)->sceneObject().GetComponent<Text>();
    EXPECT_EQ(price->text(), "100   <sprite=\"icon_gem\" index=0 tint=0 >");
    // The fixture does not set the gems, so the 20 is what a new record starts with.
    EXPECT_EQ(panel->TotalGemText->text(), "<sprite=\"icon_gem\" index=0 tint=0 >   20");
    // Set-up also writes the locale it settled on into the preferences, without any button press.
    EXPECT_EQ(PreferenceStore::GetString("selected-locale"), SelectedName());
}

TEST_F(OptionsPanelTest, LocaleSteppingWrapsBothWays) {
    Open();
    const int count = static_cast<int>(panel->LocalesList.size());
    // With a single locale both directions would stay at index 0 and prove nothing.
    ASSERT_GE(count, 2);
    // Starts at the last entry so that one step up has to wrap. With three locales, up goes from 2
    // to 0 and down from 0 back to 2.
    panel->LocalizeIndex = count - 1;
    panel->ChangeLocaleUp();
    EXPECT_EQ(panel->LocalizeIndex, 0);
    EXPECT_EQ(SelectedName(), panel->LocalesList[0].name);
    EXPECT_EQ(PreferenceStore::GetString("selected-locale"), panel->LocalesList[0].name);
    // Without this wait the next press would fall into the cool-down and be ignored.
    rt->RunFrames(20, test::kFrame);  // past the cool-down
    panel->ChangeLocaleDown();
    EXPECT_EQ(panel->LocalizeIndex, count - 1);
    EXPECT_EQ(SelectedName(), panel->LocalesList[static_cast<size_t>(count - 1)].name);
}

TEST_F(OptionsPanelTest, SecondPressWithinCooldownStepsOnceAlsoWhilePaused) {
    Open();
    // The second round stops game time with a scale of 0. The cool-down has to count real time, or
    // the buttons would stay blocked for as long as the game is paused.
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        Time::setTimeScale(scale);
        LogCapture log;
        int start = panel->LocalizeIndex;
        panel->ChangeLocaleUp();
        rt->RunFrames(6, test::kFrame);  // < 0.2 s of real time
        panel->ChangeLocaleUp();
        // Two presses were made but one step counts. The modulo covers a start at the last locale.
        EXPECT_EQ(panel->LocalizeIndex, (start + 1) % (panel->maxIndex + 1));
        EXPECT_EQ(log.count("Change Locale_Up"), 1u);
        rt->RunFrames(8, test::kFrame);  // 14 frames > 0.2 s
        EXPECT_FALSE(panel->localebuttonhit);
        panel->ChangeLocaleUp();
        EXPECT_EQ(log.count("Change Locale_Up"), 2u);
        // Lets the cool-down of the last press run out, so the next round starts with a free
        // button.
        rt->RunFrames(20, test::kFrame);
    }
    // The time scale is global, and the last round left it at 0.
    Time::setTimeScale(1);
}

TEST_F(OptionsPanelTest, ClosingDuringCooldownDoesNotBlockTheLanguageButtons) {
    Open();
    panel->ChangeLocaleUp();
    // Closes in the same frame as the press, while the cool-down is still running. Opening again
    // runs one frame, well under 0.2 s, so the next press works because closing and reopening end
    // the cool-down, not because time has passed.
    panel->ClosePanel();
    Open();
    int before = panel->LocalizeIndex;
    panel->ChangeLocaleUp();
    EXPECT_NE(panel->LocalizeIndex, before);
}

TEST_F(OptionsPanelTest, SelectedLocaleOutsideTheListFallsBackToTheFirst) {
    // Replaces the panel's list with an entry that Localization does not know, so Load cannot find
    // the selected locale in it.
    panel->LocalesList = {Locale{"Klingon", "tlh"}};
    panel->maxIndex = 0;
    panel->Load();
    EXPECT_EQ(panel->LocalizeIndex, 0);
    // The locale ends as the first in Localization's own list, not as the entry placed in the
    // panel.
    EXPECT_EQ(SelectedName(), Localization::availableLocales()[0].name);
}

TEST_F(OptionsPanelTest, LocaleSelectedRefusesAnIndexOutsideTheList) {
    LogCapture log;
    std::string before = SelectedName();
    // Called without a panel instance. The two values lie past the end and below zero; each must
    // leave the selection alone and log one message.
    Options_Panel::LocaleSelected(99);
    Options_Panel::LocaleSelected(-1);
    EXPECT_EQ(SelectedName(), before);
    EXPECT_EQ(log.count("[Options_Panel] No locale at index"), 2u);
}

TEST_F(OptionsPanelTest, GraphicsSteppingStaysAtTheEndsButStores) {
    Open();
    struct Case {
        GraphicsLevel from;
        bool up;
        GraphicsLevel to;
        const char* label;
    };
    // Up means better quality, so the stored number falls: Low 2, Medium 1, High 0. Steps beyond
    // High or Low keep the level.
    const Case cases[] = {{GraphicsLevel::Low, true, GraphicsLevel::Medium, "Medium"},
                          {GraphicsLevel::Medium, true, GraphicsLevel::High, "High"},
                          {GraphicsLevel::High, true, GraphicsLevel::High, "High"},
                          {GraphicsLevel::High, false, GraphicsLevel::Medium, "Medium"},
                          {GraphicsLevel::Low, false, GraphicsLevel::Low, "Low"}};
    // The label is localized text, so the English names in the table need the English locale.
    Localization::SetSelectedLocale("en");
    for (const Case& c : cases) {
        GraphicsQuality::Apply(c.from);
        // Removed after Apply, so a number found later was stored by the button press. This
        // matters at the ends, where the level stays the same but must still be stored.
        PreferenceStore::DeleteKey(GraphicsQuality::PrefKey);
        if (c.up) panel->ChangeGraphicsUp();
        else panel->ChangeGraphicsDown();
        EXPECT_EQ(GraphicsQuality::CurrentLevel(), c.to);
        EXPECT_EQ(PreferenceStore::GetInt(GraphicsQuality::PrefKey, -1), static_cast<int>(c.to));
        EXPECT_EQ(panel->GraphicsLevelText->text(), c.label);
    }
    panel->SetGraphicsLevel(3);
    EXPECT_EQ(GraphicsQuality::CurrentLevel(), GraphicsLevel::Low);
    // The argument is not the enum's number: 2 selects High here, while GraphicsLevel::Low is
    // stored as 2. A level must not be cast and passed in.
    panel->SetGraphicsLevel(2);
    EXPECT_EQ(GraphicsQuality::CurrentLevel(), GraphicsLevel::High);
}

TEST_F(OptionsPanelTest, VolumeStepsAndTheRecord) {
    Open();
    LogCapture log;
    // One step is 0.1, so 0.05 becomes 0.15. The slider and the record have to move together.
    panel->Audio_Slider->setValue(0.05f);
    panel->AddVolume();
    EXPECT_FLOAT_EQ(panel->Audio_Slider->value(), 0.15f);
    EXPECT_FLOAT_EQ(record->audioVolume, 0.15f);
    panel->Audio_Slider->setValue(0);
    // Drops messages from the earlier steps, so the count below shows whether ReduceVolume logged
    // at the lower end.
    log.clear();
    // Puts the mixer out of line with the slider. At volume 0 there is nothing to reduce, yet the
    // call must bring the mixer back to -80.
    panel->mainMixer->SetFloat("SFXVolume", 5);
    panel->ReduceVolume();
    EXPECT_EQ(panel->Audio_Slider->value(), 0.f);
    EXPECT_EQ(log.count("ReduceVolume"), 0u);
    float db = 0;
    panel->mainMixer->GetFloat("SFXVolume", db);
    EXPECT_EQ(db, -80.f) << "the value is applied again";

    // The upper end for music: adding at 1 logs nothing, while reducing from there takes a step to
    // 0.9 and logs it.
    panel->Music_Slider->setValue(1);
    panel->AddMusicVolume();
    EXPECT_EQ(log.count("AddMusicVolume"), 0u);
    panel->ReduceMusicVolume();
    EXPECT_EQ(log.count("ReduceMusicVolume"), 1u);
    EXPECT_NEAR(record->musicVolume, 0.9f, 1e-6f);
    EXPECT_FALSE(GameProgressHandler::savePending());
    EXPECT_FALSE(Files().Exists(GameProgressHandler::MainFileName)) << "volume changes request no save";
}

TEST_F(OptionsPanelTest, AutoPotionUnlockWith99And100Gems) {
    struct Case {
        int gems;
        AutoPotionStatus status;
        int gemsAfter;
        bool popup, saved;
    };
    // The price is 100 gems. With 99 nothing is taken, the popup opens and no file is written;
    // with exactly 100 the purchase goes through, leaves 0 and is saved.
    const Case cases[] = {{99, AutoPotionStatus::Locked, 99, true, false},
                          {100, AutoPotionStatus::Active, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        // Each round must start without a save file, because its existence is what tells whether
        // this purchase was saved.
        Files().Delete(GameProgressHandler::MainFileName);
        Open();
        menuController->Not_Enough_Gem->SetActive(false);
        record->playerGem = c.gems;
        // The status lives in two places, the record and the panel, so both are set to Locked
        // before buying.
        record->autoHeal = AutoPotionStatus::Locked;
        panel->SetAutoHeal(AutoPotionStatus::Locked);
        panel->BuyAutoHeal();
        EXPECT_EQ(panel->AutoHealPotionStatus, c.status);
        EXPECT_EQ(record->autoHeal, c.status) << "the record holds the unlock at once";
        EXPECT_EQ(record->playerGem, c.gemsAfter);
        EXPECT_EQ(menuController->Not_Enough_Gem->activeSelf(), c.popup);
        EXPECT_EQ(Files().Exists(GameProgressHandler::MainFileName), c.saved);
        // Active shows the tick and the text and hides both buttons; Locked shows the two buttons
        // instead.
        EXPECT_EQ(Shown(panel->HealPipa), c.status == AutoPotionStatus::Active);
        EXPECT_EQ(Shown(panel->HealUnlockButton), c.status == AutoPotionStatus::Locked);
        EXPECT_EQ(Shown(panel->HealLockButton), c.status == AutoPotionStatus::Locked);
        EXPECT_EQ(panel->AutoTextHeal->sceneObject().activeSelf(), c.status == AutoPotionStatus::Active);
    }
}

TEST_F(OptionsPanelTest, TogglesReachTheRecordOnlyOnSave) {
    Open();
    panel->SetAutoStamina(AutoPotionStatus::Locked);
    // A toggle switches between Active and InActive. It must not get past Locked, or the potion
    // would come without payment.
    panel->ChangeAutoStamina();
    EXPECT_EQ(panel->AutoStaminaPotionStatus, AutoPotionStatus::Locked);
    panel->SetAutoHeal(AutoPotionStatus::Active);
    panel->ChangeAutoHeal();
    EXPECT_EQ(panel->AutoHealPotionStatus, AutoPotionStatus::InActive);
    // InActive means owned but switched off, so neither the tick nor the unlock button shows.
    EXPECT_FALSE(Shown(panel->HealPipa));
    EXPECT_FALSE(Shown(panel->HealUnlockButton));
    // The toggle has so far changed the panel's copy alone. ClosePanel then copies it into the
    // record and writes the file. A purchase differs: it updates the record at once.
    EXPECT_EQ(record->autoHeal, AutoPotionStatus::Locked);
    panel->ClosePanel();
    EXPECT_EQ(record->autoHeal, AutoPotionStatus::InActive);
    EXPECT_FALSE(panel->sceneObject().activeSelf());
    EXPECT_TRUE(Files().Exists(GameProgressHandler::MainFileName));
}

TEST_F(OptionsPanelTest, LeftHandedSwitchFlipsTheSettingAndTick) {
    Open();
    // Both checks are relative to the starting value, so the test does not depend on which hand is
    // the default.
    bool before = MirrorView::LeftHanded();
    panel->ChangeLeftHandedMode();
    EXPECT_NE(MirrorView::LeftHanded(), before);
    EXPECT_EQ(Shown(panel->LeftHandedPipa), MirrorView::LeftHanded());
    panel->ChangeLeftHandedMode();
    EXPECT_EQ(MirrorView::LeftHanded(), before);
    EXPECT_EQ(Shown(panel->LeftHandedPipa), before);
}

TEST_F(OptionsPanelTest, DeveloperQuestIndexField) {
    struct Case {
        const char* text;
        int quest;
        const char* log;
    };
    // The cases build on each other: " 7 " leaves quest 7, and each rejected text after it must
    // keep that 7. Spaces around a number are accepted. 99999999999 does not fit a 32-bit int and
    // is reported as no whole number.
    const Case cases[] = {{"12", 12, nullptr},
                          {" 7 ", 7, nullptr},
                          {"-3", 7, "is negative"},
                          {"abc", 7, "is not a whole number"},
                          {"", 7, "is not a whole number"},
                          {"99999999999", 7, "is not a whole number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        panel->QuestIndexInputField->setText(c.text);
        panel->SetQuestIndex();
        EXPECT_EQ(record->activeQuestIndex, c.quest);
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log));
        }
    }
}

TEST_F(OptionsPanelTest, RestartGameKeepsTheInventory) {
    // Every value checked later starts away from its restart value where it should be reset, such
    // as quest 30 going to 1, and at a recognisable value where it should survive, such as gold
    // 777.
    record->activeQuestIndex = 30;
    record->questobjectCounter = 3;
    record->spiderLevel = 4;
    record->goblinLevel = 5;
    record->dwarvenroomsLevel = 2;
    record->workshopsLevel = 7;
    record->watercaveLevel = 6;
    record->playerGold = 777;
    record->playerGem = 55;
    record->playerXP = 420;
    record->playerSkillLevel = 4;
    record->playerSkillPoint = 2;
    record->equipedWeapon = {ItemType::Weapon, ItemRarity::Epic, 12, 1};
    record->equipedCrossbow = {ItemType::Crossbow, ItemRarity::Rare, 3, 1};
    const playerItem stacks[] = {{ItemType::Potion, ItemRarity::Normal, 1, 5},
                                 {ItemType::Armor, ItemRarity::Legendary, 9, 1},
                                 {ItemType::Chest_Key, ItemRarity::Normal, 0, 2}};
    for (const playerItem& item : stacks) record->inventoryContainer.push_back(std::make_unique<playerItem>(item));
    // Remembers the addresses of the stacks. The restart has to change the record in place, since
    // pointers to items held elsewhere would dangle if the container were rebuilt.
    std::vector<playerItem*> owned;
    for (auto& item : record->inventoryContainer) owned.push_back(item.get());
    record->skills_Container.push_back(std::make_unique<playerSkill>());
    record->skills_Container.back()->skill_Type = Skill_Type::Luck;
    record->skills_Container.back()->skillLevel = 3;

    panel->RestartGame();

    EXPECT_EQ(record->activeQuestIndex, 1);
    EXPECT_EQ(record->questobjectCounter, 0);
    for (int level : {record->spiderLevel, record->goblinLevel, record->dwarvenroomsLevel, record->workshopsLevel,
                      record->watercaveLevel})
        EXPECT_EQ(level, 1);
    // The player keeps gold, gems, items, experience and skills.
    EXPECT_EQ(record->playerGold, 777);
    EXPECT_EQ(record->playerGem, 55);
    EXPECT_EQ(record->playerXP, 420);
    EXPECT_EQ(record->playerSkillLevel, 4);
    EXPECT_EQ(record->playerSkillPoint, 2);
    EXPECT_EQ(record->equipedWeapon.ID, 12);
    EXPECT_EQ(record->equipedCrossbow.Rarity, ItemRarity::Rare);
    ASSERT_EQ(record->inventoryContainer.size(), owned.size());
    for (size_t i = 0; i < owned.size(); ++i) {
        EXPECT_EQ(record->inventoryContainer[i].get(), owned[i]) << "the same stacks, not copies";
        EXPECT_EQ(owned[i]->Type, stacks[i].Type);
        EXPECT_EQ(owned[i]->ID, stacks[i].ID);
        EXPECT_EQ(owned[i]->totalAmount, stacks[i].totalAmount);
    }
    ASSERT_EQ(record->skills_Container.size(), 1u);
    EXPECT_EQ(record->skills_Container[0]->skillLevel, 3);

    // The restart is saved, and the main menu loads in the background.
    PlayerData stored;
    // Read before any further frame runs, so the save is part of RestartGame itself and is done
    // before the scene changes.
    std::string text;
    ASSERT_TRUE(Files().ReadAllText(GameProgressHandler::MainFileName, text));
    RecordFromJson(text, stored);
    EXPECT_EQ(stored.activeQuestIndex, 1);
    EXPECT_EQ(stored.inventoryContainer.size(), owned.size());
    // Right after the call the old scene is still active. The load finishes within the next three
    // frames, so code that follows RestartGame cannot count on the menu being there.
    EXPECT_NE(rt->activeScene().buildIndex, 5);
    rt->RunFrames(3, test::kFrame);
    EXPECT_EQ(rt->activeScene().buildIndex, 5);
    EXPECT_EQ(rt->activeScene().name, "Main_Menu");
    // Loading the menu must not replace the record, or pointers such as this one would go stale.
    EXPECT_EQ(GameProgressHandler::playerData(), record) << "the same record plays on";
}

TEST_F(OptionsPanelTest, ResetRatingClearsTheRecordFields) {
    record->ratingSubmitted = true;
    record->lastRatingPromptTicks = 1234;
    panel->ResetRating();
    EXPECT_FALSE(record->ratingSubmitted);
    EXPECT_EQ(record->lastRatingPromptTicks, 0);
    // No frame has run since the call, so the cleared fields were written immediately.
    EXPECT_TRUE(Files().Exists(GameProgressHandler::MainFileName));
}

// ---------------------------------------------------------------- language guess

TEST_F(SettingsFixture, LanguageSelectorGuessesFromTheRegion) {
    struct Case {
        const char* region;
        GameLanguage language;
        const char* name;
    };
    // Several regions can share a language: DE and AT both give German.
    const Case cases[] = {{"HU", GameLanguage::Hungarian, "Hungarian"}, {"DE", GameLanguage::German, "German"},
                          {"AT", GameLanguage::German, "German"},       {"US", GameLanguage::English, "English"},
                          {"", GameLanguage::English, "English"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // The guess is made once and kept, so it has to be forgotten before each new region is
        // set. Otherwise the first region's answer would hold for all cases.
        LanguageSelector::ResetStatics();
        Localization::setDeviceRegion(c.region);
        LogCapture log;
        EXPECT_EQ(LanguageSelector::CurrentLanguage(), c.language);
        // The result does not matter here; the second call shows that no new guess is made and no
        // second message logged.
        LanguageSelector::CurrentLanguage();
        EXPECT_EQ(log.count(std::string("[LanguageSelector] Selected Language: ") + c.name), 1u) << "once, at first use";
    }
    // The fixture does not reset LanguageSelector, so the last guess would otherwise reach later
    // tests.
    LanguageSelector::ResetStatics();
}

// ---------------------------------------------------------------- key table

using LocalizationKeysTest = SettingsFixture;

TEST_F(LocalizationKeysTest, GraphicsLabelsFollowTheSelectedLocale) {
    struct Case {
        const char* locale;
        const char* high;
        const char* medium;
        const char* low;
    };
    const Case cases[] = {{"en", "High", "Medium", "Low"}, {"hu", "Magas", "Közepes", "Alacsony"}};
    for (const Case& c : cases) {
        // The key entries are static and the text is looked up on each call, so the same entry
        // answers in the language selected at that moment.
        ASSERT_TRUE(Localization::SetSelectedLocale(std::string(c.locale)));
        EXPECT_EQ(LocalizationKeys::high.GetLocalizedString(), c.high);
        EXPECT_EQ(LocalizationKeys::medium.GetLocalizedString(), c.medium);
        EXPECT_EQ(LocalizationKeys::low.GetLocalizedString(), c.low);
    }
}

TEST_F(LocalizationKeysTest, TableMatchesTheShippedStrings) {
    const char* table = Localization::kDefaultTable;
    // The generated constants and the shipped table must agree in number and table id. Adding a
    // string without regenerating the keys fails here.
    EXPECT_EQ(LocalizationKeys::KeyCount, 310);
    EXPECT_EQ(Localization::KeysOf(table).size(), static_cast<size_t>(LocalizationKeys::KeyCount));
    EXPECT_EQ(Localization::TableGuid(table), LocalizationKeys::StringtableforlocalizationTable);
    // Pairs the name in the table with its C++ constant. The names auto and continue are keywords
    // in C++, so their constants carry a trailing underscore while the table keeps the plain name.
    const std::pair<const char*, zorv::LocalizationEntry> named[] = {
        {"level", LocalizationKeys::level},     {"auto", LocalizationKeys::auto_},
        {"continue", LocalizationKeys::continue_}, {"Ok", LocalizationKeys::Ok},
        {"itemDescription", LocalizationKeys::itemDescription}, {"yougainedxp", LocalizationKeys::yougainedxp}};
    for (const auto& [key, entry] : named) {
        SCOPED_TRACE(key);
        // Checks both directions, name to id and id to name, since a constant with a wrong id
        // would silently show another string.
        EXPECT_EQ(entry.EntryId, Localization::KeyId(table, key));
        EXPECT_EQ(Localization::KeyName(entry.TableGuid, entry.EntryId), key);
    }
    Localization::SetSelectedLocale(std::string("hu"));
    EXPECT_EQ(LocalizationKeys::axe_01_name.GetLocalizedString(), "Axe 01 name") << "the fallback locale answers";
}

// ---------------------------------------------------------------- font fallback

class FontFallbackTest : public SettingsFixture {
protected:
    void UseFonts(const std::vector<std::string>& names) {
        // The font list is global, so it is emptied first. Order matters, because the utility
        // swaps by position.
        TextFontSettings::fallbackFonts().clear();
        for (const std::string& n : names) TextFontSettings::AddFallbackFont(n);
    }
    std::vector<std::string> Fonts() {
        std::vector<std::string> out;
        // An empty entry shows as "?", which keeps the positions of the others comparable.
        for (auto& f : TextFontSettings::fallbackFonts()) out.push_back(f ? f->name() : "?");
        return out;
    }
    static constexpr const char* R = "LiberationSans SDF - Fallback";
};

TEST_F(FontFallbackTest, SwapSequence) {
    UseFonts({"A", "B", R});
    FontFallbackMappingInitializer::Register();
    EXPECT_EQ(zorv::FontFallbackUtility::fallbackSwapIndex(), 1);
    EXPECT_EQ(zorv::FontFallbackUtility::localeIdToFont().size(), 4u);
    EXPECT_EQ(Fonts(), (std::vector<std::string>{"A", "B", R})) << "English needs no font";

    struct Step {
        Locale locale;
        std::vector<std::string> after;
    };
    // The steps share one list, each starting where the last one ended. Russian needs the font at
    // index 2, so it trades places with index 1: A, B, R becomes A, R, B. English has no font and
    // does not swap back, and a second Russian must leave the font in place instead of swapping it
    // away.
    const Step steps[] = {{{"Russian", "ru"}, {"A", R, "B"}},
                          {{"English", "en"}, {"A", R, "B"}},
                          {{"Russian", "ru"}, {"A", R, "B"}},
                          {{"Russian (Russia)", "ru-RU"}, {"A", R, "B"}},
                          {{"Japanese", "ja"}, {"A", R, "B"}}};  // its font is not in the list
    for (const Step& s : steps) {
        SCOPED_TRACE(s.locale.code);
        zorv::FontFallbackUtility::LocalizationSettingsOnSelectedLocaleChanged(s.locale);
        EXPECT_EQ(Fonts(), s.after);
    }
}

TEST_F(FontFallbackTest, FollowsTheSelectedLocaleAndSubscribesOnce) {
    UseFonts({"A", "B", "HU font"});
    zorv::FontFallbackUtility::RegisterFallbackSwapIndex(1);
    zorv::FontFallbackUtility::RegisterLocaleFont("hu", "HU font");
    // Other code may already listen to the event, so the test compares with the count before
    // instead of a fixed number.
    size_t before = Localization::selectedLocaleChanged().size();
    zorv::FontFallbackUtility::Initialize();
    // A second call must not subscribe again, or each locale change would be handled twice.
    zorv::FontFallbackUtility::Initialize();
    EXPECT_EQ(Localization::selectedLocaleChanged().size(), before + 1);
    // The swap has to arrive through the event this time; the handler is not called directly. "HU
    // font" moves from index 2 to index 1.
    Localization::SetSelectedLocale(std::string("hu"));
    EXPECT_EQ(Fonts(), (std::vector<std::string>{"A", "HU font", "B"}));
}

TEST_F(FontFallbackTest, ShortListOrSwitchedOffChangesNothing) {
    struct Case {
        std::vector<std::string> fonts;
        int swapIndex;
    };
    // With one font or none, slot 1 does not exist and must not be touched. In the third case the
    // font is there, but an index of -1 switches swapping off.
    const Case cases[] = {{{R}, 1}, {{}, 1}, {{"A", "B", R}, -1}};
    for (const Case& c : cases) {
        // Clears the mapping and the initialized state, so each case registers its own swap index
        // from a fresh start.
        zorv::FontFallbackUtility::ResetStatics();
        UseFonts(c.fonts);
        zorv::FontFallbackUtility::RegisterFallbackSwapIndex(c.swapIndex);
        zorv::FontFallbackUtility::RegisterLocaleFont("ru", R);
        zorv::FontFallbackUtility::Initialize();
        zorv::FontFallbackUtility::LocalizationSettingsOnSelectedLocaleChanged(Locale{"Russian", "ru"});
        EXPECT_EQ(Fonts(), c.fonts);
    }
}

TEST_F(FontFallbackTest, RegisteredOnTheAfterFirstSceneHook) {
    // Neither Register nor Initialize is called here. Booting the first scene has to trigger both,
    // and index 1 is the value that Register sets.
    rt->Boot(0);
    EXPECT_TRUE(zorv::FontFallbackUtility::initialized());
    EXPECT_EQ(zorv::FontFallbackUtility::fallbackSwapIndex(), 1);
}

}  // namespace
