// The UI stand-in: rectangle maths, the canvas mapping, bound buttons, pointer routing, text layout,
// layout groups, scroll views and the other controls.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Camera.h"
#include "engine/content/Resources.h"
#include "engine/rendering/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScroll.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// Shared by the recording components, some of which the content creates, so a test needs no
// pointer to them to read what happened. The fixture clears it around each test, and tests with
// several cases clear it between cases.
std::vector<std::string> g_events;

// Target of the calls bound in the content fixtures. volume and muted start at -1, which no slider
// value from 0 to 1 and no bool gives, so a call with 0 or false can be told from no call.
class UITestReceiver : public Behaviour {
public:
    static constexpr const char* TypeName = "UITestReceiver";
    int plays = 0, lastPlay = 0, pings = 0;
    float volume = -1;
    int muted = -1;
    void Play(int n) {
        ++plays;
        lastPlay = n;
    }
    void Ping() { ++pings; }
    void SetVolume(float v) { volume = v; }
    void SetMuted(bool m) { muted = m ? 1 : 0; }
    void Boom() { throw std::runtime_error("bound call failed"); }
    // "<what>@<start of the frame, real time>", so a test sees when each bound call came.
    void Mark(std::string what) {
        // realTime already includes the current step, so the step is taken off again: with frames
        // of 1/64 s, the frame that begins at 1.000 has realTime 1.016 and still marks "@1.000".
        const auto& clocks = Runtime::current().clocks();
        char at[32];
        std::snprintf(at, sizeof at, "@%.3f", clocks.realTime - clocks.unscaledDeltaTime);
        g_events.push_back(what + at);
    }
    // Bindings, in content or through SetPersistentListener, name a method by the string given
    // here, so changing a string breaks them while renaming the C++ method does not.
    static void Describe(TypeTable<UITestReceiver>& t) {
        t.Message("Play", &UITestReceiver::Play)
         .Message("Ping", &UITestReceiver::Ping)
         .Message("SetVolume", &UITestReceiver::SetVolume)
         .Message("SetMuted", &UITestReceiver::SetMuted)
         .Message("Boom", &UITestReceiver::Boom)
         .Message("Mark", &UITestReceiver::Mark);
    }
};

// Records every pointer event it gets as "<object>:<event>".
class UITestPointer : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    static constexpr const char* TypeName = "UITestPointer";
    // The handlers all end here and leave the event data alone, so recording does not influence
    // the routing. The object's name is read at the time of the event.
    void log(const char* what) { g_events.push_back(sceneObject().name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { log("down"); }
    void OnPointerUp(PointerEventData&) override { log("up"); }
    void OnPointerClick(PointerEventData&) override { log("click"); }
    void OnPointerEnter(PointerEventData&) override { log("enter"); }
    void OnPointerExit(PointerEventData&) override { log("exit"); }
    void OnBeginDrag(PointerEventData&) override { log("begindrag"); }
    void OnDrag(PointerEventData&) override { log("drag"); }
    void OnEndDrag(PointerEventData&) override { log("enddrag"); }
};

// Records its world clicks as "<object>:clicked".
class UITestClickable : public Behaviour {
public:
    static constexpr const char* TypeName = "UITestClickable";
    void OnClicked() override { g_events.push_back(sceneObject().name() + ":clicked"); }
};

// A camera as the UI sees one: only the fields it reads.
class UITestCamera : public Behaviour {
public:
    static constexpr const char* TypeName = "UITestCamera";
    float fieldOfView = 60;
    bool orthographic = true;
    // Half the height of the view, so 5 shows 10 world units from bottom to top.
    float orthographicSize = 5;
    // The UI module cannot know this test type, so the registered field names are its way to the
    // values.
    static void Describe(TypeTable<UITestCamera>& t) {
        t.Field("fieldOfView", &UITestCamera::fieldOfView)
         .Field("orthographic", &UITestCamera::orthographic)
         .Field("orthographicSize", &UITestCamera::orthographicSize);
    }
};

void RegisterUITest(Runtime& rt) {
    RegisterInput(rt);
    RegisterUI(rt);
    TypeRegistry::Add<UITestReceiver>();
    TypeRegistry::Add<UITestPointer>();
    TypeRegistry::Add<UITestCamera>();
    TypeRegistry::Add<UITestClickable>();
}

// The tolerance applies to each component on its own. A failure is reported at the lines in here,
// so callers with several cases name the case through SCOPED_TRACE.
void ExpectVec(const Vector2& got, const Vector2& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}
void ExpectVec(const Vector3& got, const Vector3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

class UITest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterUITest);
    }
    void TearDown() override { g_events.clear(); }

    // pos is the anchored position and size the sizeDelta, which is added to the span between the
    // anchors: size {-20, -10} stretched over a 400 x 200 parent gives 380 x 190. A null parent
    // leaves the element at the root.
    SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 amin, Vector2 amax, Vector2 pivot,
                         Vector2 pos, Vector2 size) {
        SceneObject* o = rt->CreateObject(name);
        if (parent) o->transform().SetParent(&parent->transform(), false);
        auto* r = o->AddComponent<RectTransform>();
        r->setAnchors(amin, amax);
        r->setPivot(pivot);
        r->setSizeDelta(size);
        r->setAnchoredPosition(pos);
        return o;
    }
    // An overlay canvas over the default 2400 x 1080 screen, one canvas unit per pixel.
    SceneObject* OverlayCanvas(const std::string& name = "Canvas") {
        SceneObject* c = rt->CreateObject(name);
        c->AddComponent<Canvas>();
        return c;
    }
    // Null when the content fails to load, which the tests assert on first. The copy is named with
    // "(Clone)" at the end, as script paths have to spell out.
    SceneObject* Instance(const std::string& resource) {
        SceneObject* tpl = Resources::LoadTemplate(resource);
        if (!tpl) return nullptr;
        return Instantiate(*tpl);
    }
    // Throws instead of returning null, so a wrong path ends the test with that path in the
    // message. Callers static_cast the result, which holds only when type is the class they cast
    // to.
    static Component& Of(SceneObject* root, const std::string& path, const TypeInfo& type) {
        Transform* t = root->transform().Find(path);
        if (!t) throw std::runtime_error("no child " + path);
        Component* c = t->sceneObject().GetComponent(type);
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }

    std::unique_ptr<Runtime> rt;
};

}  // namespace

