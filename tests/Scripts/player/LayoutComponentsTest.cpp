// The HUD's layout helpers: label backgrounds, the safe-area fitter, the UI camera's aspect and the level-up rays.
#include <memory>
#include <string>

#include "Scripts/player/LayoutComponents.h"
#include "HudTestSupport.h"
#include "TestSupport.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// These tests build small objects in a runtime of their own, run frames and check the rectangles,
// aspects and positions the layout components leave. The builders create an object inactive, set
// its fields and only then activate it, because the components read their settings on waking.
// After that each component watches its source: a text, the screen, a camera or the player. The
// last test repeats the checks on the shipped HUD, where the wiring comes from the level.
class Layout : public testing::Test {
protected:
    void SetUp() override { rt = test::MakeRuntime(test::ShippedContent()); }

    // A background rectangle with its label as a child, the sizer wired before it wakes.
    AutoSizeBackground* Label(const std::string& text) {
        SceneObject* bg = rt->CreateObject("Background", false);
        bg->AddComponent<RectTransform>();
        SceneObject* label = rt->CreateObject("Label");
        label->transform().SetParent(&bg->transform());
        auto* t = label->AddComponent<Text>();
        t->setText(text);
        auto* s = bg->AddComponent<AutoSizeBackground>();
        s->targetText = t;
        // Activation comes last, when both the label's text and targetText are in place.
        bg->SetActive(true);
        return s;
    }
    static float Width(AutoSizeBackground* s) { return s->backgroundRect->rect().width; }

    HorizontalSafeAreaFitterWithOffset* Fitter(float common, float left, float right) {
        SceneObject* o = rt->CreateObject("SafeArea", false);
        o->AddComponent<RectTransform>();
        auto* f = o->AddComponent<HorizontalSafeAreaFitterWithOffset>();
        // A negative side offset means that side uses the common one; zero is a real offset and
        // replaces it.
        f->safeZoneOffsetPx = common;
        f->safeZoneOffsetLeftPx = left;
        f->safeZoneOffsetRightPx = right;
        o->SetActive(true);
        return f;
    }

    std::unique_ptr<Runtime> rt;
};

TEST_F(Layout, TheBackgroundFollowsTheVisibleCharactersOnly) {
    // 36-point glyphs advance 18; blanks and inline sprites take no part in the measure.
    struct Case { const char* text; float width; };
    // Each width is 20 of padding plus the span from the first visible glyph's origin to the last
    // one's advance. The sprite row is thus 20 + 72 = 92, and a text with nothing visible leaves
    // the padding alone.
    const Case cases[] = {
        {"ab", 20 + 36},
        {"  ab  ", 20 + 36},
        {"a<sprite=0>b", 20 + 18 + 36 + 18},  // the sprite's room lies between the two glyphs
        {"<sprite=0>", 20},
        {"   ", 20},
        {"", 20},
    };
    for (const Case& c : cases) {
        AutoSizeBackground* s = Label(c.text);
        // One frame is enough for the first width, unlike a later change of text.
        rt->Frame(test::kFrame);
        EXPECT_FLOAT_EQ(Width(s), c.width) << '"' << c.text << '"';
    }
}

TEST_F(Layout, MeasuringTakesOnlyTheLaidOutCount) {
    TextInfo info;
    info.characterCount = 1;
    TextCharacterInfo a;
    a.isVisible = true, a.origin = 5, a.xAdvance = 15;
    TextCharacterInfo b = a;
    b.origin = 15, b.xAdvance = 90;  // a stale record past the count
    info.characterInfo = {a, b};
    // The one counted glyph spans 15 - 5 = 10; taking the stale record in would give 90 - 5 = 85.
    EXPECT_FLOAT_EQ(AutoSizeBackground::MeasureTextWidth(info), 10);
    // With nothing laid out the width is zero, even though the array still holds records.
    info.characterCount = 0;
    EXPECT_FLOAT_EQ(AutoSizeBackground::MeasureTextWidth(info), 0);
}

