#pragma once
// A bridge whose animation runs faster the nearer to its middle something stands on it.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class tram_bridge : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "tram_bridge";

    bool _isTriggered = false;
    engine::Ref<engine::Animator> _animator;
    float _animMultiple = 0;
    float boundHalf = 0;  // half the width in x of the bridge's box collider

    // The speed for a collider at that distance in x from the bridge: 2 at the middle, 0..2.
    static float SpeedAt(float halfWidth, float distanceX);

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void Describe(engine::TypeTable<tram_bridge>& t);
};
