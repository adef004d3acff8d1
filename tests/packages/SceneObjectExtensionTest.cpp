// Hierarchy shortcuts over scenes built in code: depths, look-ups up and down, the parent searches and the
// name search's error, paths, the depth-first collections and walks, layers, child look-ups by name or path,
// and bulk destruction of children (deferred or at once, last child first).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/loop/World.h"
#include "packages/core/SceneObjectExtension.h"
#include "packages/core/TransformExtension.h"

using namespace engine;
using zorv::TransformExtension;
using zorv::Extensions::SceneObjectExtension;

namespace {

// The interface has no link to Behaviour, so a look-up by interface has to cast each component
// across to it. Walker below inherits from both and is the component such a look-up can find.
class IWalker {
public:
    virtual ~IWalker() = default;
    virtual int Steps() const = 0;
};
// The id tells apart several components of the same type, so a test can check which of them a
// look-up returned and in what order.
class Mark : public Behaviour {
public:
    static constexpr const char* TypeName = "ExtTestMark";
    int id = 0;
};
// Serves as the type that is absent from a hierarchy, or as a second kind beside Mark.
class Other : public Behaviour {
public:
    static constexpr const char* TypeName = "ExtTestOther";
};
class Walker : public Behaviour, public IWalker {
public:
    static constexpr const char* TypeName = "ExtTestWalker";
    int Steps() const override { return 3; }
};

// Every object is made in code on a fresh runtime, so each test sees just the hierarchy it builds.
class Hierarchy : public testing::Test {
protected:
    void SetUp() override {
        rt = test::MakeRuntime();
        rt->Boot(0);
    }
    // A negative markId means no Mark at all. Zero is a valid id, and the root of the tree fixture
    // below uses it.
    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr, int markId = -1) {
        SceneObject* o = rt->CreateObject(name);
        if (parent) o->transform().SetParent(&parent->transform());
        if (markId >= 0) o->AddComponent<Mark>()->id = markId;
        return o;
    }
    static std::vector<int> Ids(const std::vector<Mark*>& marks) {
        std::vector<int> out;
        for (Mark* m : marks) out.push_back(m->id);
        return out;
    }
    std::unique_ptr<Runtime> rt;
};

TEST_F(Hierarchy, DepthCountsTwoPerLevel) {
    SceneObject* top = Make("Top");
    SceneObject* a = Make("A", top);
    SceneObject* b = Make("B", a);
    SceneObject* c = Make("C", b);
    // The depth is two for each ancestor: C has B, A and Top above it, which gives 6, and an
    // object without a parent gives 0.
    const std::pair<SceneObject*, int> cases[] = {{top, 0}, {a, 2}, {b, 4}, {c, 6}};
    for (auto [o, depth] : cases) EXPECT_EQ(SceneObjectExtension::Depth(o), depth) << o->name();
    EXPECT_EQ(SceneObjectExtension::GetRootSceneObject(c), top);
    EXPECT_EQ(SceneObjectExtension::GetRootSceneObject(top), top);
}

