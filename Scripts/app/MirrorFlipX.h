#pragma once
// Keeps one object's x scale negated while the left-handed mode mirrors the view.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class MirrorFlipX : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "MirrorFlipX";
    static void Describe(engine::TypeTable<MirrorFlipX>&) {}

    engine::Vector3 baseScale() const { return _baseScale; }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vector3 _baseScale{1, 1, 1};
};
