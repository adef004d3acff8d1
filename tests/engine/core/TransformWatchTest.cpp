// Transform watching: a watcher hears of every change that can move its world pose, and of nothing else.
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// Counts the two kinds of notice separately, so a change reported as the wrong kind fails even
// though the total is right.
class PoseListener : public Component {
public:
    static constexpr const char* TypeName = "TransformWatchTestListener";
    int moves = 0, reparents = 0;
    void OnTransformChanged(bool reparented) override { ++(reparented ? reparents : moves); }
};

// Root > Mid > Leaf (watched) > Below, and Other beside Root.
class TransformWatch : public testing::Test {
public:
    // Also called by the test itself for each table row. Every call builds a new runtime and
    // points the raw pointers at its objects, which leaves pointers from an earlier call unusable.
    void SetUp() override {
        rt = test::MakeRuntime(test::FixtureContent(), [](Runtime&) { TypeRegistry::Add<PoseListener>(); });
        root = rt->CreateObject("Root");
        mid = rt->CreateObject("Mid");
        leaf = rt->CreateObject("Leaf");
        below = rt->CreateObject("Below");
        other = rt->CreateObject("Other");
        mid->transform().SetParent(&root->transform());
        leaf->transform().SetParent(&mid->transform());
        below->transform().SetParent(&leaf->transform());
        listener = leaf->AddComponent<PoseListener>();
        // Watching starts only after the hierarchy is built, so the SetParent calls above leave
        // both counters at 0.
        leaf->transform().AddWatcher();
    }
    std::unique_ptr<Runtime> rt;
    // These have to be public: the table's lambdas reach them through a TransformWatch reference,
    // which protected access would forbid from the derived test class.
    SceneObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *below = nullptr, *other = nullptr;
    PoseListener* listener = nullptr;
};

}  // namespace

TEST_F(TransformWatch, HearsEveryChangeAboveAndNothingElse) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument and reads its pointers when called, so it works on the
        // objects of the latest SetUp, although the table is built before that.
        std::function<void(TransformWatch&)> change;
        int moves, reparents;
    };
    const Case cases[] = {
        {"its local position", [](TransformWatch& f) { f.leaf->transform().setLocalPosition({1, 0, 0}); }, 1, 0},
        {"its world rotation", [](TransformWatch& f) { f.leaf->transform().setRotation(Quaternion::Euler(0, 30, 0)); },
         1, 0},
        {"its own turn", [](TransformWatch& f) { f.leaf->transform().Rotate(Vector3{0, 1, 0}, 10.f); }, 1, 0},
        {"its euler angles", [](TransformWatch& f) { f.leaf->transform().setLocalEulerAngles({0, 5, 0}); }, 1, 0},
        {"the parent's position", [](TransformWatch& f) { f.mid->transform().setPosition({0, 2, 0}); }, 1, 0},
        {"the root's scale", [](TransformWatch& f) { f.root->transform().setLocalScale({2, 2, 2}); }, 1, 0},
        {"the root's translation", [](TransformWatch& f) { f.root->transform().Translate({1, 0, 0}); }, 1, 0},
        {"a child below it", [](TransformWatch& f) { f.below->transform().setPosition({5, 0, 0}); }, 0, 0},
        {"an object beside it", [](TransformWatch& f) { f.other->transform().setPosition({5, 0, 0}); }, 0, 0},
        {"a child re-parented away", [](TransformWatch& f) { f.below->transform().SetParent(nullptr); }, 0, 0},
        {"re-parented itself", [](TransformWatch& f) { f.leaf->transform().SetParent(&f.other->transform()); }, 0, 1},
        {"the parent re-parented", [](TransformWatch& f) { f.mid->transform().SetParent(&f.other->transform(), false); },
         0, 1},
        {"the parent detached from the root", [](TransformWatch& f) { f.root->transform().DetachChildren(); }, 0, 1},
        {"re-parented, then the old parent moved",
         [](TransformWatch& f) {
             // Notices have to follow the new chain of parents. After the move to Other, changes
             // to Mid and Root no longer affect Leaf, so only the re-parenting itself is counted.
             f.leaf->transform().SetParent(&f.other->transform());
             f.mid->transform().setPosition({9, 9, 9});
             f.root->transform().setLocalScale({3, 3, 3});
         },
         0, 1},
        {"re-parented, then the new parent moved",
         [](TransformWatch& f) {
             // The counterpart: Other is now above Leaf, so its move is heard as one move on top
             // of the one re-parenting.
             f.leaf->transform().SetParent(&f.other->transform());
             f.other->transform().setPosition({9, 9, 9});
         },
         1, 1},
        {"no longer watched", [](TransformWatch& f) {
             // The component is still attached here, so silence shows that the watch, not the
             // component's presence, brings the notices.
             f.leaf->transform().RemoveWatcher();
             f.root->transform().setPosition({4, 0, 0});
             f.leaf->transform().setPosition({4, 0, 0});
         }, 0, 0},
        {"watched twice, left once", [](TransformWatch& f) {
             // Watching is counted: two watchers less one leaves one, and the move is still heard.
             // It is heard once, not once per watcher.
             f.leaf->transform().AddWatcher();
             f.leaf->transform().RemoveWatcher();
             f.root->transform().setPosition({4, 0, 0});
         }, 1, 0},
        {"left more often than watched", [](TransformWatch& f) {
             // The count stops at zero. It goes 1, 0, 0 and back to 1, so the move is heard; a
             // count that fell to -1 would only return to 0 and stay silent.
             f.leaf->transform().RemoveWatcher();
             f.leaf->transform().RemoveWatcher();
             f.leaf->transform().AddWatcher();
             f.root->transform().setPosition({4, 0, 0});
         }, 1, 0},
    };
    for (const Case& c : cases) {
        // Gives each row fresh counters, an untouched hierarchy and exactly one watcher, as a row
        // may leave Leaf under another parent or unwatched.
        SetUp();
        c.change(*this);
        EXPECT_EQ(listener->moves, c.moves) << c.what;
        EXPECT_EQ(listener->reparents, c.reparents) << c.what;
    }
}
