/*
 * Drives a settings screen whose handlers change the live state (mixer, locale, graphics level,
 * mirroring) at once and keep the lasting values in the PlayerData record that GameProgressHandler
 * shares. Start runs a routine that waits for localization, loads the stored values into the
 * widgets and hides the panel; OnEnable then refreshes scene references and labels on each
 * opening. Volumes go straight into the record, while the automatic potion switches stay in the
 * panel's own fields until Save copies them over. Both reach storage only with a SaveGameProgress
 * call, such as the one made when the panel closes. The record may be absent, so each use of it
 * checks for null first.
 */
#include "Scripts/app/Options_Panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/LanguageSelector.h"
#include "Scripts/app/LocalizationKeys.h"
#include "Scripts/app/MirrorView.h"
#include "Scripts/app/main_menu_controller.h"
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/Quick_Potions.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/services/RatingPromptManager.h"
#include "Scripts/world/QuestGiver.h"
#include "engine/core/Log.h"
#include "engine/content/PreferenceStore.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"

namespace {
// Handed to LoadSceneAsync by RestartGame, so it has to follow any change in the scene numbering.
constexpr int MainMenuSceneIndex = 5;

// Accepts null, so callers can pass a reference that is not wired up in a given scene without
// testing it first.
void SetShown(engine::RectTransform* rect, bool shown) {
    if (rect) rect->sceneObject().SetActive(shown);
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->sceneObject().SetActive(shown);
}
}  // namespace