TEST_F(Hierarchy, LookUpsUpTheHierarchy) {
    // Top carries Mark 1, Mid a Walker and Leaf Mark 3. The two Marks show whether a search starts
    // at the object or at its parent, and the gap at Mid shows that it keeps climbing.
    SceneObject* top = Make("Top", nullptr, 1);
    SceneObject* mid = Make("Mid", top);
    mid->AddComponent<Walker>();
    SceneObject* leaf = Make("Leaf", mid, 3);

    EXPECT_EQ(SceneObjectExtension::GetComponentInParentOrSelf<Mark>(leaf)->id, 3) << "itself first";
    EXPECT_EQ(SceneObjectExtension::GetComponentInParentOrSelf<Mark>(mid)->id, 1);
    EXPECT_EQ(SceneObjectExtension::GetComponentInParentOrSelf<Other>(leaf), nullptr);
    // This look-up treats a null object as nothing found, unlike GetComponentInParents, which
    // raises an error for it.
    EXPECT_EQ(SceneObjectExtension::GetComponentInParentOrSelf<Mark>(nullptr), nullptr);
    EXPECT_EQ(SceneObjectExtension::GetComponentInParents<Mark>(leaf)->id, 1) << "itself left out";
    EXPECT_EQ(SceneObjectExtension::GetComponentInParents<Mark>(top), nullptr) << "no parent";
    EXPECT_EQ(SceneObjectExtension::GetComponentInParents<Other>(leaf), nullptr);
    // The climb starts at Leaf and finds the Walker on Mid. GetInterface looks at the one object
    // it is given, so it finds the same component on Mid and nothing on Leaf.
    IWalker* walker = SceneObjectExtension::GetInterfaceInParentOrSelf<IWalker>(leaf);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->Steps(), 3);
    EXPECT_EQ(SceneObjectExtension::GetInterfaceInParentOrSelf<IWalker>(nullptr), nullptr);
    EXPECT_EQ(SceneObjectExtension::GetInterface<IWalker>(mid), walker);
    EXPECT_EQ(SceneObjectExtension::GetInterface<IWalker>(leaf), nullptr);

    // Parents carrying a component type.
    const TypeInfo& markType = TypeOf<Mark>();
    EXPECT_EQ(SceneObjectExtension::FindParentOfType(leaf, markType), top) << "the parent first, itself never";
    EXPECT_EQ(SceneObjectExtension::FindParentOfType(top, markType), nullptr);
    EXPECT_EQ(SceneObjectExtension::FindParentOfType(leaf, TypeOf<Other>()), nullptr);
}

TEST_F(Hierarchy, FindSceneObjectParentOfTypeAnswersTheCarriersChild) {
    SceneObject* carrier = Make("Carrier", nullptr, 1);
    SceneObject* a = Make("A", carrier);
    SceneObject* b = Make("B", a);
    SceneObject* c = Make("C", b);
    SceneObject* lone = Make("Lone");
    const TypeInfo& markType = TypeOf<Mark>();
    // The answer is the object directly below the carrier on the way up, unless the starting
    // object is the carrier. From C the climb passes B and stops at A, because A's parent holds
    // the Mark.
    const std::pair<SceneObject*, SceneObject*> cases[] = {
        {carrier, carrier},  // carries it itself
        {a, a},              // its parent carries it
        {b, a},              // two levels up: the parent, not the carrier
        {c, a},
        {lone, nullptr},
    };
    for (auto [from, expected] : cases)
        EXPECT_EQ(SceneObjectExtension::FindSceneObjectParentOfType(from, markType), expected) << from->name();
}

TEST_F(Hierarchy, FindParentWithNameMatchesSubstringsFromItselfUp) {
    // The names are chosen so that each search text is only part of a name, which a comparison of
    // whole names would miss.
    SceneObject* top = Make("MainPanelRoot");
    SceneObject* row = Make("Row_3", top);
    SceneObject* label = Make("Label", row);
    EXPECT_EQ(SceneObjectExtension::FindParentWithName(label, "Panel"), top) << "inside a longer name";
    EXPECT_EQ(SceneObjectExtension::FindParentWithName(label, "Row"), row);
    EXPECT_EQ(SceneObjectExtension::FindParentWithName(label, "abe"), label) << "itself first";
    // The error is caught by hand because its text is checked too. The text names both what was
    // searched for and the object the search began at, and the searched name runs straight into
    // the next word.
    try {
        SceneObjectExtension::FindParentWithName(label, "panel");  // ordinal: case counts
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No panelfound in parents name. Label");
    }
}