// ---------------- rectangles ----------------
TEST_F(UITest, AnchorMathsGivesRectAndLocalPosition) {
    // rect is measured from the element's own pivot, local from the parent's pivot. For "upper
    // right" the parent's corner is (200, 100), the offset (-5, -5) gives (195, 95), and with the
    // pivot in the same corner the 80 x 40 rectangle starts at (-80, -40).
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot, size, anchored;
        Rect rect;
        Vector2 local;
    };
    // Parent: 400 x 200 centred on its pivot, so its rectangle is (-200, -100, 400, 200).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {10, 20}},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {-190, -80}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {0, 0}},
        {"upper right", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-5, -5}, {-80, -40, 80, 40}, {195, 95}},
        {"row", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 30}, {4, 0}, {0, -15, 400, 30}, {-196, 0}},
    };
    SceneObject* parent = Element("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* o = Element(c.what, parent, c.amin, c.amax, c.pivot, c.anchored, c.size);
        auto* r = o->GetComponent<RectTransform>();
        EXPECT_EQ(r->rect(), c.rect);
        ExpectVec(Vector2(o->transform().localPosition()), c.local);
        ExpectVec(r->anchoredPosition(), c.anchored);
        // The offsets are the rectangle's corners relative to the anchors. For "lower left" they
        // are (10, 20) and (110, 70).
        ExpectVec(r->offsetMin(), c.anchored - Vector2::Scale(c.size, c.pivot));
        ExpectVec(r->offsetMax(), c.anchored + Vector2::Scale(c.size, Vector2(1, 1) - c.pivot));
    }
}

TEST_F(UITest, RectKeepsAnchoredPositionWhileParentAndTransformChange) {
    SceneObject* parent = Element("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    SceneObject* child = Element("Child", parent, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {80, 40});
    auto* pr = parent->GetComponent<RectTransform>();
    auto* cr = child->GetComponent<RectTransform>();

    // The parent's upper-right corner goes from (200, 100) to (300, 150), and 5 less on each axis
    // gives (295, 145).
    pr->setSizeDelta({600, 300});  // the corner moves; the child stays pinned to it
    ExpectVec(cr->anchoredPosition(), {-5, -5});
    ExpectVec(Vector2(child->transform().localPosition()), {295, 145});

    // From the corner (300, 150) to the new place (100, 100) is (-200, -50). The depth 3 has no
    // anchor and passes through unchanged.
    child->transform().setLocalPosition({100, 100, 3});  // moved directly: the anchored position follows
    ExpectVec(cr->anchoredPosition(), {-200, -50});
    EXPECT_EQ(cr->anchoredPosition3D().z, 3);

    cr->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 120);
    EXPECT_EQ(cr->rect().width, 120);
    ExpectVec(cr->anchoredPosition(), {-200, -50});

    // The old lower-left offset is (-200 - 120, -50 - 40) = (-320, -90); moving it 30 to the left
    // widens the element from 120 to 150 and leaves the height.
    cr->setOffsetMin({-350, -90});  // the lower-left edge moves, the upper-right stays
    ExpectVec(cr->offsetMax(), {-200, -50});
    EXPECT_EQ(cr->rect().width, 150);
    EXPECT_EQ(cr->rect().height, 40);

    // Dropped into another parent keeping local values: the anchored position is kept.
    SceneObject* other = Element("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    // The new parent's corner is (50, 50), so the kept offset (-200, -50) gives the local position
    // (-150, 0).
    child->transform().SetParent(&other->transform(), false);
    ExpectVec(cr->anchoredPosition(), {-200, -50});
    ExpectVec(Vector2(child->transform().localPosition()), {-150, 0});
}

TEST_F(UITest, OverlayCanvasMapsCanvasUnitsToScreenPixels) {
    struct Case {
        const char* what;
        Vector2 reference;  // scaler reference resolution; zero: no scaler
        Vector2 lowerLeft, upperRight;
    };
    const Case cases[] = {
        {"no scaler", {0, 0}, {100, 50}, {300, 150}},
        {"scaled by height to 2", {1200, 540}, {200, 100}, {600, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* canvas = OverlayCanvas(c.what);
        if (c.reference.x > 0) {
            auto* s = canvas->AddComponent<CanvasScaler>();
            s->uiScaleMode = 1;
            s->referenceResolution = c.reference;
            // Takes the scale from the height alone: 1080 / 540 = 2. The box from (100, 50) to
            // (300, 150) in canvas units then covers (200, 100) to (600, 300) in pixels.
            s->matchWidthOrHeight = 1;
        }
        SceneObject* e = Element("Box", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100});
        // The canvas gets its size and scale in the UI pass; forcing one stands in for a frame.
        Canvas::ForceUpdateCanvases();
        auto corners = e->GetComponent<RectTransform>()->GetWorldCorners();
        ExpectVec(corners[0], Vector3(c.lowerLeft.x, c.lowerLeft.y, 0));
        ExpectVec(corners[2], Vector3(c.upperRight.x, c.upperRight.y, 0));
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*e->GetComponent<RectTransform>(),
                                                                       (c.lowerLeft + c.upperRight) * 0.5f));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*e->GetComponent<RectTransform>(),
                                                                        c.upperRight + Vector2(1, 1)));
        canvas->SetActive(false);
    }
}

