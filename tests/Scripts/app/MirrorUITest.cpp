// The left-handed mode's UI mirroring: canvases wrapped and mirrored as a whole, texts and marked elements
// turned back with their alignment, margins, pivots and inline sprites mirrored, and everything as authored
// again once the mode is off.
#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "MirrorTestContent.h"
#include "Scripts/app/MirrorModule.h"
#include "Scripts/app/MirrorUI.h"
#include "Scripts/app/MirrorUIExclude.h"
#include "Scripts/app/MirrorUIKeep.h"
#include "Scripts/app/MirrorView.h"
#include "TestSupport.h"
#include "engine/content/PreferenceStore.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

constexpr float kFrame = test::kFrame;

// Returns the first match, so names have to be unique among live objects for a test to get the one
// it means. Inactive objects are found too, which the Hidden HUD checks need; null means no match.
SceneObject* Find(const std::string& name) {
    for (auto& o : Runtime::current().allObjects())
        if (o->alive() && !o->isTemplate() && o->name() == name) return o.get();
    return nullptr;
}

// Everything about an element that the mirroring may touch.
struct Look {
    Vector2 anchored, pivot;
    Vector3 scale;
    // Stays -1 on an element without a text component, which keeps it apart from 0, a real
    // alignment.
    int alignment = -1;
    Vector4 margin;
    std::string text;
    // Compares member by member, so one check against the authored look catches whichever value
    // was not restored.
    bool operator==(const Look&) const = default;
};

// Parts the element lacks keep their defaults. For a LegacyText the margin stays at its default,
// as only alignment and text are read from it.
Look LookOf(SceneObject& o) {
    Look l;
    if (auto* rt = o.GetComponent<RectTransform>()) {
        l.anchored = rt->anchoredPosition();
        l.pivot = rt->pivot();
    }
    l.scale = o.transform().localScale();
    if (auto* t = o.GetComponent<Text>()) {
        l.alignment = static_cast<int>(t->horizontalAlignment());
        l.margin = t->margin();
        l.text = t->text();
    } else if (auto* lt = o.GetComponent<LegacyText>()) {
        l.alignment = lt->alignment;
        l.text = lt->text;
    }
    return l;
}

// World x of the centre of a text's visible content.
float ContentCenterWorldX(Text& text) {
    const TextInfo& info = text.textInfo();
    // Start values beyond any real position, so the first visible character replaces both. With no
    // visible character they cancel out and the result is 0.
    float lo = 1e30f, hi = -1e30f;
    for (int i = 0; i < info.characterCount; ++i) {
        const TextCharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
        if (!c.isVisible) continue;
        // Both corners go into both limits because a negative scale swaps them: a character from 2
        // to 6 under scale -1 has its bottomLeft at -2 and its topRight at -6.
        lo = std::min(lo, text.transform().TransformPoint(c.bottomLeft).x);
        hi = std::max(hi, text.transform().TransformPoint(c.topRight).x);
        lo = std::min(lo, text.transform().TransformPoint(c.topRight).x);
        hi = std::max(hi, text.transform().TransformPoint(c.bottomLeft).x);
    }
    return (lo + hi) / 2;
}

// Gives each test its own runtime, booted into the level with one frame run and the mode not yet
// switched on. Tests record the authored state first, then call Mirror().
class MirrorUITest : public testing::Test {
protected:
    void SetUp() override {
        // Preferences and the view's statics live outside the runtime, so they are cleared before
        // it is built and again after it is gone; otherwise one test's mode could carry into the
        // next.
        PreferenceStore::ResetForTests();
        MirrorView::ResetStatics();
        rt = test::MakeRuntime(mirrortest::Content(), RegisterMirror);
        rt->Boot(mirrortest::kLevel);
        rt->Frame(kFrame);
        Canvas::ForceUpdateCanvases();
        hud = Find("HUD");
        // A fatal failure here makes the test body be skipped, so tests can use hud without
        // checking it.
        ASSERT_NE(hud, nullptr);
        // The HUD's own x is the mirror axis: a point at x is expected at 2 * screenCenterX - x.
        // With the axis at 400, 100 becomes 700.
        screenCenterX = hud->transform().position().x;
    }
    void TearDown() override {
        // The runtime goes first, so that nothing in it is still running when the statics are
        // reset.
        rt.reset();
        MirrorView::ResetStatics();
        PreferenceStore::ResetForTests();
    }
    // Switching the mode only sets the state; the frame lets the runtime react to it, and the
    // forced canvas update brings layout up to date before a test reads positions.
    void Mirror(bool on) {
        MirrorView::SetLeftHanded(on);
        rt->Frame(kFrame);
        Canvas::ForceUpdateCanvases();
    }
    // Null when the canvas has not been wrapped, which several tests check for.
    Transform* Wrapper(SceneObject& canvas) { return canvas.transform().Find(MirrorUI::WrapperName); }

