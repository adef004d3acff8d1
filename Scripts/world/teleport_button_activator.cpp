/*
 * When the player walks out of this trigger area, shows the HUD's teleport button and tells the
 * tutorial. Awake finds both receivers on the Canvas, and either may be missing without stopping
 * the other.
 */
#include "Scripts/world/teleport_button_activator.h"

#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIRect.h"

void teleport_button_activator::Awake() {
    if (engine::SceneObject* canvas = engine::FindObject("Canvas")) {
        _tutorialSequence = canvas->GetComponent<Tutorial_Sequence>();
        _guicontroller = canvas->GetComponent<GUIcontroller>();
    }
}

void teleport_button_activator::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject* hero = engine::FindObject("Player");
    // Compares names, not objects; without a player in the scene the exit is ignored.
    if (!hero || other.sceneObject().name() != hero->name()) return;
    engine::Log::Info("Kavri left the trigger area. Activating manual teleport system", this);
    // Keeps this to one time: with its box off, the area reports no further exits.
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(false);
    if (GUIcontroller* gui = _guicontroller.get())
        if (engine::RectTransform* button = gui->TeleportsButton.get()) {
            // Switched on first, so that the mover is asked to unhide a button that is already
            // active.
            button->sceneObject().SetActive(true);
            if (GUIMover* mover = button->GetComponent<GUIMover>()) mover->GuiUnHide();
        }
    if (Tutorial_Sequence* tutorial = _tutorialSequence.get()) tutorial->TeleportTutorialStart();
}

void teleport_button_activator::Describe(engine::TypeTable<teleport_button_activator>& t) {
    t.Field("_tutorialSequence", &teleport_button_activator::_tutorialSequence)
        .Field("_guicontroller", &teleport_button_activator::_guicontroller);
}