TEST_F(UITest, CanvasFollowsTheScreenOnTheNextFrame) {
    SceneObject* canvas = OverlayCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = 1;
    scaler->referenceResolution = {1200, 540};
    scaler->matchWidthOrHeight = 1;
    // Anchored from 0 to half with no extra size, so its width is half the canvas: 2400 / 2 = 1200
    // units, halved to 600.
    SceneObject* half = Element("LeftHalf", canvas, {0, 0}, {0.5f, 1}, {0, 0}, {}, {});
    rt->Frame(test::kFrame);
    EXPECT_EQ(half->GetComponent<RectTransform>()->rect().width, 600);
    Screen::SetResolution(1080, 2400);  // turned to portrait: height 2400 over 540 scales by 4.44
    rt->Frame(test::kFrame);
    auto* cr = canvas->GetComponent<RectTransform>();
    EXPECT_NEAR(cr->rect().height, 540, 1e-3);
    // 1080 pixels over a scale of 4.444 leave 243 units, and the half-width element 121.5.
    EXPECT_NEAR(cr->rect().width, 1080 / (2400.f / 540.f), 1e-3);
    EXPECT_NEAR(half->GetComponent<RectTransform>()->rect().width, cr->rect().width / 2, 1e-3);
    ExpectVec(canvas->transform().position(), {540, 1200, 0});
}

