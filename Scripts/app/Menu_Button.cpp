/*
 * Runs one map button from scene start to click. Awake looks up the menu, the quest manager and
 * the audio source; Start then unlocks the button if the active quest is far enough and pins it
 * over its map point. After that OnClick branches on isLocked: a locked button plays its padlock
 * animation and sound, an open one asks the menu to load its scene.
 */
#include "Scripts/app/Menu_Button.h"

#include "Scripts/app/main_menu_controller.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UIRect.h"

void Menu_Button::Describe(engine::TypeTable<Menu_Button>& t) {
    // The string names tie fields and messages to data outside the class, so renaming a member
    // must leave its string as it is.
    t.Field("menuButtonType", &Menu_Button::menuButtonType)
     .Field("loadSceneIndex", &Menu_Button::loadSceneIndex)
     .Field("isLocked", &Menu_Button::isLocked)
     .Field("LockImage", &Menu_Button::LockImage)
     .Field("UnlockQuestIndex", &Menu_Button::UnlockQuestIndex)
     .Field("Main_Menu_Controller", &Menu_Button::Main_Menu_Controller)
     .Field("questManager", &Menu_Button::questManager)
     .Field("menubutton_Transform", &Menu_Button::menubutton_Transform)
     .Field("_canvas", &Menu_Button::_canvas)
     .Field("audioSource", &Menu_Button::audioSource)
     .Message("OnClick", &Menu_Button::OnClick)
     .Message("UnlockButton", &Menu_Button::UnlockButton)
     .Message("LockButton", &Menu_Button::LockButton)
     .Message("PlayLockAnim", &Menu_Button::PlayLockAnim)
     .Message("PlayLockSound", &Menu_Button::PlayLockSound)
     .Message("PlayHitSound", &Menu_Button::PlayHitSound);
}

// References found here replace the ones set through the described fields; if a named object is
// missing, the described reference stays. The audio source is taken from the button's own object
// in either case.
void Menu_Button::Awake() {
    if (engine::SceneObject* canvas = engine::FindObject("Canvas_Main_Menu")) {
        Main_Menu_Controller = canvas->GetComponent<main_menu_controller>();
        _canvas = canvas->GetComponent<engine::Canvas>();
    }
    if (engine::SceneObject* qm = engine::FindObject("Quest_Manager")) questManager = qm->GetComponent<Quest_Manager>();
    audioSource = sceneObject().GetComponent<engine::AudioSource>();
}

void Menu_Button::Start() {
    // The quest index is a threshold: with UnlockQuestIndex 3 the button stays as authored at
    // quest 2 and opens at quest 3 and later.
    if (main_menu_controller::ActiveQuestIndex() >= UnlockQuestIndex) UnlockButton();
    Pin();
}

// Computes the place once per call, and Start is the caller here, so a camera that moves later
// needs another call. If the camera, the point or either rectangle is missing, the button stays
// where it was authored.
void Menu_Button::Pin() {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* point = menubutton_Transform.get();
    auto* rect = sceneObject().GetComponent<engine::RectTransform>();
    auto* canvasRect = _canvas ? _canvas->sceneObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!camera || !point || !rect || !canvasRect) return;
    engine::Vector3 viewport = camera->WorldToViewportPoint(point->position());
    engine::Rect size = canvasRect->rect();
    // Viewport coordinates are fractions of the view, so they are scaled by the canvas size: (0.5,
    // 0.25) on a 1920 by 1080 canvas becomes (960, 270).
    rect->setAnchoredPosition(engine::Vector2(viewport.x * size.width, viewport.y * size.height));
}

void Menu_Button::UnlockButton() {
    if (!LockImage) return;
    isLocked = false;
    LockImage->sceneObject().SetActive(false);
    // The button's own image is shown in place of the padlock.
    if (auto* own = sceneObject().GetComponent<engine::Image>()) own->setEnabled(true);
}

void Menu_Button::LockButton() {
    if (!LockImage) return;
    LockImage->sceneObject().SetActive(true);
    if (auto* own = sceneObject().GetComponent<engine::Image>()) own->setEnabled(false);
}

void Menu_Button::OnClick() {
    if (isLocked) {
        PlayLockAnim();
        PlayLockSound();
        return;
    }
    if (main_menu_controller* menu = Main_Menu_Controller.get()) menu->Loadlevel(loadSceneIndex);
    PlayHitSound();
}

void Menu_Button::PlayLockAnim() {
    if (!LockImage) return;
    if (auto* animator = LockImage->sceneObject().GetComponent<engine::Animator>()) animator->Play(LockState);
}

void Menu_Button::PlayLockSound() { PlaySound(LockSound); }
void Menu_Button::PlayHitSound() { PlaySound(HitSound); }

// A missing source is passed over silently, while a missing clip logs its path, since that points
// to a wrong resource name.
void Menu_Button::PlaySound(const char* path) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(path);
    if (!clip) {
        engine::Log::Warning(std::string("[Menu_Button] No sound at \"") + path + "\"", this);
        return;
    }
    source->PlayOneShot(clip);
}
