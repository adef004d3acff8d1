// Canvas groups deciding whether an element may be used (the walk, its stopping level, disabled groups,
// the pooled list and no allocation once warm), and a button's first stored click listener wired by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CountingAllocator.h"
#include "TestSupport.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIControls.h"
#include "packages/core/EngineExtension.h"
#include "packages/core/ListPool.h"
#include "packages/core/UIExtension.h"

using namespace engine;
using zorv::EngineExtension;
using zorv::UIExtension;

namespace {

class Groups : public testing::Test {
protected:
    // Builds the chain Top, Mid, Leaf without any group; each test adds the ones it needs, and the
    // question is always asked from Leaf upwards.
    void SetUp() override {
        rt = test::MakeRuntime();
        rt->Boot(0);
        top = rt->CreateObject("Top");
        mid = rt->CreateObject("Mid");
        mid->transform().SetParent(&top->transform());
        leaf = rt->CreateObject("Leaf");
        leaf->transform().SetParent(&mid->transform());
    }
    // May be called more than once for the same object, which gives one level several groups.
    CanvasGroup* Group(SceneObject* on, bool interactable, bool ignoreParents = false) {
        auto* g = on->AddComponent<CanvasGroup>();
        g->interactable = interactable;
        g->ignoreParentGroups = ignoreParents;
        return g;
    }
    bool Leaf() { return UIExtension::IsCanvasGroupInteractable(&leaf->transform()); }
    std::unique_ptr<Runtime> rt;
    SceneObject *top, *mid, *leaf;
};

TEST_F(Groups, NoGroupsLetItBeUsed) {
    EXPECT_TRUE(Leaf());
    // A null transform has nothing that could block it, so it counts as usable.
    EXPECT_TRUE(UIExtension::IsCanvasGroupInteractable(nullptr));
}

// An interactable group on the way does not end the walk: Mid allows, but Top above it still
// decides.
TEST_F(Groups, ANonInteractableAncestorBlocks) {
    Group(top, false);
    Group(mid, true);
    EXPECT_FALSE(Leaf());
}

TEST_F(Groups, AGroupIgnoringItsParentsStopsTheWalk) {
    Group(top, false);
    Group(mid, true, true);
    EXPECT_TRUE(Leaf());
    // This group does not ignore its parents, so the walk goes on from Leaf to Mid and stops
    // there, still short of the blocking Top.
    Group(leaf, true);
    EXPECT_TRUE(Leaf());
}

TEST_F(Groups, EveryGroupOfTheStoppingLevelCounts) {
    Group(top, true);
    Group(mid, true, true);  // stops the walk here...
    Group(mid, false);       // ...but this one on the same level still decides
    EXPECT_FALSE(Leaf());
}

TEST_F(Groups, ADisabledNonInteractableGroupStillBlocks) {
    CanvasGroup* g = Group(mid, false);
    g->setEnabled(false);
    EXPECT_FALSE(Leaf()) << "enabled state is not looked at";
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(*leaf)) << "unlike the engine's own walk";
}

TEST_F(Groups, ThePooledListComesBackEmptyAndWarmCallsAllocateNothing) {
    Group(top, false);
    Group(mid, true);
    Group(mid, true);
    EXPECT_FALSE(Leaf());  // warms the pool and the list's storage
    auto list = zorv::ListPool<CanvasGroup*>::Get();
    EXPECT_TRUE(list->empty()) << "given back emptied";
    // Mid has two groups, so the list has held at least two entries in a single level.
    EXPECT_GE(list->capacity(), 2u) << "storage kept";
    // Must come before the counting: with the warm list still held here, the next call would need
    // a new one and allocate.
    zorv::ListPool<CanvasGroup*>::Release(std::move(list));

    bool result = true;
    test::AllocationCount count;
    // Leaf() stands on the left on purpose. With the operands swapped, the first false would
    // short-circuit the rest and only one call would be measured.
    for (int i = 0; i < 100; ++i) result = Leaf() && result;
    EXPECT_EQ(count.count(), 0);
    EXPECT_FALSE(result);
}

// Pick and Open are registered as messages so that a stored listener can find them by name.
// Starting picked at -1 tells "never called" apart from a call with 0.
class Chooser : public Behaviour {
public:
    static constexpr const char* TypeName = "ExtTestChooser";
    int picked = -1;
    int opened = 0;
    void Pick(int n) { picked = n; }
    void Open() { ++opened; }
    static void Describe(TypeTable<Chooser>& t) { t.Message("Pick", &Chooser::Pick).Message("Open", &Chooser::Open); }
};

class StoredListener : public testing::Test {
protected:
    void SetUp() override {
        rt = test::MakeRuntime(test::FixtureContent(), [](Runtime&) { TypeRegistry::Add<Chooser>(); });
        rt->Boot(0);
        SceneObject* o = rt->CreateObject("Ok");
        button = o->AddComponent<Button>();
        chooser = rt->CreateObject("Chooser")->AddComponent<Chooser>();
        other = rt->CreateObject("Other")->AddComponent<Chooser>();
    }
    std::unique_ptr<Runtime> rt;
    Button* button = nullptr;
    Chooser* chooser = nullptr;
    Chooser* other = nullptr;
};

TEST_F(StoredListener, AButtonWithoutListenersGetsOne) {
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 0);
    // The argument 4 is stored with the listener and passed to Pick on each click; the click
    // itself carries no value.
    EngineExtension::SetButtonPersistentListener(button, chooser, "Pick", 4);
    ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1);
    button->Click();
    EXPECT_EQ(chooser->picked, 4);
}

// Both the target and the method of listener 0 change, from other's Open to chooser's Pick, while
// listener 1 keeps its target and its argument.
TEST_F(StoredListener, OnlyTheFirstOfTwoListenersIsReplaced) {
    button->onClick.SetPersistentListener(0, other, "Open");
    button->onClick.SetPersistentListener(1, other, "Pick", MessageArg(9));
    EngineExtension::SetButtonPersistentListener(button, chooser, "Pick", 2);
    ASSERT_EQ(button->onClick.GetPersistentEventCount(), 2);
    button->Click();
    EXPECT_EQ(chooser->picked, 2);
    EXPECT_EQ(other->opened, 0) << "listener 0 no longer opens";
    EXPECT_EQ(other->picked, 9) << "listener 1 kept";

    const MethodInfo* open = TypeOf<Chooser>().FindMethod("Open");
    ASSERT_NE(open, nullptr);
    // This form takes the method itself instead of its name and needs no argument. It replaces
    // listener 0 again, so the count stays at 2.
    EngineExtension::SetButtonPersistentListener(button, chooser, *open);
    button->Click();
    EXPECT_EQ(chooser->opened, 1);
    EXPECT_EQ(other->picked, 9);
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 2);
}

// The answer is false for a well-formed id and for an empty one alike.
TEST(EngineExtension, NoAssetFileExistsById) {
    EXPECT_FALSE(EngineExtension::IsGUIDFileExists("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(EngineExtension::IsGUIDFileExists(""));
}

}  // namespace