// Names the fields and messages the engine can reach. LocalesList, localebuttonhit, guicontroller,
// main_Menu_Controller, questGiver and setUpDone_ are left out because they are filled at run
// time. LocalizeIndex and maxIndex are listed, but Load and SetUpPanel overwrite whatever value
// they were given.
void Options_Panel::Describe(engine::TypeTable<Options_Panel>& t) {
    t.Field("AutoHealPotionStatus", &Options_Panel::AutoHealPotionStatus)
     .Field("AutoStaminaPotionStatus", &Options_Panel::AutoStaminaPotionStatus)
     .Field("Language_Button_Left", &Options_Panel::Language_Button_Left)
     .Field("Language_Button_Right", &Options_Panel::Language_Button_Right)
     .Field("Audio_Button_Left", &Options_Panel::Audio_Button_Left)
     .Field("Audio_Button_Right", &Options_Panel::Audio_Button_Right)
     .Field("Audio_Slider", &Options_Panel::Audio_Slider)
     .Field("Music_Button_Left", &Options_Panel::Music_Button_Left)
     .Field("Music_Button_Right", &Options_Panel::Music_Button_Right)
     .Field("Music_Slider", &Options_Panel::Music_Slider)
     .Field("LocalizeIndex", &Options_Panel::LocalizeIndex)
     .Field("maxIndex", &Options_Panel::maxIndex)
     .Field("LanguageText", &Options_Panel::LanguageText)
     .Field("HealPipa", &Options_Panel::HealPipa)
     .Field("HealUnlockButton", &Options_Panel::HealUnlockButton)
     .Field("HealLockButton", &Options_Panel::HealLockButton)
     .Field("StaminaPipa", &Options_Panel::StaminaPipa)
     .Field("StaminaUnlockButton", &Options_Panel::StaminaUnlockButton)
     .Field("StaminaLockButton", &Options_Panel::StaminaLockButton)
     .Field("RestartGamePanel", &Options_Panel::RestartGamePanel)
     .Field("AutoTextHeal", &Options_Panel::AutoTextHeal)
     .Field("AutoTextStamina", &Options_Panel::AutoTextStamina)
     .Field("mainMixer", &Options_Panel::mainMixer)
     .Field("Credits_Panel", &Options_Panel::Credits_Panel)
     .Field("AutoPotionBuyValue", &Options_Panel::AutoPotionBuyValue)
     .Field("TotalGemText", &Options_Panel::TotalGemText)
     .Field("isMainMenu", &Options_Panel::isMainMenu)
     .Field("QuestIndexInputField", &Options_Panel::QuestIndexInputField)
     .Field("QuestIndexButton", &Options_Panel::QuestIndexButton)
     .Field("ResetRatingButton", &Options_Panel::ResetRatingButton)
     .Field("Button_Left_Handed", &Options_Panel::Button_Left_Handed)
     .Field("LeftHandedPipa", &Options_Panel::LeftHandedPipa)
     .Field("GraphicsLevelText", &Options_Panel::GraphicsLevelText)
     .Message("ChangeLocaleUp", &Options_Panel::ChangeLocaleUp)
     .Message("ChangeLocaleDown", &Options_Panel::ChangeLocaleDown)
     .Message("ChangeGraphicsUp", &Options_Panel::ChangeGraphicsUp)
     .Message("ChangeGraphicsDown", &Options_Panel::ChangeGraphicsDown)
     .Message("SetGraphicsLevel", &Options_Panel::SetGraphicsLevel)
     .Message("ChangeLeftHandedMode", &Options_Panel::ChangeLeftHandedMode)
     .Message("ReduceVolume", &Options_Panel::ReduceVolume)
     .Message("AddVolume", &Options_Panel::AddVolume)
     .Message("ReduceMusicVolume", &Options_Panel::ReduceMusicVolume)
     .Message("AddMusicVolume", &Options_Panel::AddMusicVolume)
     .Message("ChangeVolume", &Options_Panel::ChangeVolume)
     .Message("ChangeMusicVolume", &Options_Panel::ChangeMusicVolume)
     .Message("BuyAutoHeal", &Options_Panel::BuyAutoHeal)
     .Message("BuyAutoStamina", &Options_Panel::BuyAutoStamina)
     .Message("ChangeAutoHeal", &Options_Panel::ChangeAutoHeal)
     .Message("ChangeAutoStamina", &Options_Panel::ChangeAutoStamina)
     .Message("ClosePanel", &Options_Panel::ClosePanel)
     .Message("DisplayCredits", &Options_Panel::DisplayCredits)
     .Message("ViewRestartGamePanel", &Options_Panel::ViewRestartGamePanel)
     .Message("RestartGamePanelOff", &Options_Panel::RestartGamePanelOff)
     .Message("RestartGame", &Options_Panel::RestartGame)
     .Message("SetQuestIndex", &Options_Panel::SetQuestIndex)
     .Message("ResetRating", &Options_Panel::ResetRating)
     .Message("Save", &Options_Panel::Save)
     .Message("RefreshGemText", &Options_Panel::RefreshGemText);
}

// ---- set-up ----

void Options_Panel::Start() { StartRoutine(SetUpPanel()); }

// Routines stop with their object, so the panel has to be active for as long as this one waits. It
// is parked 2000 units down meanwhile. No co_await follows the wait loop, so moving back, loading
// and hiding all happen in one go.
engine::Routine Options_Panel::SetUpPanel() {
    sceneObject().SetActive(true);
    auto* rect = sceneObject().GetComponent<engine::RectTransform>();
    if (rect) rect->setAnchoredPosition(engine::Vector2(0, -2000));
    engine::Localization::Initialize();
    while (!engine::Localization::isInitialized()) co_await engine::NextFrame{};
    // Has to come before Load, which searches this list for the selected locale.
    LocalesList = engine::Localization::availableLocales();
    // Three locales give 2; an empty list gives -1, the value on which StepLocale refuses to move.
    maxIndex = static_cast<int>(LocalesList.size()) - 1;
    if (rect) rect->setAnchoredPosition(engine::Vector2(0, 0));
    Load();
    WritePrice(HealUnlockButton.get());
    WritePrice(StaminaUnlockButton.get());
    // Set before the object is switched off, because the routine belongs to that object and
    // nothing after the switch should be relied on to run.
    setUpDone_ = true;
    sceneObject().SetActive(false);
}

