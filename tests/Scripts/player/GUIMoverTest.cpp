// The panel slide: where a slide ends, whether the panel stays on, when it stops time, and the centre test.
#include <string>

#include "Scripts/player/GUIMover.h"
#include "TestSupport.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

class GUIMoverTest : public testing::Test {
protected:
    void SetUp() override {
        rt = test::MakeRuntime();
        SceneObject* root = CreateObject("Panel_Root");
        parent = root->AddComponent<RectTransform>();
        parent->setSizeDelta({1000, 600});
    }

    // A 100 x 100 panel at (0, 0) in the 1000 x 600 parent, its slide set before its creation step.
    GUIMover* MakePanel(Vector2 second, bool freeze = false, const std::string& name = "Panel") {
        SceneObject* o = CreateObject(name);
        o->SetActive(false);
        o->transform().SetParent(&parent->transform(), false);
        RectTransform* r = o->AddComponent<RectTransform>();
        r->setSizeDelta({100, 100});
        r->setAnchoredPosition({0, 0});
        GUIMover* m = o->AddComponent<GUIMover>();
        m->HidePosition_X = second.x;
        m->HidePosition_Y = second.y;
        m->MoveTime = 0.1f;
        m->freezeTime = freeze;
        o->SetActive(true);
        return m;
    }
    // Frames until the slide has arrived (or two seconds of unscaled time).
    void Arrive(GUIMover* m) {
        for (int i = 0; i < 128 && m->ismoving; ++i) rt->Frame(test::kFrame);
        ASSERT_FALSE(m->ismoving) << "the slide did not arrive";
    }

    std::unique_ptr<Runtime> rt;
    RectTransform* parent = nullptr;
};

TEST_F(GUIMoverTest, CreationRecordsTheTwoPositions) {
    GUIMover* m = MakePanel({30, -40});
    EXPECT_EQ(m->StartPosition, Vector2(0, 0));
    EXPECT_EQ(m->HidePosition, Vector2(30, -40));
    EXPECT_EQ(m->rectTrans.get(), m->GetComponent<RectTransform>());
    EXPECT_FALSE(m->ismoving);
    EXPECT_FALSE(m->hiding);

    m->GuiHide();
    EXPECT_EQ(m->destination, Vector2(30, -40));
    EXPECT_TRUE(m->ismoving && m->hiding);
    Arrive(m);
    EXPECT_NEAR(m->rectTrans->anchoredPosition().x, 30, 0.4f);
    m->GuiUnHide();
    EXPECT_EQ(m->destination, Vector2(0, 0));
    EXPECT_TRUE(m->ismoving);
    EXPECT_FALSE(m->hiding);
    Arrive(m);
    EXPECT_NEAR(m->rectTrans->anchoredPosition().y, 0, 0.4f);
}

TEST_F(GUIMoverTest, OnlyAHideArrivalAtFullSpeedStopsTime) {
    struct Case {
        const char* what;
        float scale;
        bool hide;
        bool freeze;
        float after;
    } cases[] = {
        {"hide at time scale 1", 1, true, true, 0},
        {"hide in the kill camera's slow motion", 0.3f, true, true, 0.3f},
        {"un-hide at time scale 1", 1, false, true, 1},
        {"hide without the setting", 1, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUIMover* m = MakePanel({0, 200}, c.freeze);
        if (!c.hide) {  // away from the start first, without the setting, so the way back is a real slide
            m->freezeTime = false;
            m->GuiHide();
            Arrive(m);
            m->freezeTime = c.freeze;
        }
        Time::setTimeScale(c.scale);
        c.hide ? m->GuiHide() : m->GuiUnHide();
        Arrive(m);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.after);
        Time::setTimeScale(1);
        DestroyImmediate(&m->sceneObject());
    }
}