TEST_F(Layout, ANewTextResizesAfterTheFrameAndATinyChangeIsIgnored) {
    AutoSizeBackground* s = Label("ab");
    rt->Frame(test::kFrame);
    s->targetText->setText("abcd");
    rt->Frame(test::kFrame);
    // The text lays out after the frame's updates; its new width is applied after the next frame's.
    EXPECT_TRUE(s->sizeDirty);
    EXPECT_FLOAT_EQ(Width(s), 20 + 36);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(s->sizeDirty);
    EXPECT_FLOAT_EQ(Width(s), 20 + 72);
    // lastWidth holds the bare text width, four glyphs of 18, without the padding. New measures
    // are compared with it.
    EXPECT_FLOAT_EQ(s->lastWidth, 72);

    TextInfo info;
    info.characterCount = 1;
    TextCharacterInfo c;
    // Near 72 the added amount is a single step of a float, the smallest difference that can be
    // passed in.
    c.isVisible = true, c.origin = 0, c.xAdvance = 72 + 72e-7f;  // within the tolerance
    info.characterInfo = {c};
    // The callback is called by hand so that exact widths can be given. It only notes a pending
    // width and the dirty flag; no frame runs here, so the rectangle is not touched.
    s->OnTextPreRender(info);
    EXPECT_FALSE(s->sizeDirty);
    info.characterInfo[0].xAdvance = 72.01f;
    s->OnTextPreRender(info);
    EXPECT_TRUE(s->sizeDirty);
    EXPECT_FLOAT_EQ(s->pendingWidth, 72.01f);
}

TEST_F(Layout, ADisabledBackgroundStopsListening) {
    AutoSizeBackground* s = Label("ab");
    rt->Frame(test::kFrame);
    s->setEnabled(false);
    rt->Frame(test::kFrame);
    s->targetText->setText("abcdef");
    rt->Frame(test::kFrame);
    // A second frame is run because a heard change would reach the rectangle only then.
    rt->Frame(test::kFrame);
    EXPECT_FALSE(s->sizeDirty);
    EXPECT_FLOAT_EQ(Width(s), 20 + 36);
}

// A side's offset is given back from the safe area's inset, and the edge is divided by the screen
// width and held within 0 to 1. In the second row the right edge is 80 + 1840 = 1920, plus 20 is
// 1940, and 1940 / 2000 = 0.97. The left offset of 0 keeps 80 / 2000 = 0.04, where the common 20
// would have given 0.03.
TEST_F(Layout, TheSafeAreaTable) {
    struct Case { float common, left, right; Rect safe; float minX, maxX; };
    const Case cases[] = {
        {20, 0, -1, Rect(80, 0, 1920, 1000), 0.04f, 1},       // the right uses the common 20, past the edge
        {20, 0, -1, Rect(80, 0, 1840, 1000), 0.04f, 0.97f},   // an 80 cut-out on the right, 20 taken back
        {100, -1, -1, Rect(80, 0, 1920, 1000), 0, 1},         // a margin past the cut-out stops at the edge
        {0, -1, 10, Rect(0, 0, 2000, 1000), 0, 1},
    };
    for (const Case& c : cases) {
        // The old runtime is destroyed before the next is made, so that two never exist together.
        // The screen is then set before the fitter wakes, as no frame is run and the result must
        // come from waking alone.
        rt.reset();
        rt = test::MakeRuntime(test::ShippedContent());
        Screen::SetResolution(2000, 1000);
        Screen::setSafeArea(c.safe);
        HorizontalSafeAreaFitterWithOffset* f = Fitter(c.common, c.left, c.right);
        EXPECT_NEAR(f->rt->anchorMin().x, c.minX, 1e-6f) << c.safe.x << ' ' << c.safe.width;
        EXPECT_NEAR(f->rt->anchorMax().x, c.maxX, 1e-6f) << c.safe.x << ' ' << c.safe.width;
        EXPECT_EQ(f->rt->anchorMin().y, 0);
        EXPECT_EQ(f->rt->anchorMax().y, 1);
        // With zero offsets the anchors alone decide the rectangle.
        EXPECT_EQ(f->rt->offsetMin(), Vector2(0, 0));
        EXPECT_EQ(f->rt->offsetMax(), Vector2(0, 0));
    }
}

TEST_F(Layout, TheFitterFollowsAChangedSafeAreaAndKeepsItsRectangleOnANoWidthScreen) {
    Screen::SetResolution(2000, 1000);
    Screen::setSafeArea(Rect(80, 0, 1920, 1000));
    HorizontalSafeAreaFitterWithOffset* f = Fitter(20, 0, -1);
    ASSERT_NEAR(f->rt->anchorMin().x, 0.04f, 1e-6f);
    // The resolution stays the same, so the fitter has to notice the safe area by itself: 200 /
    // 2000 = 0.1.
    Screen::setSafeArea(Rect(200, 0, 1800, 1000));
    rt->Frame(test::kFrame);
    EXPECT_NEAR(f->rt->anchorMin().x, 0.1f, 1e-6f);

    // A width of zero cannot be divided by, so the anchors from the last usable screen remain.
    Screen::SetResolution(0, 1000);
    rt->Frame(test::kFrame);
    EXPECT_NEAR(f->rt->anchorMin().x, 0.1f, 1e-6f);
    EXPECT_NEAR(f->rt->anchorMax().x, 1, 1e-6f);
    EXPECT_EQ(f->lastScreenSize[0], 0) << "the new screen is still remembered";
}