// Expects the price label to be the first child of the unlock button; a child inserted before it
// would take its place and the price would not be written. A price of 100 reads "100", three
// spaces, then the gem sprite.
void Options_Panel::WritePrice(engine::RectTransform* unlockButton) {
    if (!unlockButton || unlockButton->transform().childCount() == 0) return;
    engine::Transform* child = unlockButton->transform().GetChild(0);
    if (auto* text = child ? child->sceneObject().GetComponent<engine::Text>() : nullptr)
        text->setText(std::to_string(AutoPotionBuyValue) + "   " + GemSprite);
}

// Brings widgets, mixer and graphics in line with the stored values. Needs LocalesList filled
// beforehand for the language part; without a progress record only the volumes and the potions are
// skipped.
void Options_Panel::Load() {
    RefreshGemText();
    if (PlayerData* data = GameProgressHandler::playerData()) {
        SetAutoHeal(data->autoHeal);
        SetAutoStamina(data->autoStamina);
        // Set without notification, so that loading a value does not count as the player moving
        // the slider.
        if (Audio_Slider) Audio_Slider->SetValueWithoutNotify(data->audioVolume);
        if (Music_Slider) Music_Slider->SetValueWithoutNotify(data->musicVolume);
        // Reads the value back from the slider so that the mixer matches what is displayed; the
        // stored number is used directly only when no slider is wired.
        ApplyToMixer("MusicVolume", Music_Slider ? Music_Slider->value() : data->musicVolume);
        ApplyToMixer("SFXVolume", Audio_Slider ? Audio_Slider->value() : data->audioVolume);
    } else {
        engine::Log::Warning("[Options_Panel] No progress record loaded; volumes and auto potions keep their defaults");
    }
    // Must precede the label refresh, which reads the level back from GraphicsQuality.
    GraphicsQuality::ApplyFromSave();
    RefreshGraphicsLabel();

    // The region guess is asked for (it logs once) but the selected locale decides.
    static const int kRegionPosition[] = {0, 2, 1};  // English, Hungarian, German
    // The enum value is the index into the table, so a new language needs an entry of its own. The
    // third one, German, gives position 1. The result survives only when the locale list is empty;
    // otherwise the search below replaces it.
    LocalizeIndex = kRegionPosition[static_cast<int>(LanguageSelector::CurrentLanguage())];
    if (LocalesList.empty()) return;
    const engine::Locale* selected = engine::Localization::selectedLocale();
    int found = -1;
    // Compares by name, since the index is what is being looked for. With no selected locale the
    // loop does not run and found stays -1.
    for (size_t i = 0; selected && i < LocalesList.size(); ++i)
        if (LocalesList[i].name == selected->name) found = static_cast<int>(i);
    // A selected locale outside the list would otherwise leave no valid position to step from.
    LocalizeIndex = found >= 0 ? found : 0;
    // Selects and stores the locale even if it was already current, so after the fallback to 0 the
    // selection and LocalizeIndex agree again.
    LocaleSelected(LocalizeIndex);
}

// Runs on every activation, so the scene objects are looked up afresh and labels pick up changes
// made while the panel was closed. The quest index controls are hidden again each time.
void Options_Panel::OnEnable() {
    SetShown(QuestIndexInputField.get(), false);
    SetShown(QuestIndexButton.get(), false);
    guicontroller = engine::FindFirstOfType<GUIcontroller>();
    // Needed only for the popup in ShowNotEnoughGem, which reads it under the same isMainMenu
    // condition.
    if (isMainMenu) main_Menu_Controller = engine::FindFirstOfType<main_menu_controller>();
    questGiver = engine::FindFirstOfType<QuestGiver>();
    if (TotalGemText && GameProgressHandler::playerData()) RefreshGemText();
    // Applies the level already in force, before the label is drawn from it.
    GraphicsQuality::Apply(GraphicsQuality::CurrentLevel());
    RefreshGraphicsLabel();
    RefreshLeftHandedPipa();
}

void Options_Panel::OnDisable() {
    // The cool-down routine dies with the panel's object; a panel closed within it must not stay blocked.
    localebuttonhit = false;
}