TEST_F(UITest, CameraCanvasStandsInFrontOfItsCamera) {
    SceneObject* cam = rt->CreateObject("UICamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<UITestCamera>();  // orthographic, size 5
    SceneObject* canvas = rt->CreateObject("HUD");
    auto* cv = canvas->AddComponent<Canvas>();
    cv->renderMode = 1;
    cv->worldCamera = cam;
    // Ten units in front of a camera at z = -10 puts the canvas at z = 0.
    cv->planeDistance = 10;
    SceneObject* centre = Element("Centre", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    SceneObject* corner = Element("Corner", canvas, {1, 1}, {1, 1}, {0.5f, 0.5f}, {}, {10, 10});
    Canvas::ForceUpdateCanvases();

    ExpectVec(canvas->transform().position(), {0, 0, 0});
    ExpectVec(centre->transform().position(), {0, 0, 0});
    // The canvas fills the view: its upper-right corner is at (aspect x 5, 5).
    ExpectVec(corner->transform().position(), {2400.f / 1080.f * 5, 5, 0});
    auto* r = centre->GetComponent<RectTransform>();
    // The view is 10 units high for 1080 pixels and without a scaler a canvas unit is one pixel,
    // so the 100-wide element covers x 1150 to 1250 around the centre: 1240 hits and 1260 misses.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*r, {1240, 540}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, {1260, 540}, cam));
    // One world unit is 108 pixels here, so a small world error grows in pixels and the tolerance
    // is wider.
    ExpectVec(RectTransformUtility::WorldToScreenPoint(cam, corner->transform().position()), {2400, 1080}, 0.05f);
}

// ---------------- buttons bound in content ----------------
TEST_F(UITest, BoundButtonCallsItsMethodOnlyWhenItCanBeUsed) {
    // Each row after the first takes away one condition, so every one of them is shown to block
    // the click by itself.
    struct Case {
        const char* what;
        bool interactable, groupInteractable, active, enabled;
        int calls;
    };
    const Case cases[] = {
        {"usable", true, true, true, true, 1},
        {"not interactable", false, true, true, true, 0},
        {"group not interactable", true, false, true, true, 0},
        {"inactive", true, true, false, true, 0},
        {"disabled", true, true, true, false, 0},
    };
    SceneObject* tpl = Resources::LoadTemplate("UITestMenu");
    ASSERT_NE(tpl, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* menu = Instantiate(*tpl);
        auto& button = static_cast<Button&>(Of(menu, "Panel/Play", TypeOf<Button>()));
        auto& group = static_cast<CanvasGroup&>(Of(menu, "Panel", TypeOf<CanvasGroup>()));
        button.interactable = c.interactable;
        group.interactable = c.groupInteractable;
        button.sceneObject().SetActive(c.active);
        button.setEnabled(c.enabled);
        button.Click();
        auto* receiver = menu->GetComponent<UITestReceiver>();
        // The content binds two calls, Play with 3 and Ping, and both must run or neither.
        EXPECT_EQ(receiver->plays, c.calls);
        EXPECT_EQ(receiver->pings, c.calls);
        if (c.calls) {
            EXPECT_EQ(receiver->lastPlay, 3);
        }
        Destroy(menu);
        rt->Frame(test::kFrame);
    }
    EXPECT_EQ(tpl->GetComponent<UITestReceiver>()->plays, 0) << "copies call their own receiver";
}

TEST_F(UITest, ButtonListenersInCodeAndStoredListenersRunInOrder) {
    SceneObject* menu = Instance("UITestMenu");
    ASSERT_NE(menu, nullptr);
    auto& button = static_cast<Button&>(Of(menu, "Panel/Play", TypeOf<Button>()));
    auto* receiver = menu->GetComponent<UITestReceiver>();
    std::vector<std::string> order;
    // Added before the stored calls are replaced and yet run after them: plays is read when the
    // listener runs, so "code:1" proves that the stored Play came first.
    button.onClick.AddListener([&] { order.push_back("code:" + std::to_string(receiver->plays)); });
    EXPECT_EQ(button.onClick.GetPersistentEventCount(), 2);
    button.onClick.SetPersistentListener(0, receiver, "Play", 7);
    button.onClick.SetPersistentListener(1, receiver, "Boom");
    LogCapture log;
    button.Click();
    EXPECT_EQ(receiver->lastPlay, 7);
    EXPECT_EQ(order, std::vector<std::string>{"code:1"}) << "stored calls first, then code; a throwing call is contained";
    EXPECT_TRUE(log.contains("bound call failed"));
}

TEST_F(UITest, ContentBindingErrorsNameFileAndKey) {
    struct Case {
        const char* resource;
        const char* expect;
    };
    const Case cases[] = {
        {"UITestBadBinding", "onClick[0].method"},
        {"UITestBadArgument", "onClick[0].arg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate(c.resource), nullptr);
        // The file name and the key must stand in the same log line, so a message that gives only
        // one of them fails.
        bool named = false;
        for (const LogLine& l : log.lines())
            named |= l.text.find(std::string(c.resource) + ".json") != std::string::npos &&
                     l.text.find(c.expect) != std::string::npos;
        EXPECT_TRUE(named);
    }
}

// ---------------- pointer routing ----------------
TEST_F(UITest, TouchReachesTheTopElementOnly) {
    // The front covers x 1100 to 1300 and y 440 to 640 in the middle of the full-screen back, so
    // the touch at (1200, 540) is over both and (100, 100) over the back alone.
    struct Case {
        const char* what;
        Vector2 touch;
        bool frontRaycast, frontBlocks;
        const char* expect;  // object whose down handler runs; empty: none
    };
    const Case cases[] = {
        {"inside the front", {1200, 540}, true, true, "Front:down"},
        {"outside the front", {100, 100}, true, true, "Back:down"},
        {"front not a target", {1200, 540}, false, true, "Back:down"},
        {"front group lets through", {1200, 540}, true, false, "Back:down"},
        {"off the screen", {-50, -50}, true, true, ""},
    };
    SceneObject* canvas = OverlayCanvas();
    SceneObject* back = Element("Back", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    back->AddComponent<Image>();
    back->AddComponent<UITestPointer>();
    SceneObject* front = Element("Front", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    auto* frontImage = front->AddComponent<Image>();
    front->AddComponent<UITestPointer>();
    auto* frontGroup = front->AddComponent<CanvasGroup>();
    TestInputSource& input = rt->system<InputSystem>().UseTestSource();
    rt->Frame(test::kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are plain fields changed between frames; the touch in the very next frame must
        // already see them.
        frontImage->raycastTarget = c.frontRaycast;
        frontGroup->blocksRaycasts = c.frontBlocks;
        g_events.clear();
        input.TouchDown(0, c.touch);
        rt->Frame(test::kFrame);
        // Enter events are logged too, so the downs are picked out. Comparing the whole list also
        // catches a second element that hears the same touch.
        std::vector<std::string> downs;
        for (auto& e : g_events)
            if (e.ends_with(":down")) downs.push_back(e);
        EXPECT_EQ(downs, c.expect[0] ? std::vector<std::string>{c.expect} : std::vector<std::string>{});
        input.TouchUp(0);
        rt->Frame(test::kFrame);
    }
}

// A click needs press and release over the same element. Each step gets a frame of its own, so
// press, move and release arrive one after the other. The second half lets go at x = 1500, left of
// the button's edge at 1960, and the count stays 1.
TEST_F(UITest, TapOnContentButtonClicksItAndReleaseElsewhereDoesNot) {
    SceneObject* menu = Instance("UITestMenu");
    ASSERT_NE(menu, nullptr);
    auto* receiver = menu->GetComponent<UITestReceiver>();
    TestInputSource& input = rt->system<InputSystem>().UseTestSource();
    rt->Frame(test::kFrame);
    // The button sits at the lower right: canvas 1200 x 540 at scale 2, so x 1960..2360, y 40..200 on screen.
    input.TouchDown(0, {2100, 100});
    rt->Frame(test::kFrame);
    EXPECT_EQ(receiver->plays, 0) << "a press alone is no click";
    input.TouchUp(0);
    rt->Frame(test::kFrame);
    EXPECT_EQ(receiver->plays, 1);

    input.TouchDown(0, {2100, 100});
    rt->Frame(test::kFrame);
    input.TouchMove(0, {1500, 100});
    rt->Frame(test::kFrame);
    input.TouchUp(0);
    rt->Frame(test::kFrame);
    EXPECT_EQ(receiver->plays, 1);
}

TEST_F(UITest, DragStartsPastTheThresholdAndEndsOnRelease) {
    SceneObject* canvas = OverlayCanvas();
    SceneObject* pad = Element("Pad", canvas, {0, 0}, {0.5f, 1}, {0, 0}, {}, {});
    pad->AddComponent<Image>();
    pad->AddComponent<UITestPointer>();
    // The event system is driven directly, with no input source and no frame, so every event in
    // the log comes from these four calls.
    auto& es = rt->system<UIEventSystem>();
    es.PointerDown(3, {100, 100});
    // Five pixels from the press is within the threshold: neither a drag step nor anything else is
    // logged.
    es.PointerMove(3, {105, 100});
    EXPECT_EQ(g_events, (std::vector<std::string>{"Pad:enter", "Pad:down"}));
    // Thirty pixels starts the drag, and the same move already counts as its first step. The
    // release is still over the pad, so a click comes too, before the drag ends; then the pointer
    // is gone and leaves the element.
    es.PointerMove(3, {130, 100});
    es.PointerUp(3, {130, 100});
    EXPECT_EQ(g_events, (std::vector<std::string>{"Pad:enter", "Pad:down", "Pad:begindrag", "Pad:drag", "Pad:up",
                                                  "Pad:click", "Pad:enddrag", "Pad:exit"}));
}

TEST_F(UITest, MouseEntersAndLeavesElements) {
    SceneObject* canvas = OverlayCanvas();
    SceneObject* a = Element("A", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    a->AddComponent<Image>();
    a->AddComponent<UITestPointer>();
    SceneObject* b = Element("B", a, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
    b->AddComponent<Image>();
    b->AddComponent<UITestPointer>();
    TestInputSource& input = rt->system<InputSystem>().UseTestSource();
    // B lies inside A in the hierarchy and covers 10 to 30 on both axes. Going from A to B is no
    // exit from A, since A stays an ancestor of what is hit; only (500, 500) leaves it.
    for (Vector2 p : {Vector2(50, 50), Vector2(15, 15), Vector2(50, 50), Vector2(500, 500)}) {
        input.PointerMove(p);
        rt->Frame(test::kFrame);
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"A:enter", "B:enter", "B:exit", "A:exit"}));
}

// ---------------- pointer bindings and taps on the world ----------------
// Content binds press, release, click and the drag steps; an input script drives them through the routing.
TEST_F(UITest, PointerBindingsCallTheirMethodsAsAScriptPressesHoldsAndReleases) {
    // The element pressed gets the release wherever the finger is by then, but the click only when
    // the release is over it. The tap lets go one frame after its press: 0.5 + 1/64 = 0.515625,
    // printed as 0.516. A press that begins elsewhere gives the element nothing.
    struct Case {
        const char* what;
        const char* events;  // the input script's events
        std::vector<std::string> calls;
    };
    // The bound element sits at the lower right: x 1960..2360, y 40..200 on the screen.
    const Case cases[] = {
        {"held for a second",
         R"([{"t": 1, "touch": {"id": 0, "phase": "down", "x": 2100, "y": 100}},
             {"t": 2, "touch": {"id": 0, "phase": "up"}}])",
         {"down@1.000", "up@2.000", "click@2.000"}},
        {"dragged off and released elsewhere",
         R"([{"t": 1, "touch": {"id": 0, "phase": "down", "x": 2100, "y": 100}},
             {"t": 1.5, "touch": {"id": 0, "phase": "move", "x": 1500, "y": 100}},
             {"t": 2, "touch": {"id": 0, "phase": "up"}}])",
         {"down@1.000", "begindrag@1.500", "drag@1.500", "up@2.000", "enddrag@2.000"}},
        {"a tap", R"([{"t": 0.5, "tap": {"x": 2000, "y": 50}}])", {"down@0.500", "up@0.516", "click@0.516"}},
        {"pressed elsewhere and moved over it",
         R"([{"t": 1, "touch": {"id": 0, "phase": "down", "x": 1500, "y": 100}},
             {"t": 1.5, "touch": {"id": 0, "phase": "move", "x": 2100, "y": 100}},
             {"t": 2, "touch": {"id": 0, "phase": "up"}}])",
         {}},
        {"the mouse, held",
         R"([{"t": 1, "pointer": {"x": 2100, "y": 100}}, {"t": 1, "mouse": {"action": "down"}},
             {"t": 2, "mouse": {"action": "up"}}])",
         {"down@1.000", "up@2.000", "click@2.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime for each case starts the clock at zero, so the script's times and the
        // marks agree. The old one goes with all its objects.
        rt = test::MakeRuntime(test::FixtureContent(), RegisterUITest);
        SceneObject* hud = Instance("UITestHeld");
        ASSERT_NE(hud, nullptr);
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(std::string(R"({"events": )") + c.events + "}", "hold.json", error)) << error;
        g_events.clear();
        rt->RunSeconds(3, test::kFrame);
        EXPECT_EQ(g_events, c.calls);
    }
}

