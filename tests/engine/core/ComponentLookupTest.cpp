// Component lookups by type: the class asked for or any class made from it, in the object's component order;
// interfaces by what the component implements.
#include <string>
#include <vector>

#include "TestSupport.h"

using namespace engine;

namespace {
class Shape : public Behaviour {};
class Round : public Shape {};
class Ball : public Round {};
class Box : public Shape {};
// Not attached to any object in these tests, so a lookup for it has to come back null.
class Other : public Component {};

// Not derived from Component, so a lookup can't find it by walking up the component classes. It
// has to ask each component whether it implements this.
class Touchable {
public:
    virtual ~Touchable() = default;
    virtual int touch() = 0;
};
// Reached along two paths, as a Box and as a Touchable. The interface is a second base, so the
// lookup has to convert the pointer properly; calling touch() proves that it did.
class TouchButton : public Box, public Touchable {
public:
    int touch() override { return 7; }
};
}  // namespace

TEST(ComponentLookup, FindsTheClassAskedForAndEveryClassMadeFromIt) {
    auto rt = test::MakeRuntime();
    SceneObject* o = rt->CreateObject("o");
    auto* box = o->AddComponent<Box>();
    auto* ball = o->AddComponent<Ball>();
    auto* button = o->AddComponent<TouchButton>();
    // Asked twice: the second answer comes from what the first one learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o->GetComponent<Shape>(), box) << "the first in component order";
        EXPECT_EQ(o->GetComponent<Round>(), ball);
        EXPECT_EQ(o->GetComponent<Ball>(), ball);
        EXPECT_EQ(o->GetComponent<Box>(), box);
        EXPECT_EQ(o->GetComponent<Other>(), nullptr);
        EXPECT_EQ(o->GetComponent<Transform>(), &o->transform());
        EXPECT_EQ(o->GetComponent<Behaviour>(), box);
        // The result follows the order of the AddComponent calls, with subclasses mixed in rather
        // than grouped by class.
        EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{box, ball, button}));
        EXPECT_EQ(o->GetComponents<Box>(), (std::vector<Box*>{box, button}));
        Touchable* t = o->GetComponent<Touchable>();
        ASSERT_NE(t, nullptr) << "an interface is found by what implements it";
        EXPECT_EQ(t->touch(), 7);
        EXPECT_EQ(o->GetComponents<Touchable>().size(), 1u);
    }
    // What is learnt about one class says nothing about another.
    SceneObject* p = rt->CreateObject("p");
    auto* round = p->AddComponent<Round>();
    EXPECT_EQ(p->GetComponent<Ball>(), nullptr);
    EXPECT_EQ(p->GetComponent<Shape>(), round);
    EXPECT_EQ(p->GetComponentInChildren<Box>(), nullptr);
    // Before this line the same search from p found no Box. The hierarchy changed since, so that
    // earlier miss must not be remembered as the answer.
    o->transform().SetParent(&p->transform(), false);
    EXPECT_EQ(p->GetComponentInChildren<Box>(), box);
    EXPECT_EQ(box->GetComponentInParent<Round>(), ball) << "its own object first";
    EXPECT_EQ(ball->GetComponentInParent<Ball>(), ball);
    // With the ball gone, no Round is left on the box's own object, and the search moves up to p.
    rt->DestroyImmediate(ball);
    EXPECT_EQ(box->GetComponentInParent<Round>(), round) << "then the parent";
}

TEST(ComponentLookup, LookupByTableMatchesTheExactType) {
    auto rt = test::MakeRuntime();
    SceneObject* o = rt->CreateObject("o");
    auto* ball = o->AddComponent<Ball>();
    EXPECT_EQ(o->GetComponent(TypeOf<Ball>()), ball);
    EXPECT_EQ(o->GetComponent(TypeOf<Round>()), nullptr) << "the table form names one type";
}
