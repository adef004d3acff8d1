/*
 * Runs a portal from opening to scene load. Start looks up the player, HUD, light and materials,
 * then begins the growth; Update advances two independent animations, the portal's scale and the
 * player's dissolve, each switched by its own flag. OnTriggerEnter checks the destination and
 * starts Travel, which sets both flags through KavriMatEffect and ScaleDown, fades music and
 * picture, and finally loads levelindex. travelling_ blocks a second entry and keeps the shrunken
 * portal alive until the load.
 */
#include "Scripts/world/teleport.h"

#include <string>

#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/MusicManager.h"
#include "Scripts/world/NPC_controller.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/Rendering.h"

namespace {

template <class T>
T* ComponentOn(std::string_view objectName) {
    engine::SceneObject* o = engine::FindObject(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

// The first light below the portal, itself not counted.
engine::Light* FirstLightBelow(engine::Transform& t) {
    // Depth first: a child's own light wins, then those of its descendants, before the next
    // sibling is looked at.
    for (engine::Transform* child : t.children()) {
        if (engine::Light* l = child->sceneObject().GetComponent<engine::Light>()) return l;
        if (engine::Light* l = FirstLightBelow(*child)) return l;
    }
    return nullptr;
}

}  // namespace

// buildIndex is left untouched on false, so callers give it a value first; Start and
// OnTriggerEnter both use 0.
bool teleport::SceneOf(LevelType type, int& buildIndex) {
    switch (type) {
        case LevelType::SpidersNest: buildIndex = 6; return true;
        case LevelType::GoblinsCave: buildIndex = 3; return true;
        case LevelType::DwarvenRooms: buildIndex = 4; return true;
        case LevelType::MainMenu: buildIndex = 5; return true;
        case LevelType::ThroneRoom: buildIndex = 2; return true;
        case LevelType::Eternal_Forge: buildIndex = 7; return true;
        case LevelType::Verdant_Depths: buildIndex = 8; return true;
        default: return false;  // the tutorial and None lead nowhere
    }
}

void teleport::Start() {
    GUIController = ComponentOn<GUIcontroller>("Canvas");
    playerC = ComponentOn<playerController>("Player");
    // Needs playerC, so it must follow the lookup above.
    GetKavrisMaterial();
    if (engine::SceneObject* lines = LinesEffect.get()) lines->SetActive(false);
    isteleporting = false;
    // A portal opened from this side grows from nothing; otherwise it keeps its placed scale and
    // counts as full size.
    if (opened_from_this_side) {
        scalevalue = 0;
        SetScale(0);
        scalediretion = 1;
        isscaling = true;
    } else {
        scalevalue = 1;
        isscaling = false;
    }
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(true);
    _light = FirstLightBelow(transform());
    // The full range is kept because Update computes the light's range from it rather than from
    // the current value: 8 at scale 0.5 gives 4.
    if (engine::Light* l = _light.get()) startlightradius = l->range;
    levelindex = 0;
    SceneOf(destinationLevel, levelindex);
    npc = engine::FindFirstOfType<NPC_controller>();
}

void teleport::Update() {
    const float dt = engine::Time::deltaTime();
    if (isteleporting) {
        // cutout falls from 1 to 0, which takes one second at the default speed of 1. The player
        // narrows in x and z by it while keeping full height.
        cutout -= KavriEffectTime * dt;
        for (const Ref<engine::Material>& m : KavriMaterialList)
            if (engine::Material* mat = m.get()) mat->SetFloat("_respawn_cutout", 0.5f);
        if (playerController* hero = playerC.get()) {
            engine::Transform& t = hero->transform();
            t.setLocalScale({cutout, 1, cutout});
            t.setPosition(t.position() + t.forward() * (dt / 1.6f));
        }
        if (cutout <= 0) {
            isteleporting = false;
            if (playerController* hero = playerC.get()) hero->sceneObject().SetActive(false);
        }
    }
    if (isscaling) {
        scalevalue += dt * static_cast<float>(scalediretion) * scaletime;
        SetScale(scalevalue);
        if (engine::Light* l = _light.get()) l->range = startlightradius * scalevalue;
        if (scalevalue < 0) {
            isscaling = false;
            // A portal the hero travels through stays until the scene load removes it: its own end would
            // stop the travel before the load.
            if (!travelling_) engine::Destroy(&sceneObject(), 2);
        } else if (scalevalue > 1) {
            isscaling = false;
        }
    }
}

void teleport::OnTriggerEnter(engine::Collider& other) {
    if (other.sceneObject().name() != "Player" || travelling_) return;
    int buildIndex = 0;
    // Only tests that a scene exists; Travel loads levelindex, which Start worked out.
    if (!SceneOf(destinationLevel, buildIndex)) {
        engine::Log::Warning("teleport '" + sceneObject().name() + "': its destination has no scene; the hero stays", this);
        return;
    }
    // Set first, so that a further trigger event is turned away and Update spares this portal at
    // the end of its shrink.
    travelling_ = true;
    StartRoutine(Travel());
    if (playerController* hero = playerC.get()) hero->RemoveControl();
    if (NPC_controller* n = npc.get()) n->GoToTeleport();
}

// The effects get 1 second, then the fades start, then fadeTime plus 1 second passes before the
// load. Without a HUD that makes 1 + 2 + 1 = 4 seconds from the touch.
engine::Routine teleport::Travel() {
    // The listener stays where it is, so the sound goes on once the hero has vanished.
    if (engine::AudioListener* listener = engine::FindFirstOfType<engine::AudioListener>())
        listener->transform().SetParent(nullptr, true);
    KavriMatEffect();
    ScaleDown();
    co_await engine::WaitForSeconds(1);
    if (MusicManager* music = engine::FindFirstOfType<MusicManager>()) music->FadeOutToDb(-40);
    GUIcontroller* gui = GUIController.get();
    if (gui) gui->FadeOut();
    // Without the HUD there is no fade to wait for, only the HUD's usual length of it.
    co_await engine::WaitForSeconds((gui ? gui->fadeTime : 2.f) + 1);
    engine::Runtime::current().LoadScene(levelindex);
}

// Jumps to full size even if the portal is still growing. Outside a travel, Update has the portal
// destroyed 2 seconds after the shrink ends.
void teleport::ScaleDown() {
    scalevalue = 1;
    scalediretion = -1;
    isscaling = true;
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->setEnabled(false);
}

void teleport::ScaleUp() {
    scalevalue = 0;
    scalediretion = 1;
    isscaling = true;
}

// Appends without clearing, so a further call lists the same materials again. Does nothing until
// playerC is set.
void teleport::GetKavrisMaterial() {
    playerController* hero = playerC.get();
    if (!hero) return;
    for (engine::Renderer* r : hero->GetComponentsInChildren<engine::Renderer>(true))
        for (engine::Material* m : r->materials()) KavriMaterialList.push_back(m);
}

// cutout must go back to 1 here, since Update ends the dissolve as soon as it reaches 0.
void teleport::KavriMatEffect() {
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) source->Play();
    if (engine::SceneObject* lines = LinesEffect.get()) lines->SetActive(true);
    isteleporting = true;
    cutout = 1;
}

void teleport::SetScale(float s) { transform().setLocalScale({s, s, s}); }

// travelling_ is left out of the table; it is private state of a running travel.
void teleport::Describe(engine::TypeTable<teleport>& t) {
    using T = teleport;
    t.Field("destinationLevel", &T::destinationLevel)
        .Field("levelindex", &T::levelindex)
        .Field("GUIController", &T::GUIController)
        .Field("KavriMaterialList", &T::KavriMaterialList)
        .Field("playerC", &T::playerC)
        .Field("KavriEffectTime", &T::KavriEffectTime)
        .Field("isteleporting", &T::isteleporting)
        .Field("cutout", &T::cutout)
        .Field("LinesEffect", &T::LinesEffect)
        .Field("scalevalue", &T::scalevalue)
        .Field("scalediretion", &T::scalediretion)
        .Field("isscaling", &T::isscaling)
        .Field("scaletime", &T::scaletime)
        .Field("npc", &T::npc)
        .Field("_light", &T::_light)
        .Field("startlightradius", &T::startlightradius)
        .Field("opened_from_this_side", &T::opened_from_this_side)
        .Message("ScaleDown", &T::ScaleDown)
        .Message("ScaleUp", &T::ScaleUp)
        .Message("GetKavrisMaterial", &T::GetKavrisMaterial)
        .Message("KavriMatEffect", &T::KavriMatEffect);
}