// The path names the copy, hence "(Clone)". The click goes by frame number and not by time, so
// only the order of the three calls is compared, not their marks.
TEST_F(UITest, ScriptClickByPathTapsBindingsInPlace) {
    SceneObject* hud = Instance("UITestHeld");
    ASSERT_NE(hud, nullptr);
    std::string error;
    ASSERT_TRUE(LoadInputScriptText(R"({"events": [{"frame": 2, "click": "UITestHeld(Clone)/Attack"}]})", "clicks.json", error))
        << error;
    rt->RunFrames(4, test::kFrame);
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_TRUE(g_events[0].starts_with("down@") && g_events[1].starts_with("up@") && g_events[2].starts_with("click@"));
}

class UIWorldTap : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The camera looks along +z from 10 in front of the origin; the screen centre sees the origin.
        SceneObject* cam = rt->CreateObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        lever = Clickable("Lever", {0, 0, 0});
        far = Clickable("Far", {0, 0, 2000});  // beyond the far plane
        // A cart: the body on the parent, the collider on a child; both objects hear the click.
        cart = rt->CreateObject("Cart");
        cart->transform().setPosition({3, 0, 0});
        // Kinematic, so gravity does not pull the cart away during the frames of the test.
        cart->AddComponent<Rigidbody>()->setIsKinematic(true);
        cart->AddComponent<UITestClickable>();
        wheel = Clickable("Wheel", {3, 0, 0});
        // Keeps the world pose, so the wheel stays at (3, 0, 0) where it was made and does not
        // land at x = 6.
        wheel->transform().SetParent(&cart->transform(), true);
        canvas = OverlayCanvas();
        SceneObject* panel = Element("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 1080});  // the left side
        panel->AddComponent<Image>();
    }
    SceneObject* Clickable(const char* name, Vector3 at) {
        SceneObject* o = rt->CreateObject(name);
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider>();
        o->AddComponent<UITestClickable>();
        return o;
    }
    Vector2 ScreenOf(const Vector3& world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    SceneObject *lever = nullptr, *far = nullptr, *cart = nullptr, *wheel = nullptr, *canvas = nullptr;
};

