/*
 * Holds the panel's wired references, its working state and the handlers that act on them. The
 * engine reaches fields and handlers by name through Describe and calls the protected life-cycle
 * methods; the private helpers carry what paired handlers share, such as up and down or heal and
 * stamina. Locale position, potion states and the cool-down flag are working copies that are valid
 * only after SetUpPanel has run Load, which setUpDone reports.
 */
#pragma once
// The options screen of the main menu and of the levels' HUD: language, graphics level, left-handed mode,
// volumes, the two automatic potions, credits and the story restart, plus two developer controls.
#include <array>
#include <string>
#include <vector>

#include "Scripts/app/AutoPotionStatus.h"
#include "Scripts/app/GraphicsQuality.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/localization/Localization.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

// These types are used here only inside engine::Ref, so declarations are enough; the .cpp includes
// the full headers.
class GUIcontroller;
class main_menu_controller;
class QuestGiver;

class Options_Panel : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Options_Panel";
    // Returned for NaN; equals 20 x log10(0.0001), so it has to change together with the lower
    // clamp in VolumeToDb.
    static constexpr float MinDb = -80.f;
    // Ten presses cover the slider's way from 0 to 1.
    static constexpr float VolumeStep = 0.1f;
    static constexpr float LocaleCooldownSeconds = 0.2f;  // real time, so it also ends while paused
    // Rich-text tag used both in the gem total and in the price labels.
    static constexpr const char* GemSprite = "<sprite=\"icon_gem\" index=0 tint=0 >";
    // Ascending order matters: the up and down buttons walk this array, and SetGraphicsLevel takes
    // a position in it.
    static constexpr std::array<GraphicsLevel, 3> GraphicsOrder{GraphicsLevel::Low, GraphicsLevel::Medium,
                                                                GraphicsLevel::High};

    // Working copies of autoHeal and autoStamina in PlayerData, filled by Load and written back by
    // Save.
    AutoPotionStatus AutoHealPotionStatus = AutoPotionStatus::Locked;
    AutoPotionStatus AutoStaminaPotionStatus = AutoPotionStatus::Locked;
    engine::Ref<engine::Button> Language_Button_Left, Language_Button_Right, Audio_Button_Left, Audio_Button_Right;
    engine::Ref<engine::Slider> Audio_Slider;
    engine::Ref<engine::Button> Music_Button_Left, Music_Button_Right;
    engine::Ref<engine::Slider> Music_Slider;
    // Copy taken once during set-up; LocalizeIndex is a position in it.
    std::vector<engine::Locale> LocalesList;
    int LocalizeIndex = 0;
    // Last valid position in LocalesList, or -1 while there is none, which disables the language
    // buttons.
    int maxIndex = -1;
    engine::Ref<engine::Text> LanguageText;
    // The first of each three is visible while the potion is Active, the other two while it is
    // Locked.
    engine::Ref<engine::RectTransform> HealPipa, HealUnlockButton, HealLockButton;
    engine::Ref<engine::RectTransform> StaminaPipa, StaminaUnlockButton, StaminaLockButton;
    engine::Ref<engine::RectTransform> RestartGamePanel;
    engine::Ref<engine::Text> AutoTextHeal, AutoTextStamina;
    // True during the pause after a language change; further presses are ignored meanwhile.
    bool localebuttonhit = false;
    engine::Ref<engine::AudioMixer> mainMixer;
    engine::Ref<engine::RectTransform> Credits_Panel;
    // Gems charged for each of the two potions. The labels are written once during set-up, so a
    // later change would alter the charge but not the displayed price.
    int AutoPotionBuyValue = 100;
    // Found again by OnEnable at each opening, so these are not wired by hand; any of them can be
    // null, depending on the scene.
    engine::Ref<GUIcontroller> guicontroller;
    engine::Ref<main_menu_controller> main_Menu_Controller;
    engine::Ref<QuestGiver> questGiver;
    engine::Ref<engine::Text> TotalGemText;
    // Decides which object supplies the popup for missing gems and whether a language change also
    // refreshes the level name.
    bool isMainMenu = false;
    engine::Ref<engine::InputField> QuestIndexInputField;
    engine::Ref<engine::Button> QuestIndexButton, ResetRatingButton;
    engine::Ref<engine::Button> Button_Left_Handed;
    engine::Ref<engine::RectTransform> LeftHandedPipa;
    engine::Ref<engine::Text> GraphicsLevelText;

    // Button bindings.
    void ChangeLocaleUp();
    void ChangeLocaleDown();
    void ChangeGraphicsUp();
    void ChangeGraphicsDown();
    void SetGraphicsLevel(int displayIndex);
    void ChangeLeftHandedMode();
    void ReduceVolume();
    void AddVolume();
    void ReduceMusicVolume();
    void AddMusicVolume();
    void ChangeVolume();
    void ChangeMusicVolume();
    void BuyAutoHeal();
    void BuyAutoStamina();
    void ChangeAutoHeal();
    void ChangeAutoStamina();
    void ClosePanel();
    void DisplayCredits();
    void ViewRestartGamePanel();
    void RestartGamePanelOff();
    void RestartGame();
    void SetQuestIndex();
    void ResetRating();

    // Called by the HUD and the main menu.
    void Save();
    void RefreshGemText();
    // Static, so it works without a panel; for the same reason it does not move a panel's
    // LocalizeIndex.
    static void LocaleSelected(int index);

    void Load();
    void SetAutoHeal(AutoPotionStatus status);
    void SetAutoStamina(AutoPotionStatus status);
    void RefreshGraphicsLabel();
    void RefreshLeftHandedPipa();

    // 20 x log10 of the volume clamped to 0.0001..1.
    static float VolumeToDb(float volume);
    // False while the fields may still hold their defaults; worth checking before calling Save
    // from outside.
    bool setUpDone() const { return setUpDone_; }

    static void Describe(engine::TypeTable<Options_Panel>& t);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SetUpPanel();
    engine::Routine LocaleButtonCooldown();
    void StepLocale(int direction);
    void ApplyGraphicsLevel(GraphicsLevel level);
    void ApplyToMixer(const char* parameter, float volume);
    void StepSlider(engine::Slider* slider, float delta, const char* logLine);
    void BuyAutoPotion(bool heal);
    void ShowNotEnoughGem();
    void ShowAutoPotion(AutoPotionStatus status, engine::RectTransform* pipa, engine::RectTransform* unlock,
                        engine::RectTransform* padlock, engine::Text* label);
    void WritePrice(engine::RectTransform* unlockButton);
    bool setUpDone_ = false;
};
