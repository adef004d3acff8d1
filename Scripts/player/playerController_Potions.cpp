// Drinking potions and the automatic potions.
#include "Scripts/player/playerController.h"

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/items/Quick_Potions.h"
#include "Scripts/items/playerItem.h"
#include "Scripts/player/playerAudio.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/loop/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace math = engine::math;

namespace {
constexpr int kDrinkLayer = 4;

bool IsHealthPotion(int id) { return id == 3 || id == 4; }
bool IsStaminaPotion(int id) { return id == 5 || id == 6; }

// The first owned stack of either id, in list order.
bool OwnsPotion(const PlayerData& pd, bool (*kind)(int)) {
    for (const auto& item : pd.inventoryContainer)
        if (item && kind(item->ID) && item->totalAmount >= 1) return true;
    return false;
}
}  // namespace

Item* playerController::CatalogueEntry(int id) const {
    Inventory* inv = inventory.get();
    ItemDatabase* db = inv ? inv->itemDatabase.get() : nullptr;
    return db ? db->GetItem(id) : nullptr;
}

void playerController::DrinkPotion(playerItem* item) {
    if (!item) return;
    PlayerData* pd = GameProgressHandler::playerData();
    int id = item->ID;
    // Outside the catalogue there is nothing to restore and no potion to show.
    Item* entry = CatalogueEntry(id);
    if (playerAudio* audio = _playerAudio.get()) audio->PlaySound(audio->DrinkPotion.get());
    isDrinking = true;
    if (engine::Animator* anim = myAnim.get()) anim->SetTrigger("Drink");
    StartRoutine(PotionInHand(entry ? &entry->sceneObject() : nullptr));
    if (pd) {
        float a = entry ? static_cast<float>(entry->addPoint) : 0.f;
        if (IsHealthPotion(id)) pd->playerHP += a;
        else if (IsStaminaPotion(id)) pd->playerStamina += a;
        pd->playerHP = math::Clamp(pd->playerHP, 0.f, playerHPMaximum);
        pd->playerStamina = math::Clamp(pd->playerStamina, 0.f, playerStaminaMaximum);
    }
    if (Inventory* inv = inventory.get()) inv->RemoveItemFromInventory(*item, 1);
}

engine::Routine playerController::PotionInHand(Ref<SceneObject> model) {
    BlendAnimLayer(kDrinkLayer, 0);  // 0 toward 1
    co_await engine::WaitForSeconds(0.25f);
    Ref<SceneObject> copy;
    SceneObject* bone = weapon_bone_left.get();
    if (SceneObject* m = model.get(); m && bone) {
        SceneObject* c = engine::Instantiate(*m, bone->transform().position(), bone->transform().rotation());
        if (c) {
            if (engine::BoxCollider* box = c->GetComponent<engine::BoxCollider>()) box->setEnabled(false);
            if (engine::Rigidbody* rb = c->GetComponent<engine::Rigidbody>()) rb->setIsKinematic(true);
            c->transform().SetParent(&bone->transform());
            c->transform().setLocalScale({0.5f, 0.5f, 0.5f});
            if (c->transform().childCount() > 0)
                c->transform().GetChild(0)->setLocalRotation(engine::Quaternion::identity());
            copy = c;
        }
    }
    co_await engine::WaitForSeconds(0.75f);
    BlendAnimLayer(kDrinkLayer, 1);  // 1 toward 0
    if (SceneObject* c = copy.get()) engine::Destroy(c);
    isDrinking = false;
}

// Frame step 3: the hero presses a quick-potion button himself when a vital runs low.
bool playerController::AutomaticPotionStep() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd || IsDead) return false;
    if (pd->playerHP < Hp_Blinking_Limit && pd->autoHeal == AutoPotionStatus::Active && OwnsPotion(*pd, IsHealthPotion))
        if (Quick_Potions* button = quickHP.get()) {
            button->OnButtonClick();
            return true;
        }
    if (pd->playerStamina < Stamina_Blinking_Limit && pd->autoStamina == AutoPotionStatus::Active &&
        OwnsPotion(*pd, IsStaminaPotion))
        if (Quick_Potions* button = quickStamina.get()) {
            button->OnButtonClick();
            return true;
        }
    return false;
}

// A lethal hit with the automatic heal on: the health button drinks for him. The button slides out (and is
// inactive) under menus and in cinema mode, so it is looked up among inactive objects too.
bool playerController::AutoHealOnLethalHit() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd || pd->autoHeal != AutoPotionStatus::Active) return false;
    bool owned = false;
    for (const auto& item : pd->inventoryContainer)
        if (item && IsHealthPotion(item->ID) && item->totalAmount > 0) {
            owned = true;
            break;
        }
    if (!owned) return false;
    SceneObject* obj = engine::FindObject("Quick_Healing", true);
    Quick_Potions* button = obj ? obj->GetComponent<Quick_Potions>() : nullptr;
    if (!button) return false;
    button->OnButtonClick();
    return true;
}