TEST_F(UIWorldTap, ReleaseOverNoUIClicksWhatTheMainCameraSees) {
    rt->Frame(test::kFrame);
    ASSERT_NE(Camera::main(), nullptr);
    struct Case {
        const char* what;
        // The changes pile up from row to row, so the order of the rows counts: the row with UI in
        // the way first switches the lever's behaviour back on, and the panel stays 1196 wide
        // after the row that sets it, 4 pixels short of the centre.
        std::function<void()> prepare;
        Vector2 down, up;
        std::vector<std::string> clicks;
    };
    const Vector2 centre{1200, 540};
    Vector2 wheelAt = ScreenOf({3, 0, 0});
    const Case cases[] = {
        {"a tap on the lever", [] {}, centre, centre, {"Lever:clicked"}},
        {"moved a little, still a tap", [] {}, centre, centre + Vector2(6, 0), {"Lever:clicked"}},
        {"a swipe is no tap", [] {}, centre + Vector2(-30, 0), centre + Vector2(30, 0), {}},
        {"the sky", [] {}, {1200, 1000}, {1200, 1000}, {}},
        {"a collider on a body's child: both objects", [] {}, wheelAt, wheelAt, {"Wheel:clicked", "Cart:clicked"}},
        {"a disabled behaviour hears nothing",
         [this] { lever->GetComponent<UITestClickable>()->setEnabled(false); }, centre, centre, {}},
        {"UI in the way",
         [this] { lever->GetComponent<UITestClickable>()->setEnabled(true); canvas->transform().GetChild(0)->sceneObject().GetComponent<RectTransform>()->setSizeDelta({2400, 1080}); },
         centre, centre, {}},
        {"pressed on UI, released over the world",
         [this] { canvas->transform().GetChild(0)->sceneObject().GetComponent<RectTransform>()->setSizeDelta({1196, 1080}); },
         centre - Vector2(8, 0), centre, {}},
        {"the ignore-raycast layer", [this] { lever->setLayer(2); }, centre, centre, {}},
        {"behind it, out of the far plane", [this] { lever->SetActive(false); }, centre, centre, {}},
    };
    TestInputSource& input = rt->system<InputSystem>().UseTestSource();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        rt->Frame(test::kFrame);
        g_events.clear();
        input.TouchDown(0, c.down);
        rt->Frame(test::kFrame);
        // Sent in every case, also when both points are the same; for the swipe it covers 60
        // pixels, for the small move 6.
        input.TouchMove(0, c.up);
        rt->Frame(test::kFrame);
        input.TouchUp(0);
        rt->Frame(test::kFrame);
        EXPECT_EQ(g_events, c.clicks);
    }
    // Takes back the last two rows, so the lever can be hit again.
    lever->setLayer(0);
    lever->SetActive(true);
    rt->Frame(test::kFrame);
    g_events.clear();
    input.TouchDown(0, centre);
    rt->Frame(test::kFrame);
    input.TouchCancel(0);
    rt->Frame(test::kFrame);
    EXPECT_EQ(g_events, std::vector<std::string>{}) << "a cancelled touch taps nothing";
    // The same press with a normal release clicks the lever, so the silence before came from the
    // cancel and not from a lever that cannot be hit.
    input.TouchDown(0, centre);
    rt->Frame(test::kFrame);
    input.TouchUp(0);
    rt->Frame(test::kFrame);
    EXPECT_EQ(g_events, std::vector<std::string>{"Lever:clicked"}) << "the lever is back";
}

// The first two events reach the lever, once by position and once by path. The cart hears taps
// through its wheel, but a click by path asks for a collider on the named object itself.
TEST_F(UIWorldTap, ScriptTapsAndClicksByPathReachTheWorld) {
    std::string error;
    ASSERT_TRUE(LoadInputScriptText(R"({"events": [{"t": 0.5, "tap": {"x": 1200, "y": 540}},
                                                  {"t": 1, "click": "Lever"},
                                                  {"t": 1.5, "click": "Cart"}]})",
                                    "world.json", error))
        << error;
    LogCapture log;
    rt->RunSeconds(2, test::kFrame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Lever:clicked", "Lever:clicked"}));
    EXPECT_TRUE(log.contains("'Cart' has nothing to click")) << "no collider of its own: not a world click by path";
}

