/*
 * Switches a quest marker on or off by comparing the active quest's level with the marker's own
 * level and the level being played. Awake collects the managers and the graphics, Start schedules
 * one delayed recalculation, and RecalculateExclamations can also be triggered by message. A
 * marker has two parts, a graphic on its own object and a circle on its first child, and both
 * always get the same state.
 */
#include "Scripts/world/Exclamation.h"

#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/loop/World.h"
#include "engine/rendering/Rendering.h"
#include "engine/ui/UIGraphics.h"

namespace {
template <class T>
T* OnFirstChild(const engine::Component& c) {
    engine::Transform* child = c.transform().childCount() > 0 ? c.transform().GetChild(0) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

template <class T>
void Show(T* c, bool on) {
    // Null is accepted, so a marker without a circle or graphic still works with the part it has.
    if (c) c->setEnabled(on);
}
}  // namespace

void Exclamation::Awake() {
    if (engine::SceneObject* qm = engine::FindObject("Quest_Manager", true)) questManager = qm->GetComponent<Quest_Manager>();
    if (exclamationType == ExclamationType::Sprite) {
        Srenderer = GetComponent<engine::SpriteRenderer>();
        Circle = OnFirstChild<engine::SpriteRenderer>(*this);
        // World sprites are hidden until the first recalculation; UI images keep their initial
        // state until then.
        Show(Srenderer.get(), false);
        Show(Circle.get(), false);
    } else {
        UI_image = GetComponent<engine::Image>();
        UI_image_circle = OnFirstChild<engine::Image>(*this);
    }
    // In the main menu no generator is looked up here.
    if (!isMainMenu)
        if (engine::SceneObject* gen = engine::FindObject("Level_Generator", true)) level_Generator = gen->GetComponent<Level_Generator>();
}

void Exclamation::Start() { StartRoutine(RecalculateLater()); }

engine::Routine Exclamation::RecalculateLater() {
    co_await engine::WaitForSeconds(0.2f);
    RecalculateExclamations();
}

void Exclamation::RecalculateExclamations() {
    const Quest_Manager* quests = questManager.get();
    const Quest* quest = quests ? quests->activeQuest() : nullptr;
    // Without a quest there is nothing to point at.
    const bool known = quest != nullptr;
    // None is also a possible buttonType, so known is tested separately; otherwise a missing quest
    // would match a marker set to None.
    const LevelType questLevel = known ? quest->levelType : LevelType::None;
    const Level_Generator* generator = level_Generator.get();
    const LevelType here = generator ? generator->levelType : LevelType::None;
    bool on = false;
    switch (exclamationType) {
        case ExclamationType::Sprite:
            on = known && questLevel == buttonType;
            Show(Srenderer.get(), on);
            Show(Circle.get(), on);
            // Returns early because Awake fills the UI references only for the other types.
            return;
        case ExclamationType::UI_Image:
            on = known && questLevel == buttonType;
            // Outside the menu, a button for the level the hero is already in stays off even when
            // the quest is there; in the menu it lights up.
            if (!isMainMenu && questLevel == here) on = false;
            break;
        // Ignores buttonType: it lights for any quest whose level differs from the current one.
        // With no generator, here is None, so a quest on any real level turns it on.
        case ExclamationType::Teleports_Button: on = known && !isMainMenu && questLevel != here; break;
    }
    Show(UI_image.get(), on);
    Show(UI_image_circle.get(), on);
}

void Exclamation::Describe(engine::TypeTable<Exclamation>& t) {
    using E = Exclamation;
    t.Field("exclamationType", &E::exclamationType)
        .Field("buttonType", &E::buttonType)
        .Field("questManager", &E::questManager)
        .Field("level_Generator", &E::level_Generator)
        .Field("isMainMenu", &E::isMainMenu)
        .Field("Srenderer", &E::Srenderer)
        .Field("UI_image", &E::UI_image)
        .Field("UI_image_circle", &E::UI_image_circle)
        .Field("Circle", &E::Circle)
        .Message("Recalculate", &E::Recalculate)
        .Message("RecalculateExclamations", &E::RecalculateExclamations);
}
