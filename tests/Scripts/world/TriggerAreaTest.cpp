// Trigger areas by their object name: what each offers while the hero stays and withdraws when he leaves,
// the rules that hold the offer back (blocked level, early quest, dialogue, a used area, someone else), the
// inventory rule, the switch-off after the longest clip that opens a chest, the older valve variant and the
// tram bridge's speed.
#include "Scripts/world/triggerable_object.h"

#include <functional>

#include "Scripts/items/Chest.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/world/quest_item.h"
#include "Scripts/world/tram_bridge.h"
#include "Scripts/world/valve_controller.h"
#include "WorldStage.h"
#include "engine/animation/Animator.h"

using namespace engine;

namespace {

// A chest that notes when it is opened.
class NotingChest : public Chest {
public:
    static constexpr const char* TypeName = "NotingChest";
    static void Describe(TypeTable<NotingChest>&) {}
    // Generates no items; only the moment of the call matters here. A negative openedAt means not
    // opened yet.
    void GenerateChestItems() override { openedAt = Time::time(); }
    float openedAt = -1;
};

// The hero waits at x = -6 and the areas stand at 0. Their boxes reach from -1 to 1, so In() and
// Out() move him clearly inside and clearly outside.
class TriggerArea : public test::WorldStage {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which hands it to the new runtime.
        extraTypes = [](Runtime&) { TypeRegistry::Add<NotingChest>(); };
        WorldStage::SetUp();
        hero = Hero(-6);
        gui = Hud();
        Frames(1);
    }
    void TearDown() override {
        // These flags are static and outlive the runtime; left set, they would hold back offers in
        // the next test.
        Level_Generator::blockedLevel = false;
        Dialogue_Manager::_conversation = false;
        WorldStage::TearDown();
    }

public:  // the case tables read these through the fixture
    // Setting the position alone reports no contact; the frames let physics notice the move and
    // the area answer it.
    void In() { MoveTo(hero->sceneObject(), 0), Frames(3); }
    void Out() { MoveTo(hero->sceneObject(), -6), Frames(3); }
    bool PanelShows(const GUIcontroller::Rect& panel) const {
        // Chest, valve and dive share one on-screen flag, so only the moving panel tells which of
        // them is offered.
        return gui->ChestOpenPanelOnScreen && gui->MovingPanel.get() == panel.get();
    }
    bool GatePanelShown() const {
        return gui->LevelEndGateOpenGUI->GetComponentInParent<GUIMover>(true)->hiding;  // its GuiHide shows it
    }
    bool GatePanelMoving() const { return gui->LevelEndGateOpenGUI->GetComponentInParent<GUIMover>(true)->ismoving; }
    GUIMover* Mover(const GUIcontroller::Rect& r) const { return r->GetComponent<GUIMover>(); }

    playerController* hero = nullptr;
    GUIcontroller* gui = nullptr;
};