TEST_F(GUIMoverTest, ArrivalKeepsThePanelOnOnlyInsideItsParent) {
    struct Case {
        const char* name;
        Vector2 second;
        bool activeAfter;
    } cases[] = {
        {"Panel", {0, 200}, true},            // inside the 600-high parent
        {"Panel", {0, 400}, false},           // its centre above the top edge
        {"Panel", {-600, 0}, false},          // left of the parent
        {"Dialoge_Panel", {0, 400}, true},    // the dialogue panel stays on wherever it ends
        {"Dialoge_Panel", {0, 200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " to y " + std::to_string(c.second.y) + " x " + std::to_string(c.second.x));
        GUIMover* m = MakePanel(c.second, false, c.name);
        m->GuiHide();
        Arrive(m);
        EXPECT_EQ(m->sceneObject().activeSelf(), c.activeAfter);
        DestroyImmediate(&m->sceneObject());
    }
}

TEST_F(GUIMoverTest, AnInactivePanelWaitsAndTheWayBackNeedsItsCallerToSwitchItOn) {
    GUIMover* m = MakePanel({0, 400});
    m->GuiHide();
    Arrive(m);
    ASSERT_FALSE(m->sceneObject().activeSelf());
    m->GuiUnHide();
    rt->RunFrames(30, test::kFrame);
    EXPECT_TRUE(m->ismoving) << "an inactive panel does not slide";
    EXPECT_NEAR(m->rectTrans->anchoredPosition().y, 400, 0.4f);
    m->sceneObject().SetActive(true);
    Arrive(m);
    EXPECT_TRUE(m->sceneObject().activeSelf());
    EXPECT_NEAR(m->rectTrans->anchoredPosition().y, 0, 0.4f);
}

TEST_F(GUIMoverTest, SlidesRunWhileTheGameIsPaused) {
    GUIMover* m = MakePanel({0, 200});
    Time::setTimeScale(0);
    m->GuiHide();
    Arrive(m);
    EXPECT_NEAR(m->rectTrans->anchoredPosition().y, 200, 0.4f);
    Time::setTimeScale(1);
}

TEST_F(GUIMoverTest, AReversalCarriesTheRunningVelocityOn) {
    GUIMover* m = MakePanel({0, 250});
    m->GuiHide();
    rt->RunFrames(3, test::kFrame);
    ASSERT_TRUE(m->ismoving);
    Vector2 velocity = m->yVelocity;
    float y = m->rectTrans->anchoredPosition().y;
    ASSERT_GT(velocity.y, 0);
    m->GuiUnHide();
    EXPECT_EQ(m->yVelocity, velocity) << "the call keeps the velocity";
    rt->Frame(test::kFrame);
    EXPECT_GT(m->rectTrans->anchoredPosition().y, y) << "the panel swings on before it turns";
    Arrive(m);
    EXPECT_NEAR(m->rectTrans->anchoredPosition().y, 0, 0.4f);

    // A second GuiHide in a row changes nothing visible.
    m->GuiHide();
    rt->RunFrames(3, test::kFrame);
    Vector2 before = m->yVelocity;
    Vector2 at = m->rectTrans->anchoredPosition();
    m->GuiHide();
    EXPECT_EQ(m->yVelocity, before);
    EXPECT_EQ(m->rectTrans->anchoredPosition(), at);
    EXPECT_EQ(m->destination, Vector2(0, 250));
}

TEST(UIAnchorCheck, CentreInsideTheParentAtHalfOpenEdges) {
    auto rt = test::MakeRuntime();
    // The parent: 200 x 100 about its pivot, so its own rectangle runs x -100..100, y -50..50.
    SceneObject* p = CreateObject("Parent");
    RectTransform* parent = p->AddComponent<RectTransform>();
    parent->setSizeDelta({200, 100});
    SceneObject* c = CreateObject("Child");
    c->transform().SetParent(&p->transform(), false);
    RectTransform* child = c->AddComponent<RectTransform>();
    child->setSizeDelta({20, 20});
    struct Case {
        Vector2 pivot;
        Vector2 anchored;
        bool inside;
    } cases[] = {
        {{0.5f, 0.5f}, {0, 0}, true},
        {{0.5f, 0.5f}, {-100, 0}, true},   // on the left edge: in
        {{0.5f, 0.5f}, {100, 0}, false},   // on the right edge: out
        {{0.5f, 0.5f}, {0, -50}, true},    // bottom edge: in
        {{0.5f, 0.5f}, {0, 50}, false},    // top edge: out
        {{0, 0}, {-110, -60}, true},       // pivot at the corner: the centre is 10 up and right
        {{0, 0}, {90, 0}, false},
        {{0, 0}, {89, 39}, true},
        {{1, 1}, {-90, -40}, true},        // the centre 10 down and left of the pivot
        {{1, 1}, {110, 0}, false},
        {{1, 1}, {109, 59}, true},
        {{0, 1}, {-110, 60}, false},
        {{0, 1}, {-110, 59}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("pivot " + std::to_string(k.pivot.x) + "," + std::to_string(k.pivot.y) + " at " +
                     std::to_string(k.anchored.x) + "," + std::to_string(k.anchored.y));
        child->setPivot(k.pivot);
        child->setAnchoredPosition(k.anchored);
        EXPECT_EQ(GUIMover::UIAnchorCheck::IsCenterInsideParent(child), k.inside);
    }
    // A parent that is no UI rectangle, and no rectangle at all.
    SceneObject* plain = CreateObject("Plain");
    c->transform().SetParent(&plain->transform(), false);
    child->setPivot({0.5f, 0.5f});
    child->setAnchoredPosition({0, 0});
    EXPECT_FALSE(GUIMover::UIAnchorCheck::IsCenterInsideParent(child));
    EXPECT_FALSE(GUIMover::UIAnchorCheck::IsCenterInsideParent(nullptr));
}

}  // namespace