// ---- language ----

void Options_Panel::LocaleSelected(int index) {
    // Being static, this works on the live list instead of a panel's LocalesList copy. With three
    // locales, -1 or 3 logs an error and leaves both selection and preference as they were.
    const std::vector<engine::Locale>& locales = engine::Localization::availableLocales();
    if (index < 0 || index >= static_cast<int>(locales.size())) {
        engine::Log::Error("[Options_Panel] No locale at index " + std::to_string(index) + " (" +
                           std::to_string(locales.size()) + " available)");
        return;
    }
    engine::Localization::SetSelectedLocale(index);
    // The name is stored, not the index, so the saved choice does not depend on the order of the
    // list.
    engine::PreferenceStore::SetString(engine::Localization::kPreferenceKey, locales[static_cast<size_t>(index)].name);
}

// Moves one place and wraps at both ends: with maxIndex 2, up from 2 gives 0 and down from 0 gives
// 2. Presses are dropped during the cool-down and while there are no locales.
void Options_Panel::StepLocale(int direction) {
    if (localebuttonhit || maxIndex < 0) return;
    if (direction > 0) LocalizeIndex = LocalizeIndex >= maxIndex ? 0 : LocalizeIndex + 1;
    else LocalizeIndex = LocalizeIndex <= 0 ? maxIndex : LocalizeIndex - 1;
    LocaleSelected(LocalizeIndex);
    engine::Log::Info(direction > 0 ? "Change Locale_Up" : "Change Locale_Down");
    // Blocks further steps until LocaleButtonCooldown clears it, or OnDisable does if the panel
    // closes first.
    localebuttonhit = true;
    StartRoutine(LocaleButtonCooldown());
}

void Options_Panel::ChangeLocaleUp() { StepLocale(+1); }
void Options_Panel::ChangeLocaleDown() { StepLocale(-1); }

// Has the quest text and, inside a level, the level name shown again after a language change, then
// holds the buttons for the cool-down time.
engine::Routine Options_Panel::LocaleButtonCooldown() {
    if (QuestGiver* q = questGiver.get()) q->DisplayQuest(q->_quest.get());
    if (!isMainMenu)
        if (GUIcontroller* gui = guicontroller.get()) gui->SetLevelName();
    co_await engine::WaitForSecondsRealtime(LocaleCooldownSeconds);
    // The label holds a finished string, so it would keep the word of the former language if it
    // were not fetched again.
    RefreshGraphicsLabel();
    localebuttonhit = false;
}

// ---- graphics level ----

void Options_Panel::ChangeGraphicsUp() {
    // Positions in GraphicsOrder decide what "up" means, not the enum values. Low moves to Medium,
    // and High stays High because, unlike the languages, the levels do not wrap.
    auto it = std::find(GraphicsOrder.begin(), GraphicsOrder.end(), GraphicsQuality::CurrentLevel());
    // A current level missing from the list counts as the last entry, so stepping up ends on High.
    size_t i = it == GraphicsOrder.end() ? GraphicsOrder.size() - 1 : static_cast<size_t>(it - GraphicsOrder.begin());
    ApplyGraphicsLevel(GraphicsOrder[std::min(i + 1, GraphicsOrder.size() - 1)]);
}

void Options_Panel::ChangeGraphicsDown() {
    auto it = std::find(GraphicsOrder.begin(), GraphicsOrder.end(), GraphicsQuality::CurrentLevel());
    // Here a missing level counts as the first entry, so stepping down ends on Low. The test for 0
    // in the next line also keeps the unsigned index from wrapping round.
    size_t i = it == GraphicsOrder.end() ? 0 : static_cast<size_t>(it - GraphicsOrder.begin());
    ApplyGraphicsLevel(GraphicsOrder[i == 0 ? 0 : i - 1]);
}

void Options_Panel::SetGraphicsLevel(int displayIndex) {
    // Accepts 0 for Low, 1 for Medium and 2 for High; other numbers are ignored without a log
    // line.
    if (displayIndex < 0 || displayIndex >= static_cast<int>(GraphicsOrder.size())) return;
    ApplyGraphicsLevel(GraphicsOrder[static_cast<size_t>(displayIndex)]);
}

