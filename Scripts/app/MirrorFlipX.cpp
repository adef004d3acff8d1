/*
 * Works out the wanted scale each frame from the one stored in Awake, so flips do not add up, and
 * writes it only when the current scale differs.
 */
#include "Scripts/app/MirrorFlipX.h"

#include "Scripts/app/MirrorView.h"

void MirrorFlipX::Awake() { _baseScale = transform().localScale(); }

void MirrorFlipX::LateUpdate() {
    engine::Vector3 target = _baseScale;
    if (MirrorView::Mirrored()) target.x = -target.x;
    engine::Vector3 now = transform().localScale();
    if ((now - target).sqrMagnitude() < 1e-10f) return;
    transform().setLocalScale(target);
}