// ---------------- text ----------------
TEST_F(UITest, TextLayoutFollowsTheMeasuringRule) {
    // Worked widths: "leading sprite" is 10 + 3 x 2.5 + 2 x 5 = 27.5 with 6 characters; in "space
    // tag" the tag adds 7 but is no character, so 12.5 + 7 + 10 = 29.5. Right alignment starts at
    // 200 - 15 = 185, centring at half of that.
    struct Case {
        const char* what;
        std::string text;
        TextAlignment align;
        // x is cut from the left and z from the right: right-aligned text ends at 200 - 40, so it
        // starts at 160 - 15 = 145.
        Vector4 margin;
        float width;
        bool rich;
        int characters, lines;
        // lineWidth is checked against the last line: for the wrapped "aaaa bbbb" that is "bbbb"
        // with 4 x 5 = 20, as the full 42.5 does not fit into 30.
        float firstOrigin, lineWidth;
    };
    // Size 10: glyphs advance 5, blanks 2.5, sprites 10.
    const Case cases[] = {
        {"plain left", "abc", TextAlignment::Left, {}, 200, true, 3, 1, 0, 15},
        {"plain right", "abc", TextAlignment::Right, {}, 200, true, 3, 1, 185, 15},
        {"plain centre", "abc", TextAlignment::Center, {}, 200, true, 3, 1, 92.5f, 15},
        {"left margin", "abc", TextAlignment::Left, {10, 0, 40, 0}, 200, true, 3, 1, 10, 15},
        {"right margin", "abc", TextAlignment::Right, {10, 0, 40, 0}, 200, true, 3, 1, 145, 15},
        {"justified as left", "abc", TextAlignment::Justified, {}, 200, true, 3, 1, 0, 15},
        {"leading sprite", "<sprite=\"icon_gem\" index=0 tint=0 >   12", TextAlignment::Left, {}, 200, true, 6, 1, 0, 27.5f},
        {"sprite only", "<sprite=\"icon_gold\">", TextAlignment::Left, {}, 200, true, 1, 1, 0, 10},
        {"space tag", "ab <space=7>cd", TextAlignment::Left, {}, 200, true, 5, 1, 0, 29.5f},
        {"unknown tag is text", "<foo>x", TextAlignment::Left, {}, 200, true, 6, 1, 0, 30},
        {"rich text off", "<b>x</b>", TextAlignment::Left, {}, 200, false, 8, 1, 0, 40},
        {"wraps at the blank", "aaaa bbbb", TextAlignment::Left, {}, 30, true, 9, 2, 0, 20},
        {"line break", "ab\ncd", TextAlignment::Left, {}, 200, true, 5, 2, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayoutSettings st;
        st.fontSize = 10;
        st.rect = Rect(0, 0, c.width, 100);
        st.margin = c.margin;
        st.alignment = c.align;
        st.richText = c.rich;
        TextInfo info = LayoutText(c.text, st);
        EXPECT_EQ(info.characterCount, c.characters);
        EXPECT_EQ(info.lineCount, c.lines);
        ASSERT_FALSE(info.characterInfo.empty());
        EXPECT_FLOAT_EQ(info.characterInfo[0].origin, c.firstOrigin);
        EXPECT_FLOAT_EQ(info.lineInfo.back().width, c.lineWidth);
    }
}

TEST_F(UITest, TextReportsGlyphsSpritesAndPreRender) {
    SceneObject* canvas = OverlayCanvas();
    SceneObject* o = Element("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {400, 50});
    auto* text = o->AddComponent<Text>();
    text->setFontSize(10);
    text->setText("<sprite=\"icon_gem\" index=0 tint=0 >   12");
    int preRenders = 0;
    text->OnPreRenderText.Add([&](const TextInfo&) { ++preRenders; });
    // Asking for the info lays the text out at once, with no frame run so far, which is why one
    // pre-render is counted below.
    const TextInfo& info = text->textInfo();
    ASSERT_EQ(info.characterCount, 6);
    EXPECT_EQ(info.characterInfo[0].elementType, TextElementType::Sprite);
    EXPECT_EQ(info.characterInfo[0].spriteName, "icon_gem");
    EXPECT_FALSE(info.characterInfo[1].isVisible) << "blanks are not visible";
    // The width of the visible glyphs, as a background sizer measures it.
    float lo = 1e9f, hi = -1e9f;
    // lo and hi start the wrong way round, so the first visible glyph sets both ends. The sprite
    // is left out, and the digits "12" span 2 x 5 = 10.
    for (const auto& c : info.characterInfo)
        if (c.isVisible && c.elementType == TextElementType::Character) {
            lo = std::min(lo, c.origin);
            hi = std::max(hi, c.xAdvance);
        }
    EXPECT_FLOAT_EQ(hi - lo, 10);
    EXPECT_FLOAT_EQ(info.characterInfo[0].topRight.x - info.characterInfo[0].bottomLeft.x, 10);
    EXPECT_EQ(preRenders, 1);
    rt->Frame(test::kFrame);
    EXPECT_EQ(preRenders, 1) << "nothing changed, no new layout";
    text->setText("12");
    rt->Frame(test::kFrame);
    EXPECT_EQ(preRenders, 2) << "the UI pass lays out a changed text";
}

TEST_F(UITest, AutoSizePicksTheLargestFittingSizeEveryTime) {
    struct Case {
        const char* text;
        // "Hi" is 42 wide at the largest size and fits, so it stops at the maximum 42; the long
        // text comes down to the minimum 18.
        float expect;
    };
    const Case cases[] = {
        {"Hello there friend", 35},  // 8.5 x size wide: 35 fits 300, 36 wraps into two lines that overflow 60
        {"Hi", 42},
        {"word word word word word word word word word word word word word word word word word word word word", 18},
    };
    SceneObject* canvas = OverlayCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A second text with the same content, and a second pass over each, must pick the same
        // size: the size chosen last may not be the starting point that limits the next choice.
        for (int copy = 0; copy < 2; ++copy) {
            SceneObject* o = Element("Auto", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 60});
            auto* t = o->AddComponent<Text>();
            t->setEnableAutoSizing(true);
            t->setFontSizeMin(18);
            t->setFontSizeMax(42);
            t->setText(c.text);
            t->ForceMeshUpdate();
            EXPECT_EQ(t->fontSize(), c.expect);
            t->ForceMeshUpdate();
            EXPECT_EQ(t->fontSize(), c.expect);
        }
    }
}