void Options_Panel::ApplyGraphicsLevel(GraphicsLevel level) {
    // The level is set first because the label is drawn from GraphicsQuality, not from the
    // argument.
    GraphicsQuality::SetLevel(level);
    RefreshGraphicsLabel();
}

void Options_Panel::RefreshGraphicsLabel() {
    if (!GraphicsLevelText) return;
    switch (GraphicsQuality::CurrentLevel()) {
        case GraphicsLevel::Medium: GraphicsLevelText->setText(LocalizationKeys::medium.GetLocalizedString()); break;
        case GraphicsLevel::Low: GraphicsLevelText->setText(LocalizationKeys::low.GetLocalizedString()); break;
        // Covers High and also a value outside the three known levels, so the label is never left
        // with stale text.
        default: GraphicsLevelText->setText(LocalizationKeys::high.GetLocalizedString()); break;
    }
}

// ---- left-handed mode ----

void Options_Panel::ChangeLeftHandedMode() {
    // MirrorView owns the state and the panel keeps no copy, so the mark has to be redrawn after
    // the flip.
    MirrorView::SetLeftHanded(!MirrorView::LeftHanded());
    RefreshLeftHandedPipa();
}

void Options_Panel::RefreshLeftHandedPipa() { SetShown(LeftHandedPipa.get(), MirrorView::LeftHanded()); }

// ---- volumes ----

float Options_Panel::VolumeToDb(float volume) {
    // std::clamp lets NaN through, because every comparison with it is false, and the mixer would
    // then receive NaN.
    if (std::isnan(volume)) return MinDb;
    // The lower bound avoids the logarithm of zero. Volume 1 gives 0 dB, 0.5 about -6 dB, and 0 is
    // raised to 0.0001, which gives -80 dB, the same as MinDb.
    return 20.f * std::log10(std::clamp(volume, 0.0001f, 1.f));
}

// Takes a linear volume and converts it here, so callers must not pass decibels. Without a mixer
// nothing happens; a parameter name the mixer refuses is only logged.
void Options_Panel::ApplyToMixer(const char* parameter, float volume) {
    engine::AudioMixer* mixer = mainMixer.get();
    if (!mixer) return;
    if (!mixer->SetFloat(parameter, VolumeToDb(volume)))
        engine::Log::Warning(std::string("[Options_Panel] The mixer has no exposed parameter \"") + parameter + "\"");
}

void Options_Panel::StepSlider(engine::Slider* slider, float delta, const char* logLine) {
    if (!slider) return;
    float v = slider->value();
    // Steps only while there is room in the chosen direction: at 0 a decrease does nothing and
    // logs nothing, and the same goes for an increase at 1.
    if (delta < 0 ? v > 0.f : v < 1.f) {
        slider->setValue(v + delta);
        engine::Log::Info(logLine);
    }
}

// From 0.3 one press moves the slider to about 0.2, and ChangeVolume then sends roughly -14 dB to
// the mixer and puts 0.2 in the record. That call is made explicitly, so the result does not
// depend on the slider's own change event; running twice only writes the same value again.
void Options_Panel::ReduceVolume() {
    StepSlider(Audio_Slider.get(), -VolumeStep, "ReduceVolume");
    ChangeVolume();
}
void Options_Panel::AddVolume() {
    StepSlider(Audio_Slider.get(), VolumeStep, "AddVolume");
    ChangeVolume();
}
void Options_Panel::ReduceMusicVolume() {
    StepSlider(Music_Slider.get(), -VolumeStep, "ReduceMusicVolume");
    ChangeMusicVolume();
}
void Options_Panel::AddMusicVolume() {
    StepSlider(Music_Slider.get(), VolumeStep, "AddMusicVolume");
    ChangeMusicVolume();
}

