/*
 * Initializes one slot: empties it, records its x and hides its mesh; Player_Enemy_Positions fills
 * it later.
 */
#include "Scripts/enemies/Enemy_Position.h"

#include "Scripts/enemies/enemyController.h"
#include "engine/rendering/Rendering.h"

void Enemy_Position::Start() {
    // Read once, so later moves of the slot do not change this value.
    position = transform().localPosition().x;
    enemy = nullptr;
    // The marker shows only in the editor.
    if (engine::MeshRenderer* r = GetComponent<engine::MeshRenderer>()) r->setEnabled(false);
}

void Enemy_Position::Describe(engine::TypeTable<Enemy_Position>& t) {
    t.Field("enemy", &Enemy_Position::enemy).Field("position", &Enemy_Position::position);
}
