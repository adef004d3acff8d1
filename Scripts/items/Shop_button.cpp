/*
 * Opens the shop screen when mouse button 0 is pressed over the world object named Shop_Button.
 * Update casts a ray from the main camera through the mouse position and passes a matching hit to
 * the GUIcontroller that Awake looked up.
 */
#include "Scripts/items/Shop_button.h"

#include "Scripts/player/GUIcontroller.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/loop/World.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"

void Shop_button::Awake() {
    if (engine::SceneObject* canvas = engine::FindObject("Canvas")) guicontroller = canvas->GetComponent<GUIcontroller>();
}

void Shop_button::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::CameraRay ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, RayLength, engine::Physics::AllLayers)) return;
    engine::SceneObject* target = hit.sceneObject();
    // The target is matched by object name, so renaming it in the scene would stop the click from
    // working.
    if (!target || target->name() != "Shop_Button") return;
    engine::Log::Info("ShopButtonHit");
    if (guicontroller) guicontroller->ShopButtonOn();
}

void Shop_button::Describe(engine::TypeTable<Shop_button>& t) { t.Field("guicontroller", &Shop_button::guicontroller); }