    std::unique_ptr<Runtime> rt;
    // Not owned: it points into the runtime and is invalid once rt is reset.
    SceneObject* hud = nullptr;
    float screenCenterX = 0;
};

// ---- wrapping ----

TEST_F(MirrorUITest, RootCanvasesGetAMirroredWrapperHoldingTheirContent) {
    // Recorded before mirroring, since wrapping moves these children and their order has to be
    // compared afterwards.
    std::vector<std::string> before;
    for (Transform* c : hud->transform().children()) before.push_back(c->sceneObject().name());
    Mirror(true);

    Transform* wrapper = Wrapper(*hud);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(hud->transform().childCount(), 1) << "everything moved under the wrapper";
    EXPECT_EQ(wrapper->localScale(), Vector3(-1, 1, 1));
    auto* wrt = wrapper->sceneObject().GetComponent<RectTransform>();
    ASSERT_NE(wrt, nullptr);
    // Anchors from 0 to 1 with zero offsets stretch the wrapper over the whole canvas. The centred
    // pivot makes the -1 scale flip it about the middle; a pivot at an edge would throw the
    // content off to one side.
    EXPECT_EQ(wrt->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(wrt->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(wrt->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(wrt->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(wrt->offsetMax(), Vector2(0, 0));
    std::vector<std::string> after;
    for (Transform* c : wrapper->children()) after.push_back(c->sceneObject().name());
    EXPECT_EQ(after, before) << "child order kept";

    // Inactive canvases are wrapped too; world-space ones never.
    SceneObject* hidden = Find("Hidden HUD");
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(Wrapper(*hidden), nullptr);
    EXPECT_EQ(Wrapper(*hidden)->localScale(), Vector3(-1, 1, 1));
    // The text inside the inactive canvas is marked as well, so it is ready when that canvas is
    // shown.
    EXPECT_NE(Find("HiddenText")->GetComponent<MirrorUIExclude>(), nullptr);
    EXPECT_EQ(Wrapper(*Find("WorldSign")), nullptr);

    // Off: the wrappers stay, at scale 1; on again reuses them.
    Mirror(false);
    ASSERT_EQ(Wrapper(*hud), wrapper);
    EXPECT_EQ(wrapper->localScale(), Vector3(1, 1, 1));
    Mirror(true);
    EXPECT_EQ(hud->transform().childCount(), 1);
    EXPECT_EQ(Wrapper(*hud), wrapper);
    // One for HUD and one for Hidden HUD. Switching off and on again must not register either a
    // second time.
    EXPECT_EQ(MirrorUI::Wrappers().size(), 2u);
}

TEST_F(MirrorUITest, AnExistingWrapperIsTakenOver) {
    // Content saved with a wrapper (a scene stored while mirrored) is not wrapped twice.
    SceneObject* canvas = CreateObject("Saved Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* saved = CreateObject(MirrorUI::WrapperName);
    saved->AddComponent<RectTransform>();
    saved->transform().SetParent(&canvas->transform(), false);
    SceneObject* loose = CreateObject("Loose");
    loose->AddComponent<RectTransform>();
    loose->transform().SetParent(&canvas->transform(), false);

    // Called directly, with the mode off. The child bearing the wrapper's name is returned instead
    // of a new one, and its sibling Loose is moved into it, leaving the canvas with a single
    // child.
    RectTransform* w = MirrorUI::EnsureWrapper(*canvas->GetComponent<Canvas>());
    EXPECT_EQ(w, saved->GetComponent<RectTransform>());
    EXPECT_EQ(loose->transform().parent(), &saved->transform());
    EXPECT_EQ(canvas->transform().childCount(), 1);
}

TEST_F(MirrorUITest, ChildrenAddedLaterAreAdoptedWithinHalfASecond) {
    Mirror(true);
    SceneObject* late = CreateObject("Late");
    // Set up as game code would do it: attached to the canvas itself, beside the wrapper and not
    // inside it.
    late->AddComponent<RectTransform>()->setAnchoredPosition({123, 45});
    late->AddComponent<Text>()->setText("new");
    late->transform().SetParent(&hud->transform(), false);
    // The cast drops the fraction and the extra frame makes up for it, so the run always exceeds
    // half a second. A step of 0.125 would give 4 + 1 = 5 frames, or 0.625 seconds.
    rt->RunFrames(static_cast<int>(0.5f / kFrame) + 1, kFrame);
    EXPECT_EQ(late->transform().parent(), Wrapper(*hud));
    EXPECT_EQ(late->GetComponent<RectTransform>()->anchoredPosition(), Vector2(123, 45)) << "keeps its place";
    EXPECT_NE(late->GetComponent<MirrorUIExclude>(), nullptr);
}

TEST_F(MirrorUITest, AnAddedSceneIsWrappedWhileMirrored) {
    Mirror(true);
    // Passing true adds the scene to the running level instead of replacing it.
    rt->LoadScene(mirrortest::kOverlay, true);
    rt->Frame(kFrame);
    SceneObject* overlay = Find("OverlayCanvas");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(Wrapper(*overlay), nullptr);
    EXPECT_EQ(Wrapper(*overlay)->localScale(), Vector3(-1, 1, 1));
    // One more frame before the text is read. It was authored with alignment 0 and has to read
    // Right by now.
    rt->Frame(kFrame);
    auto* text = Find("OverlayText")->GetComponent<Text>();
    EXPECT_EQ(text->horizontalAlignment(), TextAlignment::Right);
}

TEST_F(MirrorUITest, ACanvasMadeWhileMirroredWaitsForTheNextSceneLoad) {
    Mirror(true);
    SceneObject* canvas = CreateObject("Popup Canvas");
    canvas->AddComponent<Canvas>();
    // Enough frames for a rescan, so the missing wrapper is not just a matter of waiting longer.
    rt->RunFrames(40, kFrame);
    EXPECT_EQ(Wrapper(*canvas), nullptr) << "the rescan only looks at known wrappers";
    // Popup Canvas does not belong to the loaded scene, so this shows that a load looks for
    // unwrapped canvases everywhere and not just among the new objects.
    rt->LoadScene(mirrortest::kOverlay, true);
    rt->Frame(kFrame);
    ASSERT_NE(Wrapper(*canvas), nullptr);
}

TEST_F(MirrorUITest, DestroyedWrappersAreDropped) {
    Mirror(true);
    ASSERT_EQ(MirrorUI::Wrappers().size(), 2u);
    // The canvas takes its wrapper with it. The frame lets the destruction take effect, and the
    // count is read after the next switch, when only HUD's wrapper may remain.
    Destroy(Find("Hidden HUD"));
    rt->Frame(kFrame);
    Mirror(false);
    EXPECT_EQ(MirrorUI::Wrappers().size(), 1u);
}

// ---- elements turned back ----

TEST_F(MirrorUITest, TextsAndMarkedElementsGetOneExcludeEach) {
    Mirror(true);
    for (const char* name : {"Panel", "Label", "Coins", "Legacy"})
        EXPECT_NE(Find(name)->GetComponent<MirrorUIExclude>(), nullptr) << name;
    // Each turn back is a factor of -1. Wrapper and Panel give -1 * -1 = 1, so the label already
    // reads correctly; an exclude of its own would make it -1 again.
    EXPECT_EQ(Find("PanelLabel")->GetComponent<MirrorUIExclude>(), nullptr) << "its marked parent turns it back";
    EXPECT_EQ(Find("Plain")->GetComponent<MirrorUIExclude>(), nullptr) << "world-space UI is not scanned";
    EXPECT_EQ(Find("Label")->GetComponents<MirrorUIExclude>().size(), 1u);
    // Gives the periodic rescan time to pass over elements that are already marked.
    rt->RunFrames(40, kFrame);
    EXPECT_EQ(Find("Label")->GetComponents<MirrorUIExclude>().size(), 1u) << "rescans add no second one";
}

TEST_F(MirrorUITest, LeftAlignedTextWithMarginsMirrorsAndComesBackAsAuthored) {
    SceneObject* label = Find("Label");
    Text* text = label->GetComponent<Text>();
    // Taken before the switch, because these values are overwritten while the element is flipped.
    Look authored = LookOf(*label);
    float authoredCenter = ContentCenterWorldX(*text);

    Mirror(true);
    EXPECT_EQ(text->horizontalAlignment(), TextAlignment::Right);
    // The first and third components trade places: the authored margin is 10, 0, 40, 0.
    EXPECT_EQ(text->margin(), Vector4(40, 0, 10, 0));
    EXPECT_LT(label->transform().localScale().x, 0) << "own scale negated inside the mirrored wrapper...";
    EXPECT_GT(label->transform().lossyScale().x, 0) << "...so it reads unmirrored";
    // Checks the visible characters and not the rectangle, so alignment, margins and scale have to
    // work together. Words centred 200 left of the axis must end up centred 200 right of it.
    EXPECT_NEAR(ContentCenterWorldX(*text), 2 * screenCenterX - authoredCenter, 0.05f)
        << "the words sit where the mirrored layout puts them";

    Mirror(false);
    // Switching off has to bring back the whole look, not just the alignment and margins checked
    // above.
    EXPECT_EQ(LookOf(*label), authored);
    EXPECT_NEAR(ContentCenterWorldX(*text), authoredCenter, 1e-3f);
}

TEST_F(MirrorUITest, MarginsThatDifferOnlyByNoiseAreNotSwapped) {
    Text* text = Find("Label")->GetComponent<Text>();
    // 25.000001f is stored as the next float above 25, so an exact comparison would see two
    // different side margins. The unequal second and fourth values take no part in the swap.
    text->setMargin({25, 1, 25.000001f, 2});
    Mirror(true);
    EXPECT_EQ(text->margin(), Vector4(25, 1, 25.000001f, 2));
    EXPECT_FALSE(Find("Label")->GetComponent<MirrorUIExclude>()->_marginsSwapped);
}

TEST_F(MirrorUITest, LeadingSpriteMovesToTheEndAndTheTextStaysInPlace) {
    SceneObject* coins = Find("Coins");
    Text* text = coins->GetComponent<Text>();
    float authoredCenter = ContentCenterWorldX(*text);
    Look authored = LookOf(*coins);

    Mirror(true);
    // The authored text has no space between sprite and number; the move puts one in.
    EXPECT_EQ(text->text(), "12 <sprite=0>");
    auto* ex = coins->GetComponent<MirrorUIExclude>();
    EXPECT_NE(ex->_contentShift, 0) << "left-aligned content with a moved sprite needs a shift";
    // The static lookup starts from another component of the element and has to agree with the
    // field on the exclude itself.
    EXPECT_FLOAT_EQ(MirrorUIExclude::AppliedShiftXOf(text), ex->_contentShift);
    EXPECT_NEAR(ContentCenterWorldX(*text), 2 * screenCenterX - authoredCenter, 0.05f);

    // New text from game code is mirrored again on the next frame, and kept (not reverted) when turned off.
    text->setText("<sprite=0>99");
    rt->Frame(kFrame);
    EXPECT_EQ(text->text(), "99 <sprite=0>");
    Mirror(false);
    EXPECT_EQ(text->text(), "<sprite=0>99");
    // Only the text is replaced in the expected look: the newest text has to survive, while
    // alignment, position and the rest return to what was authored before the switch.
    authored.text = "<sprite=0>99";
    EXPECT_EQ(LookOf(*coins), authored);
    EXPECT_EQ(MirrorUIExclude::AppliedShiftXOf(text), 0);
}

TEST_F(MirrorUITest, PivotMovesToTheCentreWhileFlipped) {
    SceneObject* panel = Find("Panel");  // pivot x 0, width 100, scale 1
    auto* rect = panel->GetComponent<RectTransform>();
    Look authored = LookOf(*panel);
    // Corners 0 and 2 are diagonally opposite, so their x values give the left and right edges.
    auto corners = rect->GetWorldCorners();
    float authoredLeft = corners[0].x, authoredRight = corners[2].x;

    Mirror(true);
    EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.5f));
    // Moving the pivot from 0 to 0.5 on a width of 100 at scale 1 would shift the rectangle by 0.5
    // * 100 = 50, so the position takes up those 50: -300 becomes -250.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, authored.anchored.x + 50);
    auto* ex = panel->GetComponent<MirrorUIExclude>();
    EXPECT_FLOAT_EQ(ex->AppliedShiftX(), 50);
    EXPECT_FLOAT_EQ(MirrorUIExclude::AppliedShiftXOf(rect), 50);
    corners = rect->GetWorldCorners();
    // Sorted, because a flipped element can have corner 0 on the right.
    float lo = std::min(corners[0].x, corners[2].x), hi = std::max(corners[0].x, corners[2].x);
    // Mirroring swaps the roles of the edges. With the axis at 0, edges at -300 and -200 become
    // 200 and 300, so the new low edge comes from the old right one.
    EXPECT_NEAR(lo, 2 * screenCenterX - authoredRight, 1e-3f);
    EXPECT_NEAR(hi, 2 * screenCenterX - authoredLeft, 1e-3f);

    // A size change while flipped keeps the compensation in step.
    rect->setSizeDelta({160, 50});
    rt->Frame(kFrame);
    // The compensation follows the new width, 0.5 * 160 = 80, and is measured from the authored
    // position, not added to the earlier 50: -300 becomes -220.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, authored.anchored.x + 80);
    EXPECT_FLOAT_EQ(ex->AppliedShiftX(), 80);

    Mirror(false);
    EXPECT_EQ(rect->pivot(), authored.pivot);
    // The 80 now in force is what has to be taken off again. Removing the first 50 would leave the
    // panel 30 too far right.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, authored.anchored.x);
    EXPECT_EQ(ex->AppliedShiftX(), 0);
}

TEST_F(MirrorUITest, LegacyAnchorMirrorsItsColumn) {
    SceneObject* legacy = Find("Legacy");
    Look authored = LookOf(*legacy);
    Mirror(true);
    // The authored value 3 is the left column of the middle row; its mirror is 5 in the same row.
    EXPECT_EQ(legacy->GetComponent<LegacyText>()->anchor(), TextAnchor::MiddleRight);
    Mirror(false);
    EXPECT_EQ(LookOf(*legacy), authored);
}

TEST_F(MirrorUITest, WorldSpaceElementsFollowTheirFlag) {
    // Sign and Unmarked both carry an exclude and differ only in the _worldSpace field, so the
    // flag alone decides the outcome.
    Transform& sign = Find("Sign")->transform();
    Transform& unmarked = Find("Unmarked")->transform();
    Mirror(true);
    EXPECT_LT(sign.localScale().x, 0) << "flagged: turned back against the mirrored camera";
    EXPECT_TRUE(Find("Sign")->GetComponent<MirrorUIExclude>()->flipped());
    EXPECT_GT(unmarked.localScale().x, 0) << "not flagged: stays reversed by the camera";
    EXPECT_FALSE(Find("Unmarked")->GetComponent<MirrorUIExclude>()->flipped());
    Mirror(false);
    EXPECT_GT(sign.localScale().x, 0);
}

TEST_F(MirrorUITest, ACopyOfAFlippedElementStartsAsAuthored) {
    SceneObject* coins = Find("Coins");
    Look authored = LookOf(*coins);
    Mirror(true);
    ASSERT_TRUE(coins->GetComponent<MirrorUIExclude>()->flipped());

    // A copy made outside the mirrored wrapper carries the flipped state and must undo it at creation.
    SceneObject* copy = Instantiate(*coins, &hud->transform(), false);
    ASSERT_NE(copy, nullptr);
    auto* ex = copy->GetComponent<MirrorUIExclude>();
    ASSERT_NE(ex, nullptr);
    // Checked straight after Instantiate with no frame in between, so the undo cannot be left to a
    // later update.
    EXPECT_FALSE(ex->flipped());
    Look restored = LookOf(*copy);
    EXPECT_EQ(restored.text, authored.text);
    EXPECT_EQ(restored.alignment, authored.alignment);
    EXPECT_EQ(restored.margin, authored.margin);
    EXPECT_EQ(restored.pivot, authored.pivot);
    EXPECT_EQ(restored.scale, authored.scale);
    // Compared with float tolerance, since a shift has been added to this position and taken off
    // again.
    EXPECT_FLOAT_EQ(restored.anchored.x, authored.anchored.x);
    // The source had a negative x scale when it was copied. The copy must not take that sign as
    // its authored one, or it would stay reversed.
    EXPECT_EQ(ex->authoredSign(), 1);
}

TEST_F(MirrorUITest, AnAuthoredNegativeScaleIsKeptAsTheElementsOwn) {
    SceneObject* label = Find("Label");
    label->transform().setLocalScale({-1, 1, 1});
    label->AddComponent<MirrorUIExclude>();  // before any mirroring: its sign is the authored one
    Mirror(true);
    // The flip multiplies the authored sign: -1 * -1 = 1. Inside the wrapper's -1 the label still
    // looks reversed, just as it was authored.
    EXPECT_EQ(label->transform().localScale().x, 1);
    Mirror(false);
    EXPECT_EQ(label->transform().localScale().x, -1);
}

// ---- the text rules ----

TEST(MirrorUITextRules, AlignmentMirrors) {
    using A = TextAlignment;
    // Only Left and Right trade places; the other alignments listed map to themselves.
    const std::pair<A, A> mesh[] = {{A::Left, A::Right}, {A::Right, A::Left}, {A::Center, A::Center},
                                    {A::Justified, A::Justified}, {A::Flush, A::Flush}, {A::Geometry, A::Geometry}};
    for (auto [in, out] : mesh) EXPECT_EQ(MirrorUIExclude::MirroredMeshTextAlignment(in), out);
    // Anchors run three to a row, so only the column changes: 5 is row 1, column 2, and becomes
    // row 1, column 0, which is 3. Values past 8 come back unchanged.
    const int anchors[][2] = {{0, 2}, {1, 1}, {2, 0}, {3, 5}, {4, 4}, {5, 3}, {6, 8}, {7, 7}, {8, 6}, {9, 9}, {42, 42}};
    for (auto& a : anchors) EXPECT_EQ(MirrorUIExclude::MirroredTextAnchor(a[0]), a[1]) << a[0];
}

TEST(MirrorUITextRules, SpaceAmountsUseUpToTwoDecimals) {
    // Rounded to two decimals, with trailing zeros and a bare point dropped: 1.456 gives 1.46,
    // 7.199999 gives 7.2, and 0.004 rounds away to 0.
    const std::pair<float, const char*> cases[] = {{3.5f, "3.5"}, {2.0f, "2"}, {1.456f, "1.46"}, {1.4f, "1.4"},
                                                   {12.1f, "12.1"}, {0.004f, "0"}, {7.199999f, "7.2"}};
    for (auto [v, s] : cases) EXPECT_EQ(MirrorUIExclude::FormatSpace(v), s) << v;
}

TEST(MirrorUITextRules, SpriteRunsAndTheirGroups) {
    struct Case {
        const char* text;
        const char* lead;   // group 1 of the leading match, none when it fails
        const char* trail;  // group 1 of the trailing match
    };
    // Tags match in either case. Group 1 keeps the whitespace on the side facing the words and
    // leaves out the whitespace at the outer edge of the text. A sprite between words, such as the
    // first one in the fourth case, belongs to neither run.
    const Case cases[] = {
        {"<sprite=0>12", "<sprite=0>", nullptr},
        {"  <sprite=0> <SPRITE name=\"g\">  x", "<sprite=0> <SPRITE name=\"g\">  ", nullptr},
        {"12<sprite=3>", nullptr, "<sprite=3>"},
        {"a <sprite=1> b <sprite=2> <sprite=3> ", nullptr, " <sprite=2> <sprite=3>"},
        {"plain", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The match object keeps iterators into this string, so the string has to outlive both
        // searches.
        std::string s = c.text;
        std::smatch m;
        bool lead = std::regex_search(s, m, MirrorUIExclude::LeadingSprites());
        EXPECT_EQ(lead, c.lead != nullptr);
        if (lead && c.lead) {
            // The match has to begin at the very start, even where group 1 begins later because of
            // leading spaces.
            EXPECT_EQ(m.position(0), 0);
            EXPECT_EQ(m[1].str(), c.lead);
        }
        bool trail = std::regex_search(s, m, MirrorUIExclude::TrailingSprites());
        EXPECT_EQ(trail, c.trail != nullptr);
        if (trail && c.trail) {
            // The whole match reaches the end of the text, including outer spaces that group 1
            // leaves out.
            EXPECT_EQ(static_cast<size_t>(m.position(0) + m.length(0)), s.size());
            EXPECT_EQ(m[1].str(), c.trail);
        }
    }
}

TEST(MirrorUITextRules, ComposeMovedPutsTrailingSpritesFirstAndLeadingLast) {
    // The arguments are the words, the leading sprites, the trailing sprites, and the extra space
    // for each of the two. A run that moves is separated by a plain space; an amount of 0 adds no
    // space tag.
    EXPECT_EQ(MirrorUIExclude::ComposeMoved("12", "<sprite=0>", "", 0, 0), "12 <sprite=0>");
    EXPECT_EQ(MirrorUIExclude::ComposeMoved("12", "<sprite=0>", "", 3.5f, 0), "12 <space=3.5><sprite=0>");
    EXPECT_EQ(MirrorUIExclude::ComposeMoved("12", "", "<sprite=1>", 0, 2), "<sprite=1><space=2> 12");
    EXPECT_EQ(MirrorUIExclude::ComposeMoved("x", "<sprite=0>", "<sprite=1>", 1, 0), "<sprite=1> x <space=1><sprite=0>");
}

TEST_F(MirrorUITest, BuildMirroredSpriteTextCases) {
    Mirror(true);
    auto* ex = Find("Label")->GetComponent<MirrorUIExclude>();
    Text* text = Find("Label")->GetComponent<Text>();  // font size 36: the wanted gap is 7.2
    struct Case {
        const char* in;
        const char* out;
    };
    // At size 36 a plain space leaves a gap of 10.8, already more than 7.2, so most cases need no
    // tag. With -5 in the text the gap is 5.8, and 7.2 - 5.8 = 1.4 goes into the space tag.
    const Case cases[] = {
        {"", ""},
        {"no sprites here", "no sprites here"},
        {"<sprite=0>12", "12 <sprite=0>"},
        {"12<sprite=3>", "<sprite=3> 12"},
        {"<SPRITE=1>  Gold ", "Gold <SPRITE=1>"},
        {"<sprite=1> a <sprite=2>", "<sprite=2> a <sprite=1>"},
        {"<sprite=1><sprite=2>", "<sprite=1><sprite=2>"},      // only sprites: unchanged
        {" <sprite=1> <sprite=2> ", " <sprite=1> <sprite=2> "},
        {"a <sprite=1> b", "a <sprite=1> b"},                  // a sprite inside stays
        // The pen pulled back leaves a gap of 5.8 before the moved sprite: a space tag makes it 7.2.
        {"<sprite=0>12<space=-5>", "12<space=-5> <space=1.4><sprite=0>"},
        {"<space=-5>12<sprite=0>", "<sprite=0><space=1.4> <space=-5>12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The component has to hold the same text as the argument, because the gaps are measured
        // on what it shows.
        text->setText(c.in);
        std::string built = ex->BuildMirroredSpriteText(c.in);
        EXPECT_EQ(built, c.out);
        // Where nothing is moved, only the returned string is checked.
        if (built != c.in) {
            EXPECT_EQ(text->text(), c.out) << "the result is what is shown";
        }
    }
}

TEST_F(MirrorUITest, EdgeGapNeedsASpriteAtThatEndAndTwoCharacters) {
    Mirror(true);
    auto* ex = Find("Label")->GetComponent<MirrorUIExclude>();
    Text* text = Find("Label")->GetComponent<Text>();
    // The mesh is rebuilt before measuring, since the gap is read from laid-out characters and
    // would otherwise belong to the previous text.
    auto gap = [&](const char* s, bool atEnd) {
        text->setText(s);
        text->ForceMeshUpdate();
        return ex->MeasureEdgeGap(atEnd);
    };
    // NaN stands for no gap to measure, which keeps it distinct from a real gap of 0. Here the
    // sprite is alone, and the next two cases have no sprite at all.
    EXPECT_TRUE(std::isnan(gap("<sprite=0>", true)));
    EXPECT_TRUE(std::isnan(gap("12", true)));
    EXPECT_TRUE(std::isnan(gap("12", false)));
    EXPECT_TRUE(std::isnan(gap("<sprite=0>   ", false))) << "nothing visible after it";
    // The single space between number and sprite is 0.3 of the font size wide: 36 * 0.3 = 10.8.
    // The same width is expected at either end.
    EXPECT_NEAR(gap("12 <sprite=0>", true), 36 * 0.3f, 1e-3f);
    EXPECT_NEAR(gap("<sprite=0> 12", false), 36 * 0.3f, 1e-3f);
    text->setText("");
    text->ForceMeshUpdate();
    EXPECT_EQ(ex->MeasureContentCenterX(), 0) << "nothing visible";
}

}  // namespace
