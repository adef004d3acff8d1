#pragma once
// A quest marker: a world sign, an image on a main-menu map button, or an image on the HUD's teleport
// buttons, pointing the player to the level of the active quest.
#include "Scripts/world/ExclamationType.h"
#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {
class SpriteRenderer;
class Image;
}  // namespace engine
class Quest_Manager;
class Level_Generator;

class Exclamation : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Exclamation";

    ExclamationType exclamationType = ExclamationType::Sprite;
    LevelType buttonType = LevelType::None;  // the level the marker stands for
    engine::Ref<Quest_Manager> questManager;
    engine::Ref<Level_Generator> level_Generator;
    bool isMainMenu = false;
    engine::Ref<engine::SpriteRenderer> Srenderer;
    engine::Ref<engine::Image> UI_image;
    engine::Ref<engine::Image> UI_image_circle;
    engine::Ref<engine::SpriteRenderer> Circle;

    // Shows or hides the marker for the active quest.
    void RecalculateExclamations();
    virtual void Recalculate() { RecalculateExclamations(); }

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeTable<Exclamation>& t);

private:
    engine::Routine RecalculateLater();
};