// Treats the slider as the source and copies its value to mixer and record. The record changes in
// memory only, so dragging the slider does not cause a save at every movement.
void Options_Panel::ChangeVolume() {
    if (!Audio_Slider) return;
    float v = Audio_Slider->value();
    ApplyToMixer("SFXVolume", v);
    if (PlayerData* data = GameProgressHandler::playerData()) data->audioVolume = v;
}

void Options_Panel::ChangeMusicVolume() {
    if (!Music_Slider) return;
    float v = Music_Slider->value();
    ApplyToMixer("MusicVolume", v);
    if (PlayerData* data = GameProgressHandler::playerData()) data->musicVolume = v;
}

// ---- automatic potions ----

void Options_Panel::ShowAutoPotion(AutoPotionStatus status, engine::RectTransform* pipa, engine::RectTransform* unlock,
                                   engine::RectTransform* padlock, engine::Text* label) {
    // Locked shows the unlock button and the padlock, Active shows the mark and the label, and
    // InActive hides all four.
    SetShown(pipa, status == AutoPotionStatus::Active);
    SetShown(unlock, status == AutoPotionStatus::Locked);
    SetShown(padlock, status == AutoPotionStatus::Locked);
    SetShown(label, status == AutoPotionStatus::Active);
}

// Changes the panel's field and widgets but not the record; Save or BuyAutoPotion has to carry the
// status over.
void Options_Panel::SetAutoHeal(AutoPotionStatus status) {
    RefreshGemText();
    AutoHealPotionStatus = status;
    ShowAutoPotion(status, HealPipa.get(), HealUnlockButton.get(), HealLockButton.get(), AutoTextHeal.get());
}

void Options_Panel::SetAutoStamina(AutoPotionStatus status) {
    RefreshGemText();
    AutoStaminaPotionStatus = status;
    ShowAutoPotion(status, StaminaPipa.get(), StaminaUnlockButton.get(), StaminaLockButton.get(), AutoTextStamina.get());
}

// Pays for one potion type and activates it. With a price of 100, a player holding 100 gems ends
// on 0, while 99 opens the popup and leaves the record untouched.
void Options_Panel::BuyAutoPotion(bool heal) {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) {
        engine::Log::Error("[Options_Panel] No progress record loaded; the auto potion cannot be unlocked");
        return;
    }
    if (data->playerGem < AutoPotionBuyValue) {
        ShowNotEnoughGem();
        return;
    }
    data->playerGem -= AutoPotionBuyValue;
    // The gems leave the record at once, so the unlock must reach it at once too.
    if (heal) {
        // Called after the deduction, because it also redraws the gem total, which then shows the
        // reduced amount.
        SetAutoHeal(AutoPotionStatus::Active);
        data->autoHeal = AutoPotionStatus::Active;
    } else {
        SetAutoStamina(AutoPotionStatus::Active);
        data->autoStamina = AutoPotionStatus::Active;
    }
    // One save covers both the payment and the unlock, so neither is stored without the other.
    GameProgressHandler::SaveGameProgress();
}

void Options_Panel::BuyAutoHeal() { BuyAutoPotion(true); }
void Options_Panel::BuyAutoStamina() { BuyAutoPotion(false); }

// The popup belongs to the menu controller in the main menu and to the inventory display in a
// level. If the owner or its popup is missing, a warning is logged instead.
void Options_Panel::ShowNotEnoughGem() {
    engine::SceneObject* popup = nullptr;
    if (isMainMenu) {
        if (main_menu_controller* menu = main_Menu_Controller.get()) popup = menu->Not_Enough_Gem.get();
    } else if (DisplayInventory* inventory = engine::FindFirstOfType<DisplayInventory>(true)) {
        popup = inventory->Not_Enough_Gem.get();
    }
    if (popup) popup->SetActive(true);
    else engine::Log::Warning("[Options_Panel] No Not_Enough_Gem panel to show");
}