TEST_F(Hierarchy, PathsRelativeAndFromTheTop) {
    SceneObject* top = Make("Canvas");
    SceneObject* panel = Make("Panel", top);
    SceneObject* ok = Make("Ok", panel);
    SceneObject* elsewhere = Make("Elsewhere");
    struct Case {
        Transform* parent;
        Transform* child;
        const char* path;
    };
    // A relative path leaves out the parent and includes the child. If the climb from the child
    // never meets the given parent, it runs to the top and the full path results. An object is not
    // its own ancestor, so passing the same one twice also gives the full path.
    const Case cases[] = {
        {&top->transform(), &panel->transform(), "Panel"},
        {&top->transform(), &ok->transform(), "Panel/Ok"},
        {&panel->transform(), &ok->transform(), "Ok"},
        {&elsewhere->transform(), &ok->transform(), "Canvas/Panel/Ok"},  // not an ancestor: from the top
        {&ok->transform(), &ok->transform(), "Canvas/Panel/Ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(TransformExtension::GetRelativePath(c.parent, c.child), c.path) << c.path;
    EXPECT_EQ(TransformExtension::GetHierarchyPath(&panel->transform()), "Canvas/Panel");
    EXPECT_EQ(TransformExtension::GetHierarchyPath(&top->transform()), "Canvas");
}

// Root(0) -> [A(1) -> [A1(2), A2 (none)], B (none) -> [B1(4)]]; A carries a second Mark (10).
class Tree : public Hierarchy {
protected:
    // The base SetUp has to run first, because Make needs the runtime it creates.
    void SetUp() override {
        Hierarchy::SetUp();
        root = Make("Root", nullptr, 0);
        a = Make("A", root, 1);
        // The second Mark separates look-ups that take one component per object from those that
        // take all of them.
        a->AddComponent<Mark>()->id = 10;
        a1 = Make("A1", a, 2);
        a2 = Make("A2", a);
        b = Make("B", root);
        b1 = Make("B1", b, 4);
    }
    // These are plain pointers to objects made through the runtime; the fixture never deletes them
    // itself.
    SceneObject *root, *a, *a1, *a2, *b, *b1;
};

TEST_F(Tree, DepthFirstCollectionsAndWalks) {
    // Id 10 is missing from the result because A contributes just its first Mark. A2 and B carry
    // none and are passed over, yet the search still goes down into B's child.
    EXPECT_EQ(Ids(SceneObjectExtension::FindComponentsInTemplate<Mark>(&root->transform())), (std::vector<int>{0, 1, 2, 4}))
        << "the first Mark of every object, parents first";
    EXPECT_EQ(Ids(SceneObjectExtension::FindComponentsInTemplate<Mark>(&b->transform())), (std::vector<int>{4}));

    std::vector<std::string> visited;
    SceneObjectExtension::ForEach(&root->transform(), [&](Transform* t) { visited.push_back(t->sceneObject().name()); });
    // Each object comes before its children, and a whole branch is finished before the next
    // sibling starts. The callback walk and the iterator must agree on this order.
    const std::vector<std::string> order{"Root", "A", "A1", "A2", "B", "B1"};
    EXPECT_EQ(visited, order);

    std::vector<std::string> iterated;
    for (Transform* t : TransformExtension::IterateTransformRecursive(&root->transform()))
        iterated.push_back(t->sceneObject().name());
    EXPECT_EQ(iterated, order);

    // The search starts with the given object, so Root finds itself. A wanted name of B must not
    // be satisfied by B1, and b1 does not match B1 because case counts.
    EXPECT_EQ(SceneObjectExtension::GetFirstChildByNameRecursive(&root->transform(), "B1"), &b1->transform());
    EXPECT_EQ(SceneObjectExtension::GetFirstChildByNameRecursive(&root->transform(), "Root"), &root->transform());
    EXPECT_EQ(SceneObjectExtension::GetFirstChildByNameRecursive(&root->transform(), "B"), &b->transform());
    EXPECT_EQ(SceneObjectExtension::GetFirstChildByNameRecursive(&root->transform(), "b1"), nullptr) << "exact names";
}

TEST_F(Tree, TheRecursiveIterationIsLazyAndEachWalkStartsAfresh) {
    // Building the sequence reads no children yet; they are read as the walk reaches them. That is
    // what the two objects added later depend on.
    auto sequence = TransformExtension::IterateTransformRecursive(&root->transform());
    Make("Late", b);  // made after the sequence, before the walk: seen
    std::vector<std::string> names;
    for (Transform* t : sequence) {
        names.push_back(t->sceneObject().name());
        // A3 is made while the walk stands on A, before it goes on to A's children, so it comes
        // out after A2 and before B. A is met once in this walk, so a single A3 is made.
        if (t == &a->transform()) Make("A3", a);  // added below a node being walked: seen too
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "A", "A1", "A2", "A3", "B", "B1", "Late"}));

    // Each begin starts a separate walk. Two steps take the first one from Root through A to A1,
    // while the second must still stand on Root.
    auto first = sequence.begin();
    auto second = sequence.begin();
    ++first;
    ++first;
    EXPECT_EQ((*first)->sceneObject().name(), "A1");
    EXPECT_EQ((*second)->sceneObject().name(), "Root") << "a walk of its own";
    // Leaving a walk half-way releases its nested walks (the sanitizer run would see a leak).
}

