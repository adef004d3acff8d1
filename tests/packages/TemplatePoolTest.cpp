// The template pool over a panel built in code and one read from content: the template handed out first,
// copies cloned under its parent, give-backs, resets, a missing component, and instances gone with their
// scene never handed out again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "TestSupport.h"
#include "engine/content/Content.h"
#include "engine/loop/World.h"
#include "packages/core/TemplatePool.h"

using namespace engine;
using zorv::TemplatePool;

namespace {

// The default label of 0 matters: a clone that reports 7 can only have taken it from the
// template's stored fields.
class Row : public Behaviour {
public:
    static constexpr const char* TypeName = "PoolTestRow";
    int label = 0;
    static void Describe(TypeTable<Row>& t) { t.Field("label", &Row::label); }
};
// Neither registered in SetUp nor added to an object, so asking the pool for it finds an instance
// without the component.
class Missing : public Behaviour {
public:
    static constexpr const char* TypeName = "PoolTestMissing";
};
// Holds the pool as a described field, which lets content fill in Template and lets a copy of the
// object carry its own pool.
class Owner : public Behaviour {
public:
    static constexpr const char* TypeName = "PoolTestOwner";
    TemplatePool pool;
    static void Describe(TypeTable<Owner>& t) { t.Field("pool", &Owner::pool); }
};

class TemplatePoolTest : public testing::Test {
protected:
    // Builds Panel with the children Header, Row, Footer in that order. Row sits in the middle on
    // purpose: being moved to the end by Get is then visible, which it would not be if Row were
    // already last.
    void SetUp() override {
        rt = test::MakeRuntime(test::FixtureContent(), [](Runtime&) {
            TypeRegistry::Add<Row>();
            TypeRegistry::Add<Owner>();
        });
        rt->Boot(0);
        panel = rt->CreateObject("Panel");
        rt->CreateObject("Header")->transform().SetParent(&panel->transform());
        row = rt->CreateObject("Row");
        row->AddComponent<Row>();
        row->transform().SetParent(&panel->transform());
        rt->CreateObject("Footer")->transform().SetParent(&panel->transform());
        pool.Template = row;
    }
    // Looks the last child up afresh on each call, so it follows every reordering. The panel must
    // have at least one child, or the index would be -1.
    Transform* LastChild() const { return panel->transform().GetChild(panel->transform().childCount() - 1); }

    std::unique_ptr<Runtime> rt;
    SceneObject* panel = nullptr;
    SceneObject* row = nullptr;
    TemplatePool pool;
};

TEST_F(TemplatePoolTest, TheTemplateComesFirstThenCopiesUnderItsParent) {
    EXPECT_EQ(pool.countAll(), 0);
    EXPECT_EQ(pool.countInactive(), 0) << "nothing is pooled before the first Get";

    Row* first = pool.Get<Row>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->sceneObject(), row) << "the template itself";
    EXPECT_TRUE(row->activeSelf());
    EXPECT_EQ(LastChild(), &row->transform()) << "moved behind Footer";
    // countAll counts clones, not the template, so it stays 0 after the first Get and becomes 1
    // after the second, while the used list holds two entries.
    EXPECT_EQ(pool.countAll(), 0);
    EXPECT_EQ(pool.countActive(), 0) << "the template is not counted";

    Row* second = pool.Get<Row>();
    ASSERT_NE(second, nullptr);
    SceneObject& copy = second->sceneObject();
    EXPECT_NE(&copy, row);
    EXPECT_EQ(copy.transform().parent(), &panel->transform());
    EXPECT_EQ(LastChild(), &copy.transform());
    EXPECT_TRUE(copy.activeSelf());
    // Masks out the one bit under test, so other flags on the copy would not disturb the check.
    EXPECT_EQ(copy.hideFlags & zorv::HideFlagBits::DontSave, zorv::HideFlagBits::DontSave);
    EXPECT_EQ(row->hideFlags, 0) << "the template keeps its own flags";
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1) << "two in use, one counted";
    ASSERT_EQ(pool.GetUsedElements().size(), 2u);
    EXPECT_EQ(pool.GetUsedElements()[0].get(), row);
    EXPECT_EQ(pool.GetUsedElements()[1].get(), &copy);
}

// Idle instances are reused before anything is cloned. Release switches the object off, takes it
// from the used list and makes it available to the next Get.
TEST_F(TemplatePoolTest, ReleaseThenGetHandsOutTheSameInstance) {
    pool.Get<Row>();
    Row* copy = pool.Get<Row>();
    pool.Release(copy);  // the component form
    EXPECT_FALSE(copy->sceneObject().activeSelf());
    EXPECT_EQ(pool.countInactive(), 1);
    ASSERT_EQ(pool.GetUsedElements().size(), 1u);
    EXPECT_EQ(pool.GetUsedElements()[0].get(), row);

    EXPECT_EQ(pool.Get<Row>(), copy);
    EXPECT_EQ(pool.countAll(), 1) << "no new copy";

    pool.Release(row);  // the object form
    EXPECT_EQ(pool.Get<Row>()->sceneObjectPtr(), row);

    SceneObject* stranger = rt->CreateObject("Stranger");
    // Row and copy are both in use here and nothing is idle, so the stranger alone makes the idle
    // count 1 in the last check.
    pool.Release(stranger);  // not listed: pooled all the same, the list untouched
    EXPECT_EQ(pool.GetUsedElements().size(), 2u);
    EXPECT_FALSE(stranger->activeSelf());
    // The cast picks which form of Release is called; a bare nullptr would not say whether an
    // object or a component is meant.
    EXPECT_THROW(pool.Release(static_cast<SceneObject*>(nullptr)), zorv::NullReferenceException);
    EXPECT_THROW(pool.Release(static_cast<Row*>(nullptr)), zorv::NullReferenceException);
    EXPECT_EQ(pool.countInactive(), 1) << "a refused release changes nothing";
}

