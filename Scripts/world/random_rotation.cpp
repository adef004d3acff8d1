/*
 * Replaces the placed rotation with a random entry of Angles, dropping any tilt.
 */
#include "Scripts/world/random_rotation.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

void random_rotation::Start() {
    transform().setRotation(engine::Quaternion::Euler(0, Angles[engine::Random::Range(0, 4)], 0));
}