TEST_F(Tree, ChildrenLookUpsWithAndWithoutSelf) {
    // A2 is inactive and gets Mark 3, so id 3 shows up only in calls whose last argument asks for
    // inactive objects.
    a2->SetActive(false);
    a2->AddComponent<Mark>()->id = 3;
    Mark* aFirst = a->GetComponent<Mark>();

    // The search below A begins with A's own Marks and gives 1, 10, 2. Dropping the first entry
    // leaves 10, 2, so the result can still hold a component of the object itself.
    EXPECT_EQ(Ids(SceneObjectExtension::GetComponentsInChildrenWithoutSelf<Mark>(aFirst, false)), (std::vector<int>{10, 2}))
        << "only the first entry on A goes: its second Mark stays";
    EXPECT_EQ(Ids(SceneObjectExtension::GetComponentsInChildrenWithoutSelf<Mark>(aFirst, true)), (std::vector<int>{10, 2, 3}));
    // The starting component need not be of the type searched for. B has no Mark of its own, so
    // the first result belongs to B1 and has to be kept; dropping the first entry blindly would
    // leave an empty list.
    Other* onB = b->AddComponent<Other>();
    EXPECT_EQ(Ids(SceneObjectExtension::GetComponentsInChildrenWithoutSelf<Mark>(onB, false)), (std::vector<int>{4}))
        << "nothing on B itself, nothing dropped";

    // All Marks of a direct child count, so A gives both 1 and 10. Those on A1 and B1 are one
    // level too deep for Root.
    EXPECT_EQ(Ids(SceneObjectExtension::GetComponentsInImmmediateChildren<Mark>(root, false)), (std::vector<int>{1, 10}));
    EXPECT_EQ(Ids(SceneObjectExtension::GetComponentsInImmmediateChildren<Mark>(a, false)), (std::vector<int>{2}));
    EXPECT_EQ(Ids(SceneObjectExtension::GetComponentsInImmmediateChildren<Mark>(a, true)), (std::vector<int>{2, 3}));
    EXPECT_EQ(SceneObjectExtension::GetComponentInImmmediateChildren<Mark>(root, false)->id, 1);
    // B1 has no children, and its own Mark 4 does not count, so the answer is null even with
    // inactive objects included.
    EXPECT_EQ(SceneObjectExtension::GetComponentInImmmediateChildren<Mark>(b1, true), nullptr);
}

