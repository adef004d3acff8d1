// The UI pass lays a canvas out only when something under it changed: after any edit, what it leaves is what a
// rebuild of every canvas on every pass leaves, and a canvas where nothing changed costs no layout.
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/input/InputModule.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

void RegisterUIOnly(Runtime& rt) {
    RegisterInput(rt);
    RegisterUI(rt);
}

// A small generator of our own, so both trees and the edits are the same on every standard library.
struct Lcg {
    uint64_t s;
    // The seed goes through one step of the same recurrence, so small seeds such as 5 and 11
    // already start far apart.
    explicit Lcg(uint64_t seed) : s(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // Only the top 31 bits are handed out: in a generator with a power-of-two modulus the low
        // bits repeat after short periods, and coin() would simply alternate if it saw the lowest
        // one.
        return static_cast<uint32_t>(s >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    // Works in 10000 steps from a, so in(0, 1) runs from 0 to 0.9999 and does not reach 1. Both
    // ends may be equal.
    float in(float a, float b) { return a + (b - a) * static_cast<float>(next() % 10000) / 10000.f; }
    bool coin() { return next() & 1; }
};

// One tree of UI: a scaled canvas with nested elements, some of them groups, fitters, texts and images.
struct Tree {
    // The runtime owns the objects that canvas and elements point at, so those pointers hold only
    // as long as it lives.
    std::unique_ptr<Runtime> rt;
    SceneObject* canvas = nullptr;
    // Index 1 is the second canvas and everything from index 2 on is an ordinary element; Edit
    // relies on this order. Objects switched off stay in the list.
    std::vector<SceneObject*> elements;  // the canvas first

    // Both modes take the same draws from the same seed, so two trees differ only in whether the
    // UI system rebuilds on every pass.
    explicit Tree(bool everyPass) {
        rt = test::MakeRuntime(test::FixtureContent(), RegisterUIOnly);
        rt->system<UISystem>().rebuildEveryPass = everyPass;
        Runtime::CurrentScope scope(*rt);
        Screen::SetResolution(2400, 1080);
        canvas = rt->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        // At 2400 x 1080 both axes give the same factor, 2400 / 1200 = 1080 / 540 = 2, so
        // matchWidthOrHeight matters only once an edit has changed the screen, for example to 1920
        // x 1080 with factors 1.6 and 2.
        scaler->uiScaleMode = 1;
        scaler->referenceResolution = {1200, 540};
        elements.push_back(canvas);
        // A second canvas, so most edits leave one of the two alone.
        SceneObject* other = rt->CreateObject("Other");
        other->AddComponent<Canvas>()->sortingOrder = 1;
        elements.push_back(other);
        Lcg g(11);
        std::vector<SceneObject*> groups;
        for (int i = 0; i < 60; ++i) {
            // Groups get most of the children, so their fields matter.
            SceneObject* parent = !groups.empty() && g.below(3) > 0
                                      ? groups[static_cast<size_t>(g.below(static_cast<int>(groups.size())))]
                                      : elements[static_cast<size_t>(g.below(static_cast<int>(elements.size())))];
            SceneObject* o = rt->CreateObject("E" + std::to_string(i));
            o->transform().SetParent(&parent->transform(), false);
            auto* r = o->AddComponent<RectTransform>();
            Vector2 a(g.in(0, 1), g.in(0, 1));
            // About half the elements get a single anchor point, the rest a stretched span. The
            // upper anchor is drawn from the lower one up towards 1, so it never falls below it.
            r->setAnchors(a, g.coin() ? a : Vector2(g.in(a.x, 1), g.in(a.y, 1)));
            r->setPivot({g.in(0, 1), g.in(0, 1)});
            r->setSizeDelta({g.in(10, 300), g.in(10, 200)});
            r->setAnchoredPosition({g.in(-50, 50), g.in(-50, 50)});
            switch (g.below(8)) {
                case 0: {
                    auto* v = o->AddComponent<VerticalLayoutGroup>();
                    v->spacing = g.in(0, 10);
                    v->childControlHeight = g.coin();
                    v->childForceExpandHeight = g.coin();
                    break;
                }
                case 1: {
                    auto* h = o->AddComponent<HorizontalLayoutGroup>();
                    h->padding.left = g.below(12);
                    h->childControlWidth = g.coin();
                    break;
                }
                case 2: {
                    auto* grid = o->AddComponent<GridLayoutGroup>();
                    grid->cellSize = {g.in(20, 80), g.in(20, 80)};
                    grid->constraint = g.below(3);
                    o->AddComponent<ContentSizeFitter>()->verticalFit = 2;
                    break;
                }
                case 3:
                case 4: {
                    auto* t = o->AddComponent<Text>();
                    t->setText(g.coin() ? "Gold 120" : "A longer line that has to wrap somewhere");
                    t->setFontSize(g.in(12, 40));
                    t->setEnableAutoSizing(g.below(4) == 0);
                    if (g.coin()) o->AddComponent<ContentSizeFitter>()->horizontalFit = 2;
                    break;
                }
                case 5: o->AddComponent<Image>(); break;
                case 6: {
                    auto* le = o->AddComponent<LayoutElement>();
                    le->preferredWidth = g.in(10, 120);
                    le->flexibleHeight = g.coin() ? 1.f : -1.f;
                    break;
                }
                default: break;
            }
            // The lookup by base type catches the vertical, horizontal and grid groups alike, and
            // later elements can then be put inside them.
            if (o->GetComponent<LayoutGroup>()) groups.push_back(o);
            elements.push_back(o);
        }
        rt->RunFrames(2, test::kFrame);
    }

    SceneObject* at(int i) const { return elements[static_cast<size_t>(i)]; }

    // One edit, the same in both trees for the same draw.
    void Edit(Lcg& g) {
        // How many draws an edit takes depends on what the object carries: case 6 takes a coin for
        // an existing text and none when it adds one. Two generators therefore stay in step only
        // while both trees have the same objects and components.
        Runtime::CurrentScope scope(*rt);
        int n = static_cast<int>(elements.size());
        // Skips the two canvases at the front: with 62 entries the index runs from 2 to 61.
        SceneObject* o = at(2 + g.below(n - 2));
        auto* r = o->GetComponent<RectTransform>();
        switch (g.below(15)) {
            case 0: r->setSizeDelta({g.in(0, 300), g.in(0, 200)}); break;
            case 1: r->setAnchors({g.in(0, 0.5f), g.in(0, 0.5f)}, {g.in(0.5f, 1), g.in(0.5f, 1)}); break;
            case 2: r->setPivot({g.in(0, 1), g.in(0, 1)}); break;
            case 3: r->setAnchoredPosition({g.in(-80, 80), g.in(-80, 80)}); break;
            // Moves the element through its Transform and not its RectTransform, so the layout has
            // to notice that path as well.
            case 4: o->transform().setLocalPosition({g.in(-100, 100), g.in(-100, 100), 0}); break;
            case 5: o->SetActive(!o->activeSelf()); break;
            case 6:
                if (auto* t = o->GetComponent<Text>()) t->setText(g.coin() ? "Short" : "Quite a bit longer, to wrap again");
                else if (!o->GetComponent<Graphic>()) o->AddComponent<Text>()->setText("Now a text");
                break;
            case 7:
                if (auto* v = o->GetComponent<HorizontalOrVerticalLayoutGroup>()) {
                    v->spacing = g.in(0, 20);  // public fields: no setter tells the canvas
                    v->childControlWidth = g.coin();
                    v->padding.top = g.below(20);
                } else if (auto* grid = o->GetComponent<GridLayoutGroup>()) {
                    grid->cellSize = {g.in(10, 90), g.in(10, 90)};
                    grid->constraintCount = 1 + g.below(4);
                }
                break;
            case 8:
                if (auto* le = o->GetComponent<LayoutElement>()) le->preferredHeight = g.in(5, 150);
                else o->AddComponent<LayoutElement>()->minWidth = g.in(5, 100);
                break;
            case 9:
                // Removed at once and not at the end of the frame, so the same frame's UI pass
                // must cope with the missing element. Without a layout element, a fitter steps
                // through the modes 0, 1 and 2.
                if (auto* le = o->GetComponent<LayoutElement>()) rt->DestroyImmediate(le);
                else if (auto* f = o->GetComponent<ContentSizeFitter>()) f->horizontalFit = (f->horizontalFit + 1) % 3;
                break;
            case 10:
                if (auto* b = o->GetComponent<LayoutGroup>()) b->setEnabled(!b->enabled());
                else if (auto* t = o->GetComponent<Text>()) t->setEnabled(!t->enabled());
                break;
            case 11: {
                // A new parent anywhere but inside itself, keeping local values or the world pose.
                SceneObject* p = at(g.below(n));
                // The candidates include both canvases, so an element can move from one canvas to
                // the other, and the pass must then notice the change in both.
                if (p != o && !p->transform().IsChildOf(o->transform())) o->transform().SetParent(&p->transform(), g.coin());
                break;
            }
            case 12: Screen::SetResolution(g.coin() ? 2400 : 1920, g.coin() ? 1080 : 1200); break;
            case 13: canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = g.in(0, 1); break;
            default:
                if (auto* t = o->GetComponent<Text>()) t->setFontSize(g.in(10, 50));
                else r->SetSizeWithCurrentAnchors(RectAxis::Horizontal, g.in(10, 250));
                break;
        }
    }
};

// What a player could see of an element: where it is, how big, what its text looks like.
std::vector<float> Look(const Tree& t) {
    // Each element adds 14 numbers and a text adds 2 more, so a text present in only one tree
    // shows up as a difference in length.
    std::vector<float> out;
    for (SceneObject* o : t.elements) {
        auto* r = o->GetComponent<RectTransform>();
        Vector2 ap = r->anchoredPosition();
        Rect rc = r->rect();
        Vector3 lp = o->transform().localPosition();
        Vector3 wp = o->transform().position();
        out.insert(out.end(), {ap.x, ap.y, rc.x, rc.y, rc.width, rc.height, lp.x, lp.y, wp.x, wp.y,
                               r->sizeDelta().x, r->sizeDelta().y, r->anchorMin().x, r->anchorMax().y});
        if (auto* text = o->GetComponent<Text>()) {
            // textInfo() can lay the text out itself, and auto sizing stores the size it picks, so
            // fontSize() is read after it.
            const TextInfo& info = text->textInfo();
            out.push_back(static_cast<float>(info.lineCount));
            out.push_back(text->fontSize());
        }
    }
    return out;
}

}  // namespace

TEST(UIByChange, IncrementalLayoutMatchesARebuildOnEveryPassAfterRandomEdits) {
    Tree incremental(false), full(true);
    ASSERT_EQ(Look(incremental), Look(full)) << "the same tree to start with";
    // Two generators with one seed, because each Edit takes its own draws; a single shared one
    // would give the trees different edits.
    Lcg a(5), b(5);
    for (int round = 0; round < 800; ++round) {
        // Mostly one edit a frame, so each kind of change has to be seen on its own; sometimes none or three.
        int draw = a.below(8);
        // The value is dropped, but the draw keeps b in step with a.
        b.below(8);
        // Of eight draws one gives no edit, one gives three and six give one: 9 / 8 on average, so
        // about 900 edits over 800 rounds.
        int edits = draw == 0 ? 0 : draw == 7 ? 3 : 1;
        for (int k = 0; k < edits; ++k) {
            incremental.Edit(a);
            full.Edit(b);
        }
        incremental.rt->Frame(test::kFrame);
        full.rt->Frame(test::kFrame);
        std::vector<float> x = Look(incremental), y = Look(full);
        ASSERT_EQ(x.size(), y.size());
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(x[i], y[i], 1e-3f) << "round " << round << ", value " << i;
    }
}

// Layouts are counted through OnPreRenderText, which fires when a text is laid out. With one label
// on each of two canvases, the counts tell which canvas a pass touched.
TEST(UIByChange, AnUnchangedCanvasIsNotLaidOutAgainAndAChangedOneIs) {
    auto rt = test::MakeRuntime(test::FixtureContent(), RegisterUIOnly);
    Runtime::CurrentScope scope(*rt);
    SceneObject* a = rt->CreateObject("A");
    a->AddComponent<Canvas>();
    SceneObject* b = rt->CreateObject("B");
    b->AddComponent<Canvas>();
    auto make = [&](SceneObject* canvas) {
        SceneObject* o = rt->CreateObject("Label");
        o->transform().SetParent(&canvas->transform(), false);
        o->AddComponent<RectTransform>()->setSizeDelta({200, 50});
        auto* t = o->AddComponent<Text>();
        t->setText("Ready");
        return t;
    };
    Text* ta = make(a);
    Text* tb = make(b);
    int layoutsA = 0, layoutsB = 0;
    ta->OnPreRenderText.Add([&](const TextInfo&) { ++layoutsA; });
    tb->OnPreRenderText.Add([&](const TextInfo&) { ++layoutsB; });
    rt->RunFrames(3, test::kFrame);
    int a0 = layoutsA, b0 = layoutsB;
    rt->RunFrames(10, test::kFrame);
    EXPECT_EQ(layoutsA, a0) << "nothing changed";
    EXPECT_EQ(layoutsB, b0);
    ta->setText("Go");
    rt->Frame(test::kFrame);
    EXPECT_EQ(layoutsA, a0 + 1) << "the changed text is laid out in the next pass";
    EXPECT_EQ(layoutsB, b0) << "the other canvas is left alone";
    EXPECT_EQ(ta->textInfo().characterCount, 2);
}

// The mouse gets no input in the whole test, so what it hits has to be worked out afresh when the
// UI moves or changes its raycast fields under it.
TEST(UIByChange, APointerThatStaysStillStillSeesWhatChangesUnderIt) {
    auto rt = test::MakeRuntime(test::FixtureContent(), RegisterUIOnly);
    Runtime::CurrentScope scope(*rt);
    SceneObject* canvas = rt->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* panel = rt->CreateObject("Panel");
    panel->transform().SetParent(&canvas->transform(), false);
    panel->AddComponent<RectTransform>()->setSizeDelta({400, 400});
    panel->AddComponent<Image>();
    rt->RunFrames(2, test::kFrame);
    UIEventSystem& events = rt->system<UIEventSystem>();
    // The mouse rests over the middle of the screen, where the panel is.
    ASSERT_EQ(events.TopElementAt({1200, 540}), panel);
    rt->RunFrames(2, test::kFrame);
    const PointerEventData* mouse = events.pointer(-1);
    ASSERT_NE(mouse, nullptr);
    Vector2 at = mouse->position;
    // The starting place of the mouse is not assumed: whether it is over the panel is asked of
    // TopElementAt, and the pointer's own record must agree.
    bool over = events.TopElementAt(at) == panel;
    EXPECT_EQ(mouse->pointerCurrentRaycast.get() == panel, over);
    // Moved away under the still mouse, then hidden by a group: what it is over follows.
    panel->GetComponent<RectTransform>()->setAnchoredPosition({at.x - 1200 + 1000, 0});
    rt->Frame(test::kFrame);
    EXPECT_NE(events.pointer(-1)->pointerCurrentRaycast.get(), panel);
    // Anchored positions count from the screen centre (1200, 540), so subtracting it centres the
    // panel under the mouse; the step before put it 1000 to the right, well beyond its half width
    // of 200.
    panel->GetComponent<RectTransform>()->setAnchoredPosition({at.x - 1200, at.y - 540});
    rt->Frame(test::kFrame);
    EXPECT_EQ(events.pointer(-1)->pointerCurrentRaycast.get(), panel);
    // The new group gets a frame of its own, so the next frame has nothing but the changed field
    // to react to.
    panel->AddComponent<CanvasGroup>();
    rt->Frame(test::kFrame);
    panel->GetComponent<CanvasGroup>()->blocksRaycasts = false;  // a field, no setter
    rt->Frame(test::kFrame);
    EXPECT_EQ(events.pointer(-1)->pointerCurrentRaycast.get(), nullptr);
}
