/*
 * Creates a portal and a line effect at fixed offsets from this object and later shrinks the
 * portal away. GetTeleport must come before ScaleDownTeleport, which does nothing until _teleport
 * is set; Update then does the shrinking.
 */
#include "Scripts/world/teleport_acivator.h"

#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"

void teleport_acivator::Awake() {
    Line_Effect = engine::Resources::LoadTemplate("Teleport_Effect_Lines");
    isteleporcreated = false;
    isscaling = false;
    scalefactor = 1;
}

void teleport_acivator::GetTeleport() {
    if (isteleporcreated) return;
    // Set before the template check, so a call with no template also uses up the one creation.
    isteleporcreated = true;
    if (engine::SceneObject* tpl = Teleport.get())
        _teleport = engine::Instantiate(*tpl, transform().position() + engine::Vector3(-2.75f, 1, -0.3f),
                                        engine::Quaternion::identity());
    engine::Log::Info(" Create                   Cutscene                      Teleport     0000000000000 " + sceneObject().name(),
                      this);
}

// Unlike GetTeleport this has no once-only guard: each call makes another effect and starts the
// sound.
void teleport_acivator::GetLineEffect() {
    if (engine::SceneObject* tpl = Line_Effect.get())
        engine::Instantiate(*tpl, transform().position() + engine::Vector3(-2.5f, 1, -0.3f),
                            engine::Quaternion::Euler(0, 90, 0));
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) source->Play();
}

void teleport_acivator::ScaleDownTeleport() {
    if (_teleport) isscaling = true;
}

void teleport_acivator::Update() {
    engine::SceneObject* portal = _teleport.get();
    if (!isscaling || !portal) return;
    // At the default 0.5 per second the shrink from 1 takes 2 seconds. At or below 0 the factor
    // stops falling, and the portal stays in the scene at about zero size.
    if (scalefactor > 0) scalefactor -= teleportscalespeed * engine::Time::deltaTime();
    portal->transform().setLocalScale({scalefactor, scalefactor, scalefactor});
}

void teleport_acivator::Describe(engine::TypeTable<teleport_acivator>& t) {
    using A = teleport_acivator;
    t.Field("Teleport", &A::Teleport)
        .Field("Line_Effect", &A::Line_Effect)
        .Field("isteleporcreated", &A::isteleporcreated)
        .Field("cutout", &A::cutout)
        .Field("_teleport", &A::_teleport)
        .Field("isscaling", &A::isscaling)
        .Field("scalefactor", &A::scalefactor)
        .Field("teleportscalespeed", &A::teleportscalespeed)
        .Message("GetTeleport", &A::GetTeleport)
        .Message("GetLineEffect", &A::GetLineEffect)
        .Message("ScaleDownTeleport", &A::ScaleDownTeleport);
}