TEST_F(Tree, LayersAndComponentEdits) {
    // The whole branch below A takes the layer, while its parent and its sibling branch keep 0.
    SceneObjectExtension::SetLayerRecursively(a, 9);
    for (SceneObject* o : {a, a1, a2}) EXPECT_EQ(o->layer(), 9) << o->name();
    for (SceneObject* o : {root, b, b1}) EXPECT_EQ(o->layer(), 0) << o->name();
    SceneObjectExtension::SetLayerRecursively(nullptr, 9);  // nothing

    // An existing component is returned as it is; a new one is added just when the object has none
    // of that type, as for Other on A1 in the next step.
    EXPECT_EQ(SceneObjectExtension::CastOrGetOrAddComponent<Mark>(a), a->GetComponent<Mark>());
    Other* added = SceneObjectExtension::CastOrGetOrAddComponent<Other>(a1);
    EXPECT_EQ(a1->GetComponent<Other>(), added);
    Mark* kept = a1->GetComponent<Mark>();
    // A component passed in that already has the wanted type is returned unchanged. One of another
    // type is replaced: the Mark is marked for destruction and a Walker takes its place on the
    // same object.
    EXPECT_EQ(SceneObjectExtension::CastOrGetOrAddComponent<Mark>(a1, kept), kept);
    Walker* replacing = SceneObjectExtension::CastOrGetOrAddComponent<Walker>(a1, kept);
    ASSERT_NE(replacing, nullptr);
    EXPECT_TRUE(kept->isDestroyPending()) << "the other kind is destroyed";
    // With null passed in, the call looks on the object and finds the Walker added just before, so
    // no second one appears.
    EXPECT_EQ(SceneObjectExtension::CastOrGetOrAddComponent<Walker>(a1, nullptr), replacing);

    // The component goes on the parent of the given transform, here A. Root has no parent to
    // receive one, which is an error rather than a silent skip.
    Walker* onRootParent = SceneObjectExtension::AddComponentInParent<Walker>(&a1->transform());
    EXPECT_EQ(&onRootParent->sceneObject(), a);
    EXPECT_THROW(SceneObjectExtension::AddComponentInParent<Walker>(&root->transform()), zorv::NullReferenceException);

    SceneObjectExtension::TryDestroyComponent<Other>(b);  // none there: nothing
    SceneObjectExtension::TryDestroyComponent<Mark>(b1);
    // Destruction is deferred, so GetComponent still returns the Mark until a frame has run. Code
    // that asks in between has to check the pending flag.
    EXPECT_TRUE(b1->GetComponent<Mark>()->isDestroyPending());
    // This form takes the component itself instead of finding it by type, and a null component is
    // ignored.
    SceneObjectExtension::TryDestroyComponent(a1, added);
    EXPECT_TRUE(added->isDestroyPending());
    SceneObjectExtension::TryDestroyComponent(a1, nullptr);
    rt->RunFrames(1, test::kFrame);
    EXPECT_EQ(b1->GetComponent<Mark>(), nullptr);
    EXPECT_EQ(a1->GetComponent<Other>(), nullptr);
}

TEST_F(Tree, ChildLookUpsByNameOrPath) {
    // Two objects share the name at different depths. A search level by level would reach the one
    // under B first, so the result shows which kind of search is used.
    Make("Target", a1)->AddComponent<Other>();  // Root/A/A1/Target, three levels down
    SceneObject* shallow = Make("Target", b);  // Root/B/Target, two levels down
    shallow->AddComponent<Other>();

    Transform* found = nullptr;
    EXPECT_TRUE(TransformExtension::TryGetChild(&root->transform(), "A/A1", found));
    EXPECT_EQ(found, &a1->transform());
    // A name without a path is matched against direct children, and A1 is a grandchild of Root.
    // The variable still holds A1 from the call before, so the null check proves that a failed
    // look-up clears it.
    EXPECT_FALSE(TransformExtension::TryGetChild(&root->transform(), "A1", found)) << "direct children only";
    EXPECT_EQ(found, nullptr);

    Mark* mark = nullptr;
    EXPECT_TRUE(TransformExtension::TryGetChild(&root->transform(), "B/B1", mark));
    EXPECT_EQ(mark->id, 4);
    // Finding the object is not enough when a component is asked for: B exists but has no Mark, so
    // the call fails and the earlier result is cleared.
    EXPECT_FALSE(TransformExtension::TryGetChild(&root->transform(), "B", mark)) << "found, but without a Mark";
    EXPECT_EQ(mark, nullptr);

    Other* other = nullptr;
    // The component found has to belong to the Target under A1, because A's branch is searched
    // completely before B's. The parent is checked since the two objects have the same name.
    EXPECT_TRUE(TransformExtension::TryGetChildRecursive(&root->transform(), "Target", other));
    EXPECT_EQ(other->transform().parent(), &a1->transform()) << "depth first: A's branch before B's";
    EXPECT_FALSE(TransformExtension::TryGetChildRecursive(&root->transform(), "Nowhere", other));
    EXPECT_EQ(other, nullptr);
}