// ---------------- layout, scroll views and controls ----------------
TEST_F(UITest, LayoutGroupsPlaceChildrenAndFittersSizeContent) {
    SceneObject* canvas = OverlayCanvas();
    SceneObject* row = Element("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    // Children are placed one after the other: A's centre is at 10 + 50 / 2 = 35, B begins at 10 +
    // 50 + 5 = 65 and has its centre at 100. Both are 20 high and start at the top, hence y = -10.
    h->padding.left = 10;
    h->spacing = 5;
    h->childForceExpandWidth = false;
    SceneObject* a = Element("A", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 20});
    SceneObject* b = Element("B", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {70, 20});

    // The width is three cells of 100 and two gaps of 10. The height starts at 0 and is left to
    // the fitter.
    SceneObject* grid = Element("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {320, 0});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->spacing = {10, 10};
    g->constraint = 1;
    g->constraintCount = 3;
    grid->AddComponent<ContentSizeFitter>()->verticalFit = 2;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Element("Cell", grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10}));

    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
    ExpectVec(a->GetComponent<RectTransform>()->anchoredPosition(), {35, -10});
    ExpectVec(b->GetComponent<RectTransform>()->anchoredPosition(), {100, -10});
    EXPECT_EQ(grid->GetComponent<RectTransform>()->rect().height, 320) << "three rows of 100 with two gaps";
    // Cell 4 is the second in the second row: 100 + 10 + 50 = 160 from the left and the same from
    // the top. Its own size of 10 x 10 is replaced by the cell size.
    ExpectVec(cells[4]->GetComponent<RectTransform>()->anchoredPosition(), {160, -160});
    ExpectVec(cells[4]->GetComponent<RectTransform>()->sizeDelta(), {100, 100});
}

TEST_F(UITest, ScrollViewNormalizedPositionMovesContent) {
    SceneObject* canvas = OverlayCanvas();
    SceneObject* view = Element("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    SceneObject* content = Element("Content", view, {0, 1}, {0, 1}, {0, 1}, {}, {600, 100});
    auto* sv = view->AddComponent<ScrollView>();
    sv->content = content->GetComponent<RectTransform>();
    sv->vertical = false;
    auto* cr = content->GetComponent<RectTransform>();
    // The content is 400 wider than the view, so 0 to 1 maps to x from 0 to -400; 0.5 is -200.
    EXPECT_FLOAT_EQ(sv->horizontalNormalizedPosition(), 0);
    sv->setHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(cr->anchoredPosition().x, -400);
    sv->setHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(sv->horizontalNormalizedPosition(), 0.5f);

    // Pulled past its start, elastic content springs back while the game is paused.
    Time::setTimeScale(0);
    cr->setAnchoredPosition({50, 0});
    // 128 frames are two seconds of unscaled time. The spring only approaches its rest, so the
    // check allows half a unit.
    rt->RunFrames(128, test::kFrame);
    EXPECT_NEAR(cr->anchoredPosition().x, 0, 0.5f);
    sv->movementType = static_cast<int>(ScrollMovement::Clamped);
    // This is 50 past the end at -400; clamped content is put back in one frame, with no spring,
    // still at time scale 0.
    cr->setAnchoredPosition({-450, 0});
    rt->Frame(test::kFrame);
    EXPECT_FLOAT_EQ(cr->anchoredPosition().x, -400);
}

TEST_F(UITest, SlidersTogglesAndInputFieldsPassTheirValues) {
    SceneObject* menu = Instance("UITestMenu");
    ASSERT_NE(menu, nullptr);
    auto* receiver = menu->GetComponent<UITestReceiver>();
    auto& slider = static_cast<Slider&>(Of(menu, "Panel/Music", TypeOf<Slider>()));
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    slider.setValue(0.7f);
    EXPECT_FLOAT_EQ(receiver->volume, 0.7f) << "the slider's value is the bound call's argument";
    // Values beyond the range are clamped: 2 becomes 1.
    slider.setValue(2);
    EXPECT_FLOAT_EQ(slider.value(), 1);
    // Set back to the value no slider gives, so a call would be seen; changing the value this way
    // must not run the binding.
    receiver->volume = -1;
    slider.SetValueWithoutNotify(0.2f);
    EXPECT_FLOAT_EQ(receiver->volume, -1);

    auto& toggle = static_cast<Toggle&>(Of(menu, "Panel/Sound", TypeOf<Toggle>()));
    toggle.Click();
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(receiver->muted, 1);

    SceneObject* fieldObj = Element("Field", menu, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 30});
    auto* label = fieldObj->AddComponent<Text>();
    auto* field = fieldObj->AddComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 3;
    std::string ended;
    field->onEndEdit.AddListener([&](std::string s) { ended = s; });
    // The text is cut to the limit of 3 before it is handed on, so the listener and the label both
    // get "123".
    field->Submit("12345");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(ended, "123");
    EXPECT_EQ(label->text(), "123");
}

TEST_F(UITest, CrossFadeRunsOnUnscaledTimeAndRestarts) {
    SceneObject* canvas = OverlayCanvas();
    SceneObject* o = Element("Fade", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* img = o->AddComponent<Image>();
    Time::setTimeScale(0);
    // true makes the fade ignore the time scale, which is 0 here. 16 frames are 0.25 s, half the
    // fade, so the alpha is 0.5.
    img->CrossFadeAlpha(0, 0.5f, true);
    rt->RunFrames(16, test::kFrame);  // a quarter second
    EXPECT_FLOAT_EQ(img->canvasRendererAlpha(), 0.5f);
    // Starts from the 0.5 reached so far; 0.25 s are then exactly enough to reach 1 and end the
    // fade.
    img->CrossFadeAlpha(1, 0.25f, true);  // replaces the running fade
    rt->RunFrames(16, test::kFrame);
    EXPECT_FLOAT_EQ(img->canvasRendererAlpha(), 1);
    EXPECT_FALSE(img->isFading());
    img->CrossFadeAlpha(0, 0.25f, false);  // scaled time stands still at time scale 0
    rt->RunFrames(16, test::kFrame);
    EXPECT_FLOAT_EQ(img->canvasRendererAlpha(), 1);
    EXPECT_FLOAT_EQ(img->color.a, 1) << "the colour is left alone";
}