// Idle instances come back last in, first out. Reset gives back a, b, c in that order, so the next
// Gets return c, then b. The idle count of 3 includes the template, the total of 2 does not.
TEST_F(TemplatePoolTest, ResetGivesEverythingBackInListOrder) {
    Row* a = pool.Get<Row>();
    Row* b = pool.Get<Row>();
    Row* c = pool.Get<Row>();
    pool.Reset();
    EXPECT_TRUE(pool.GetUsedElements().empty());
    for (Row* r : {a, b, c}) EXPECT_FALSE(r->sceneObject().activeSelf());
    EXPECT_EQ(pool.countInactive(), 3);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.Get<Row>(), c) << "the last handed out is on top";
    EXPECT_EQ(pool.Get<Row>(), b);
}

// A null result does not mean that nothing was taken. The template is active and listed as used,
// so it stays out of the pool until it is released or the pool is reset.
TEST_F(TemplatePoolTest, AMissingComponentGivesNoneAndStaysListed) {
    EXPECT_EQ(pool.Get<Missing>(), nullptr);
    ASSERT_EQ(pool.GetUsedElements().size(), 1u);
    EXPECT_EQ(pool.GetUsedElements()[0].get(), row);
    EXPECT_TRUE(row->activeSelf());
}

TEST_F(TemplatePoolTest, WithoutATemplateNothingIsHandedOut) {
    TemplatePool empty;
    EXPECT_EQ(empty.Get<Row>(), nullptr);
    EXPECT_TRUE(empty.GetUsedElements().empty());
    EXPECT_EQ(empty.countAll(), 0);
    // Resetting a pool that never handed anything out must simply return; the test would fail here
    // on an exception.
    empty.Reset();

    // A template destroyed before the first Get is not pooled either.
    TemplatePool gone;
    SceneObject* lone = rt->CreateObject("Lone");
    gone.Template = lone;
    Destroy(lone);
    // The frame lets the requested destruction finish before the pool is asked.
    rt->RunFrames(1, test::kFrame);
    EXPECT_EQ(gone.Get<Row>(), nullptr);
}

// Stale entries are dropped when Get meets them, not when the object dies. The idle stack is copy,
// then other on top, so the first Get returns other and only the second reaches the dead copy.
TEST_F(TemplatePoolTest, InstancesGoneWithTheirSceneAreNeverHandedOut) {
    pool.Get<Row>();
    Row* copy = pool.Get<Row>();
    Row* other = pool.Get<Row>();
    pool.Release(copy);
    pool.Release(other);
    Destroy(copy->sceneObjectPtr());  // as its scene going would
    rt->RunFrames(1, test::kFrame);
    EXPECT_EQ(pool.countInactive(), 1) << "only the live one counts as idle";

    EXPECT_EQ(pool.Get<Row>(), other);
    Row* fresh = pool.Get<Row>();  // the dead one is dropped, a new copy made
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->sceneObject().alive());
    // The three are copy, other and fresh: the destroyed copy still counts in the total, so
    // countAll is the number of clones made and not of those alive.
    EXPECT_EQ(pool.countAll(), 3);

    // Reset skips an instance in use that has gone.
    Destroy(fresh->sceneObjectPtr());
    rt->RunFrames(1, test::kFrame);
    pool.Reset();
    // Row, other and fresh were listed as used. Fresh is gone, so two go back, the next two Gets
    // empty the pool and the third has to clone.
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_NE(pool.Get<Row>(), nullptr);
    EXPECT_NE(pool.Get<Row>(), nullptr);
    Row* third = pool.Get<Row>();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->sceneObject().alive());
}

// The Template reference is written as a path below the object that carries the pool. It has to
// survive two steps: being resolved while the template is built, and being redirected to the new
// row when the whole tree is copied.
TEST_F(TemplatePoolTest, AComponentFieldReadsItsTemplateFromContent) {
    Json tpl = Json::parse(R"({
        "name": "List",
        "components": [{"type": "PoolTestOwner", "fields": {"pool": {"Template": "Content/Row"}}}],
        "children": [{"name": "Content", "children": [
            {"name": "Row", "components": [{"type": "PoolTestRow", "fields": {"label": 7}}]}]}]})");
    SceneObject* root = content::BuildTemplate(*rt, tpl, "Resources/List.json");
    ASSERT_NE(root, nullptr);
    SceneObject* list = Instantiate(*root);
    auto* owner = list->GetComponent<Owner>();
    ASSERT_NE(owner, nullptr);
    SceneObject* liveRow = list->transform().Find("Content/Row")->sceneObjectPtr();
    EXPECT_EQ(owner->pool.Template.get(), liveRow) << "the copy's pool points at the copy's row";

    Row* first = owner->pool.Get<Row>();
    Row* second = owner->pool.Get<Row>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->sceneObjectPtr(), liveRow);
    EXPECT_EQ(second->label, 7);
    EXPECT_EQ(second->transform().parent(), &list->transform().Find("Content")->transform());
}

}  // namespace