TEST_F(Tree, DestroyingChildrenGoesFromTheLastToTheFirst) {
    Make("A3", a);
    std::vector<std::string> asked;
    // The callback decides for each child whether it goes, and its calls record the visiting
    // order. A2 is refused and has to be the one child left after the frame.
    TransformExtension::DestroyAllChildren(&a->transform(), [&](Transform* t) {
        asked.push_back(t->sceneObject().name());
        return t->sceneObject().name() != "A2";
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"A3", "A2", "A1"}));
    EXPECT_EQ(a->transform().childCount(), 3) << "deferred";
    // The children stay attached until a frame runs, so the count falls from 3 to 1 here and not
    // in the call. Code that adds children straight after the call still sees the old ones.
    rt->RunFrames(1, test::kFrame);
    ASSERT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(a->transform().GetChild(0)->sceneObject().name(), "A2");

    // A2 has no children, so the callback is not asked at all, and A2 itself is not touched.
    TransformExtension::DestroyAllChildren(&a2->transform(), [&](Transform*) { return true; });  // no children: nothing
    TransformExtension::DestroyAllChildren(&root->transform(), false);
    // Root still has A and B at this point; both go with their branches when the next frame runs.
    EXPECT_EQ(root->transform().childCount(), 2);
    rt->RunFrames(1, test::kFrame);
    EXPECT_EQ(root->transform().childCount(), 0);

    SceneObject* box = Make("Box");
    Make("One", box);
    Make("Two", box);
    TransformExtension::DestroyAllChildren(&box->transform(), true);  // the flag changes nothing: still deferred
    EXPECT_EQ(box->transform().childCount(), 2);
    rt->RunFrames(1, test::kFrame);
    EXPECT_EQ(box->transform().childCount(), 0);

    Make("Three", box);
    Make("Four", box);
    // This form removes the children during the call, and so the order matters: going forward,
    // removing Three at index 0 would move Four into its place, and a step to index 1 would miss
    // it. From the last to the first, the remaining indexes stay valid.
    TransformExtension::DestroyAllChildrenOnValidate(&box->transform());
    EXPECT_EQ(box->transform().childCount(), 0) << "at once";
}

// A null first argument raises an error in the calls gathered here, so a caller cannot mistake it
// for an empty result. Some look-ups do accept null and answer null, as the test of the upward
// look-ups shows.
TEST_F(Hierarchy, AnAbsentFirstArgumentIsTheNullReferenceError) {
    using zorv::NullReferenceException;
    EXPECT_THROW(SceneObjectExtension::Depth(nullptr), NullReferenceException);
    EXPECT_THROW(SceneObjectExtension::GetRootSceneObject(nullptr), NullReferenceException);
    EXPECT_THROW(SceneObjectExtension::FindParentWithName(nullptr, "x"), NullReferenceException);
    EXPECT_THROW(SceneObjectExtension::GetComponentInParents<Mark>(nullptr), NullReferenceException);
    EXPECT_THROW(SceneObjectExtension::FindComponentsInTemplate<Mark>(nullptr), NullReferenceException);
    EXPECT_THROW(TransformExtension::GetHierarchyPath(nullptr), NullReferenceException);
    EXPECT_THROW(TransformExtension::DestroyAllChildren(nullptr, false), NullReferenceException);
    // The error has to come from the call itself, not from the first step of the walk, although
    // the sequence is lazy. The cast to void discards the unused result.
    EXPECT_THROW((void)TransformExtension::IterateTransformRecursive(nullptr), NullReferenceException);
    SceneObject* gone = Make("Gone");
    DestroyImmediate(gone);
    // The pointer is not null here, yet the look-up answers as it does for null. Comparing the
    // pointer with null alone would not be enough to get this result.
    EXPECT_EQ(SceneObjectExtension::GetComponentInParentOrSelf<Mark>(gone), nullptr) << "torn down counts as absent";
}

}  // namespace
