#pragma once
// A map button of the main menu: pinned over its point of the 3D map, open from a quest on, else it only
// shakes its padlock.
#include "Scripts/app/MenuButtonType.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGraphics.h"

class main_menu_controller;
class Quest_Manager;

class Menu_Button : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Menu_Button";
    static constexpr const char* LockState = "ui_lock";
    static constexpr const char* LockSound = "SFX/lock_moving_left_right";
    static constexpr const char* HitSound = "SFX/button_hit";

    MenuButtonType menuButtonType = MenuButtonType::Throne;
    int loadSceneIndex = 0;
    bool isLocked = false;
    engine::Ref<engine::Image> LockImage;
    int UnlockQuestIndex = 0;
    engine::Ref<main_menu_controller> Main_Menu_Controller;
    engine::Ref<Quest_Manager> questManager;
    engine::Ref<engine::Transform> menubutton_Transform;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::AudioSource> audioSource;

    void OnClick();
    void UnlockButton();
    void LockButton();
    void PlayLockAnim();
    void PlayLockSound();
    void PlayHitSound();
    // Places the button over its map point as the main camera sees it now.
    void Pin();

    static void Describe(engine::TypeTable<Menu_Button>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void PlaySound(const char* path);
};