TEST_F(TriggerArea, EachNameOffersItsPanelWhileTheHeroStaysAndWithdrawsItWhenHeLeaves) {
    struct Case {
        const char* name;
        std::function<bool(TriggerArea&)> offered, withdrawn;
    };
    // The last name is one the area has no panel for: it shows nothing, yet the loop still expects
    // it to be marked and registered with the hero.
    const Case cases[] = {
        {"Chest_Trigger", [](TriggerArea& t) { return t.PanelShows(t.gui->ChestGUI); },
         [](TriggerArea& t) { return !t.gui->ChestOpenPanelOnScreen; }},
        {"Valve_Trigger", [](TriggerArea& t) { return t.PanelShows(t.gui->ValveGUI); },
         [](TriggerArea& t) { return !t.gui->ChestOpenPanelOnScreen; }},
        {"Dive_Trigger", [](TriggerArea& t) { return t.PanelShows(t.gui->DiveGUI); },
         [](TriggerArea& t) { return !t.gui->ChestOpenPanelOnScreen; }},
        {"Level_End_Trigger", [](TriggerArea& t) { return t.GatePanelShown(); },
         [](TriggerArea& t) { return !t.GatePanelShown(); }},
        {"Some_Trigger", [](TriggerArea& t) { return !t.gui->ChestOpenPanelOnScreen && !t.GatePanelShown(); },
         [](TriggerArea& t) { return !t.gui->ChestOpenPanelOnScreen && !t.GatePanelShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* area = Area<triggerable_object>(c.name, 0);
        Frames(1);
        In();
        EXPECT_TRUE(c.offered(*this));
        EXPECT_TRUE(area->isTriggered && area->stayintrigger);
        EXPECT_EQ(hero->Triggerable_Object.get(), area) << "registered with the hero";
        EXPECT_FLOAT_EQ(hero->triggerObjectPosition, 0) << "where he stands to use it";
        Out();
        EXPECT_TRUE(c.withdrawn(*this));
        EXPECT_FALSE(area->isTriggered || area->stayintrigger);
        EXPECT_EQ(hero->Triggerable_Object.get(), nullptr);
        // All cases use the same spot, so the area has to go before the next one is placed there.
        Destroy(&area->sceneObject());
        Frames(1);
    }
}

TEST_F(TriggerArea, InABlockedLevelTheGateAreaOffersNoKeyPanel) {
    for (bool blocked : {true, false}) {
        SCOPED_TRACE(blocked);
        auto* area = Area<triggerable_object>("Level_End_Trigger", 0);
        Frames(1);
        Level_Generator::blockedLevel = blocked;
        GUIMover* mover = gui->LevelEndGateOpenGUI->GetComponentInParent<GUIMover>(true);
        // Cleared here and again before leaving, so that a set flag can only come from the step
        // that follows.
        mover->ismoving = false;
        In();
        EXPECT_EQ(GatePanelShown(), !blocked);
        EXPECT_TRUE(area->isTriggered) << "marked either way";
        mover->ismoving = false;
        Out();
        EXPECT_EQ(GatePanelMoving(), !blocked) << "the leave's slide only where not blocked";
        Destroy(&area->sceneObject());
        Frames(1);
    }
}

TEST_F(TriggerArea, TheShopOffersFromQuest9AndNotDuringADialogueWithoutMarkingItself) {
    auto* area = Area<triggerable_object>("Shop_Trigger", 0);
    Frames(1);
    // The same flag reads opposite ways on the two movers: true means the shop button is in, but
    // the teleports button is out.
    GUIMover* shop = Mover(gui->ShopButton);
    GUIMover* teleports = Mover(gui->TeleportsButton);
    Data().activeQuestIndex = 8;
    In();
    EXPECT_FALSE(area->isTriggered);
    EXPECT_FALSE(shop->hiding) << "quest 8: no shop button";

    // The quest is now far enough, so the dialogue alone holds the offer back.
    Data().activeQuestIndex = 9;
    Dialogue_Manager::_conversation = true;
    Frames(3);
    EXPECT_FALSE(area->isTriggered);
    EXPECT_FALSE(shop->hiding) << "not while a dialogue runs";

    Dialogue_Manager::_conversation = false;
    // The hero has not moved since In(): the area keeps checking while he stays, and needs no
    // second entry.
    Frames(2);
    EXPECT_TRUE(area->isTriggered) << "offered as soon as the dialogue ends";
    EXPECT_TRUE(shop->hiding) << "the shop button slides in";
    EXPECT_TRUE(teleports->hiding) << "the teleports button slides out";
    Out();
    EXPECT_FALSE(shop->hiding) << "ShopButtonHide";
    EXPECT_FALSE(teleports->hiding);
    EXPECT_TRUE(gui->TeleportsButton->sceneObject().activeSelf());
}

TEST_F(TriggerArea, ClosingTheInventoryInsideTheAreaShowsTheOfferAgain) {
    auto* area = Area<triggerable_object>("Chest_Trigger", 0);
    Frames(1);
    In();
    ASSERT_TRUE(area->isTriggered);
    // Takes the panel away behind the area's back: the area still counts as triggered although
    // nothing is on screen.
    gui->ChestTriggerOff();  // the inventory screen took the panel away
    hero->inventoryopened = true;
    Frames(3);
    EXPECT_TRUE(area->isTriggered);
    EXPECT_FALSE(gui->ChestOpenPanelOnScreen);
    // Closing is what brings the offer back; the hero neither leaves nor enters.
    hero->inventoryopened = false;
    Frames(3);
    EXPECT_TRUE(area->isTriggered);
    EXPECT_TRUE(PanelShows(gui->ChestGUI)) << "offered again";
}

TEST_F(TriggerArea, OnlyTheHeroNotOnLayer13AndNotAUsedArea) {
    auto* area = Area<triggerable_object>("Chest_Trigger", 0);
    Frames(1);
    // The right name on layer 13, another name on the hero's layer, and the hero's name in lower
    // case: name and layer must both fit, and the case of letters counts.
    for (auto [name, layer] : {std::pair{"Player", 13}, std::pair{"Goblin", 9}, std::pair{"player", 9}}) {
        SceneObject* other = Walker(name, 0, layer);
        Frames(3);
        EXPECT_FALSE(area->isTriggered) << name << " " << layer;
        EXPECT_FALSE(gui->ChestOpenPanelOnScreen) << name;
        Destroy(other);
        Frames(1);
    }
    area->Activated();
    // Called twice on purpose: a second use must leave the area used, not switch it back.
    area->Activated();
    EXPECT_TRUE(area->activated);
    EXPECT_EQ(area->sceneObject().layer(), 8);
    In();
    EXPECT_FALSE(area->isTriggered) << "a used area offers nothing";
    EXPECT_FALSE(gui->ChestOpenPanelOnScreen);
}

TEST_F(TriggerArea, AChestAreaOpensItsChestOnlyAfterItsLongestClip) {
    SceneObject* chest = Instantiate(*Resources::LoadTemplate("Chest"), {0, 0, 0}, Quaternion::identity());
    // A noting chest stands in for the chest's own.
    DestroyImmediate(chest->GetComponent<Chest>());
    auto* noting = chest->AddComponent<NotingChest>();
    auto* area = chest->transform().Find("Chest_Trigger")->sceneObject().GetComponent<triggerable_object>();
    ASSERT_NE(area, nullptr);
    Frames(1);
    ASSERT_EQ(area->anim.size(), 2u) << "the lid and the lock";
    In();
    ASSERT_TRUE(PanelShows(gui->ChestGUI));
    const float start = Time::time();
    area->Activated();
    area->AnimPlay();
    // Between the two clip lengths: an area that waited only for the lock would have opened the
    // chest by now.
    Seconds(1.4f);  // the lock takes 0.7 s, the lid 1.5 s
    EXPECT_LT(noting->openedAt, 0);
    EXPECT_TRUE(area->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(gui->ChestOpenPanelOnScreen);
    Seconds(0.2f);
    // 1.4 s and 0.2 s come to 90 and 13 frames, about 1.61 s in all, so the opening at 1.5 s falls
    // in the second stretch. The tolerance is two frames.
    EXPECT_NEAR(noting->openedAt - start, 1.5f, 1.f / 32);
    EXPECT_FALSE(area->GetComponent<BoxCollider>()->enabled()) << "off for good";
    EXPECT_FALSE(gui->ChestOpenPanelOnScreen) << "ChestTriggerOff by message";
}

TEST_F(TriggerArea, TheCaveEntranceOpensByItself) {
    SceneObject* door = CreateObject("Cave_Door");
    auto* clip = door->AddComponent<Animation>();
    clip->clip = Resources::Load<AnimationClip>("Clips/Cave_Door_Open");
    // Otherwise the clip could start without the area, and isPlaying() below would prove nothing.
    clip->playAutomatically = false;
    auto* area = Area<triggerable_object>("Cave_Level_Load", 0, [&](triggerable_object& a) { a.AnimObject = {door}; });
    Frames(1);
    In();
    // The test calls neither Activated() nor AnimPlay(); entering is enough for this name.
    EXPECT_TRUE(clip->isPlaying());
    Seconds(2.1f);
    EXPECT_FALSE(area->GetComponent<BoxCollider>()->enabled());
    Out();
}

TEST_F(TriggerArea, AnAreaWhoseFirstAnimatedObjectIsAQuestItemHandsItToTheDialogue) {
    auto* dialogue = CreateObject("Dialoge_Panel")->AddComponent<Dialogue_Manager>();
    SceneObject* item = CreateObject("Quest_Book");
    auto* clip = item->AddComponent<Animation>();
    clip->clip = Resources::Load<AnimationClip>("Clips/Valve_Turn");
    clip->playAutomatically = false;
    auto* questItem = item->AddComponent<quest_item>();
    // The area keeps an ordinary chest name: the quest item is recognised by the component on the
    // animated object. The list is filled before the area becomes active.
    auto* area = Area<triggerable_object>("Chest_Trigger", 0, [&](triggerable_object& a) { a.AnimObject = {item}; });
    Frames(1);
    // Nobody assigned this reference; the area found the dialogue by itself.
    ASSERT_EQ(area->DialogueManager.get(), dialogue);
    EXPECT_FALSE(dialogue->QuestItem);
    In();
    EXPECT_EQ(dialogue->QuestItem.get(), questItem);
}

TEST_F(TriggerArea, TheOlderValveVariantSendsByMessageAndMarksTheShopAt8) {
    struct Case {
        const char* name;
        int quest;
        bool marked;
        std::function<bool(TriggerArea&)> sent;
    };
    // For the shop, marking and showing part ways: quest 7 does neither, quest 8 marks the area
    // but leaves the button out, and quest 9 does both.
    const Case cases[] = {
        {"Level_End_Trigger", 3, true, [](TriggerArea& t) { return t.GatePanelShown(); }},
        {"Chest_Trigger", 3, true, [](TriggerArea& t) { return t.PanelShows(t.gui->ChestGUI); }},
        {"Shop_Trigger", 7, false, [](TriggerArea& t) { return !t.Mover(t.gui->ShopButton)->hiding; }},
        {"Shop_Trigger", 8, true, [](TriggerArea& t) { return !t.Mover(t.gui->ShopButton)->hiding; }},
        {"Shop_Trigger", 9, true, [](TriggerArea& t) { return t.Mover(t.gui->ShopButton)->hiding; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.quest));
        // Starts each case with a fresh HUD, hero and record, since panels and marks from the case
        // before would spoil the checks.
        TearDown();
        SetUp();
        Data().activeQuestIndex = c.quest;
        Level_Generator::blockedLevel = true;  // the older variant does not ask
        auto* valve = Area<valve_controller>(c.name, 0, [&](valve_controller& v) {
            v.Canvas = &gui->sceneObject();
            v.PlayerController = hero;
            // Differs from the area's own x of 0, so the check on the hero shows that the position
            // comes from this field.
            v.PositionX = 4;
        });
        LogCapture log;
        In();
        EXPECT_EQ(valve->isTriggered, c.marked);
        EXPECT_TRUE(c.sent(*this));
        if (c.marked) {
            EXPECT_FLOAT_EQ(hero->triggerObjectPosition, 4);
        }
        if (std::string(c.name) == "Shop_Trigger") {
            // Logged for all three shop quests, also where the area ends up marked, so the line
            // reports the state before marking.
            EXPECT_TRUE(log.contains("Player in Shop Trigger + istriggered : False"));
        }
    }
}

TEST_F(TriggerArea, TheOlderValveVariantPlaysOnce) {
    SceneObject* wheel = CreateObject("Valve_Wheel");
    auto* clip = wheel->AddComponent<Animation>();
    clip->clip = Resources::Load<AnimationClip>("Clips/Valve_Turn");
    clip->playAutomatically = false;
    auto* valve = Area<valve_controller>("Cave_Level_Load", 0, [&](valve_controller& v) {
        v.Canvas = &gui->sceneObject();
        v.PlayerController = hero;
        v.anim = {clip};
    });
    LogCapture log;
    In();
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(valve->activated);
    EXPECT_FALSE(valve->GetComponent<BoxCollider>()->enabled());
    // Entering has already played the clip; this further call must do nothing, so the log still
    // holds a single line.
    valve->AnimPlay();
    EXPECT_EQ(log.count("Animplay"), 1u);
}

TEST_F(TriggerArea, TheTramBridgeRunsFasterNearItsMiddle) {
    // half width 3: the middle gives 2, the edge 1, twice as far 0.5; a bridge without width gives 2 at the
    // middle (no 0/0) and 0 elsewhere.
    const struct {
        // The values fit half width over distance, sign ignored and capped at 2: 3 / 6 = 0.5, 3 /
        // 3 = 1, and 3 / 1 = 3 becomes 2. The tiny distance checks that a huge quotient is capped
        // as well.
        float half, distance, speed;
    } cases[] = {{3, 0, 2}, {3, 1, 2}, {3, -3, 1}, {3, 6, 0.5f}, {3, 1e-30f, 2}, {0, 0, 2}, {0, 1, 0}, {0, -5, 0}};
    for (auto c : cases) EXPECT_FLOAT_EQ(tram_bridge::SpeedAt(c.half, c.distance), c.speed) << c.half << " " << c.distance;

    SceneObject* o = CreateObject("Tram_Bridge");
    // Inactive while it is put together, so the bridge finds its box and animator when it wakes.
    o->SetActive(false);
    o->transform().setPosition({0, 0.5f, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->setSize({6, 1.5f, 4});
    box->setIsTrigger(true);
    auto* animator = o->AddComponent<Animator>();
    animator->controller = Resources::Load<RuntimeAnimatorController>("Animators/Tram_Bridge");
    auto* bridge = o->AddComponent<tram_bridge>();
    o->SetActive(true);
    Frames(2);
    // Half of the box's width of 6.
    EXPECT_FLOAT_EQ(bridge->boundHalf, 3);
    // The hero still stands at -6, outside the box, and 3 / 6 = 0.5 already applies before any
    // contact.
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    // Inside the box, halfway to its edge: 3 / 1.5 = 2.
    MoveTo(hero->sceneObject(), 1.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(animator->speed(), 2);
    // At this distance the formula would give 3 / 20 = 0.15, so an unchanged 2 shows that leaving
    // does not update the speed.
    MoveTo(hero->sceneObject(), -20);
    Frames(3);
    EXPECT_FLOAT_EQ(animator->speed(), 2) << "it keeps the speed of the last contact";
}

}  // namespace