TEST_F(Layout, TheUICameraTakesTheMainCamerasAspectBeyondTheTolerance) {
    Camera* main = rt->CreateObject("Main")->AddComponent<Camera>();
    main->setAspect(2);
    SceneObject* uiObject = rt->CreateObject("UI Camera");
    Camera* ui = uiObject->AddComponent<Camera>();
    auto* f = uiObject->AddComponent<UICameraAspectFollower>();
    f->mainCamera = main;
    // The follower finds the camera on its own object; only the main camera is assigned.
    EXPECT_EQ(f->uiCamera.get(), ui);

    ui->setAspect(2.00005f);
    rt->Frame(test::kFrame);
    EXPECT_FLOAT_EQ(ui->aspect(), 2.00005f) << "within 1e-4: left alone";
    ui->setAspect(1.5f);
    rt->Frame(test::kFrame);
    EXPECT_FLOAT_EQ(ui->aspect(), 2);
}

TEST_F(Layout, TheRaysStayOnThePlayer) {
    SceneObject* player = rt->CreateObject("Player");
    player->transform().setPosition(Vector3(1, 2, 3));
    SceneObject* rays = rt->CreateObject("Rays");
    auto* r = rays->AddComponent<Level_up_rays>();
    rt->Frame(test::kFrame);
    // The player was never assigned to the component, which finds it by itself.
    EXPECT_EQ(r->Player.get(), player);
    player->transform().setPosition(Vector3(4, 0, -2));
    rt->Frame(test::kFrame);
    EXPECT_EQ(rays->transform().position(), Vector3(4, 0, -2));
}

TEST_F(Layout, RaysWithoutAPlayerStayPut) {
    SceneObject* rays = rt->CreateObject("Rays");
    rays->transform().setPosition(Vector3(7, 7, 7));
    rays->AddComponent<Level_up_rays>();
    rt->Frame(test::kFrame);
    // A missing player is a normal state: the rays are not moved to the origin.
    EXPECT_EQ(rays->transform().position(), Vector3(7, 7, 7));
}

// The shipped HUD in the stand-in level carries one of each, wired to what it follows.
class ShippedLayout : public test::HudTest {};

TEST_F(ShippedLayout, TheHudsLayoutHelpersFollowTheirTargets) {
    Enter();
    Settle();
    auto* bg = Hud("Level_Text_Background")->GetComponent<AutoSizeBackground>();
    ASSERT_NE(bg, nullptr);
    Text* label = Hud("Level_Text")->GetComponent<Text>();
    ASSERT_EQ(bg->targetText.get(), label);
    label->setText("Throne Room");
    // The new text is laid out at the end of the first frame and resizes the background in the
    // second.
    Frames(2);
    EXPECT_FLOAT_EQ(bg->backgroundRect->rect().width, 20 + AutoSizeBackground::MeasureTextWidth(label->textInfo()));
    EXPECT_GT(bg->lastWidth, 0);

    auto* fitter = Hud("Safe_Area")->GetComponent<HorizontalSafeAreaFitterWithOffset>();
    ASSERT_NE(fitter, nullptr);
    const float W = static_cast<float>(Screen::width());
    Screen::setSafeArea(Rect(80, 0, W - 80, static_cast<float>(Screen::height())));
    Frames(1);
    // The cut-out is 80 wide and the shipped fitter takes 20 of it back, which leaves 60 pixels.
    EXPECT_NEAR(fitter->rt->anchorMin().x, 60 / W, 1e-6f);
    EXPECT_NEAR(fitter->rt->anchorMax().x, 1, 1e-6f);

    SceneObject* effectCamera = Hud("Effect_Camera");
    auto* follower = effectCamera->GetComponent<UICameraAspectFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->uiCamera.get(), effectCamera->GetComponent<Camera>());
    // The main camera may be absent here, and then there is no aspect to compare. The tolerance is
    // the follower's own, since it leaves smaller differences alone.
    if (Camera* main = follower->mainCamera.get()) {
        EXPECT_NEAR(follower->uiCamera->aspect(), main->aspect(), 1e-4f);
    }

    auto* rays = Hud("Level_up_rays")->GetComponent<Level_up_rays>();
    ASSERT_NE(rays, nullptr);
    ASSERT_NE(rays->Player.get(), nullptr);
    Frames(1);
    const Vector3 at = rays->transform().position(), hero = rays->Player->transform().position();
    EXPECT_NEAR(at.x, hero.x, 1e-4f);
    EXPECT_NEAR(at.y, hero.y, 1e-4f);
    EXPECT_NEAR(at.z, hero.z, 1e-4f);
}

}  // namespace
