#pragma once
// The pause panel of the levels and the main menu: which buttons the scene offers, and the developer
// buttons that change the progress directly. PausePanelAutoResizer keeps the frame as wide as the button row.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIRect.h"

class PausePanelController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "PausePanelController";
    engine::Ref<engine::SceneObject> restartButton;
    engine::Ref<engine::SceneObject> optionsButton;
    engine::Ref<engine::SceneObject> menuButton;
    engine::Ref<engine::Button> continueButton;  // its animator pulses while paused

    void UpdateButtons();
    void DebugAddHealthPotion();
    void DebugAddStaminaPotion();
    void DebugAddGold();
    void DebugAddSkillpoint();
    void DebugNextQuest();
    void DebugPreviousQuest();

    void Start() override { UpdateButtons(); }

    static void Describe(engine::TypeTable<PausePanelController>& t);
};

class PausePanelAutoResizer : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "PausePanelAutoResizer";
    engine::Ref<engine::RectTransform> panelFrame;
    engine::Ref<engine::RectTransform> panelBottom;
    engine::Ref<engine::RectTransform> content;
    float padding = 100;
    float bottomExtra = 0;

    void Update() override;

    static void Describe(engine::TypeTable<PausePanelAutoResizer>& t) {
        t.Field("panelFrame", &PausePanelAutoResizer::panelFrame)
            .Field("panelBottom", &PausePanelAutoResizer::panelBottom)
            .Field("content", &PausePanelAutoResizer::content)
            .Field("padding", &PausePanelAutoResizer::padding)
            .Field("bottomExtra", &PausePanelAutoResizer::bottomExtra);
    }
};