namespace {
// Locked is returned unchanged, so a toggle can never stand in for a purchase.
AutoPotionStatus Toggled(AutoPotionStatus s) {
    if (s == AutoPotionStatus::Active) return AutoPotionStatus::InActive;
    if (s == AutoPotionStatus::InActive) return AutoPotionStatus::Active;
    return s;
}
// Does nothing in a scene that has no Quick_Potions.
void RedrawQuickPotions() {
    if (Quick_Potions* q = engine::FindFirstOfType<Quick_Potions>()) q->DrawButton();
}
}  // namespace

void Options_Panel::ChangeAutoHeal() {
    SetAutoHeal(Toggled(AutoHealPotionStatus));
    RedrawQuickPotions();
}

void Options_Panel::ChangeAutoStamina() {
    SetAutoStamina(Toggled(AutoStaminaPotionStatus));
    RedrawQuickPotions();
}

// Overwrites the record's two potion states with the panel's fields. These start as Locked, so
// Load must have run first or a stored unlock would be replaced. Volumes need no copying, since
// their handlers have already put them in the record.
void Options_Panel::Save() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    data->autoHeal = AutoHealPotionStatus;
    data->autoStamina = AutoStaminaPotionStatus;
    GameProgressHandler::SaveGameProgress();
}

// ---- other actions ----

void Options_Panel::ClosePanel() {
    // This save is also what brings slider changes made since the last one into storage.
    Save();
    sceneObject().SetActive(false);
}

void Options_Panel::DisplayCredits() { SetShown(Credits_Panel.get(), true); }
void Options_Panel::ViewRestartGamePanel() { SetShown(RestartGamePanel.get(), true); }
void Options_Panel::RestartGamePanelOff() { SetShown(RestartGamePanel.get(), false); }

// Resets the five level counters and the quest position only; gems, equipment, skills and settings
// stay. The quest index restarts at 1, whereas a newly created PlayerData holds 0.
void Options_Panel::RestartGame() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) {
        engine::Log::Error("[Options_Panel] No progress record loaded; the story cannot restart");
        return;
    }
    data->spiderLevel = 1;
    data->goblinLevel = 1;
    data->dwarvenroomsLevel = 1;
    data->workshopsLevel = 1;
    data->watercaveLevel = 1;
    data->activeQuestIndex = 1;
    data->questobjectCounter = 0;
    // Saved before the scene change begins, so the reset is stored whatever becomes of this panel
    // during the load.
    GameProgressHandler::SaveGameProgress();
    engine::Runtime::current().LoadSceneAsync(MainMenuSceneIndex);
}

// Takes a whole number of 0 or more, with spaces or tabs around it allowed. Each rejected entry
// leaves the record as it was.
void Options_Panel::SetQuestIndex() {
    engine::InputField* field = QuestIndexInputField.get();
    if (!field) return;
    std::string text = field->text();
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    std::string trimmed = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    // std::from_chars does not accept a leading plus sign, so it is stepped over: " +7 " is read
    // as 7.
    const char* first = trimmed.data() + (!trimmed.empty() && trimmed[0] == '+' ? 1 : 0);
    const char* last = trimmed.data() + trimmed.size();
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // Checking that the end was reached rejects "12a" and "3.5", which would otherwise pass as 12
    // and 3. Numbers too large for int, and a lone "+", are reported through ec.
    if (trimmed.empty() || ec != std::errc() || end != last) {
        engine::Log::Warning("[Options_Panel] Quest index \"" + text + "\" is not a whole number; nothing changed");
        return;
    }
    if (value < 0) {
        engine::Log::Warning("[Options_Panel] Quest index " + std::to_string(value) + " is negative; expected 0 or more");
        return;
    }
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    data->activeQuestIndex = value;
    GameProgressHandler::SaveGameProgress();
}

void Options_Panel::ResetRating() { RatingPromptManager::ResetForTesting(); }

// Without a record the text keeps what it last showed. The sprite comes first here, the reverse of
// the price labels.
void Options_Panel::RefreshGemText() {
    if (!TotalGemText) return;
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    TotalGemText->setText(std::string(GemSprite) + "   " + std::to_string(data->playerGem));
}
