/*
 * Puts a copy of an item's catalogue object on a stand, at the position and rotation of a given
 * place.
 */
#include "Scripts/items/StandModels.h"

#include "engine/core/Log.h"
#include "engine/loop/World.h"

namespace stands {

engine::SceneObject* PlaceModel(const Item& item, engine::Transform* place, engine::Transform& stand,
                                const std::string& placeName) {
    if (!place) {
        engine::Log::Warning(stand.sceneObject().name() + ": " + placeName + " is not set; " + item.itemName.ToString() +
                             " is not shown");
        return nullptr;
    }
    engine::SceneObject* copy = engine::Instantiate(item.sceneObject(), place->position(), engine::Quaternion::identity());
    if (!copy) return nullptr;
    // Only the copy's Item is switched off; the shared catalogue object stays as it was.
    if (Item* own = copy->GetComponent<Item>()) own->setEnabled(false);
    copy->transform().SetParent(&stand);
    // Set after the parent, so attaching to the stand cannot alter the final rotation.
    copy->transform().setRotation(place->rotation());
    return copy;
}

}  // namespace stands
