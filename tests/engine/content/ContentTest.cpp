// Scenes, templates and data assets from content; clear errors for bad content.
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Rendering.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {
// Gives content one field per reference form the tests need: an object, another component and a
// resource template, next to plain data. Tests compare these pointers to learn whether loading,
// placing and Instantiate wired a copy to itself or to something else.
class Linker : public Behaviour {
public:
    static constexpr const char* TypeName = "Linker";
    int count = 0;
    float speed = 0;
    std::string title;
    Ref<SceneObject> target;
    Ref<Linker> linker;
    Ref<SceneObject> crate;
    // Left out of Describe, so content has no key for it; Awake is what writes it. The start value
    // -1 lets a test tell "Awake never ran" from "Awake ran and saw the default count of 0".
    int awakeSawCount = -1;
    // The strings are the keys that scene and resource JSON uses, and the expected messages in
    // BadContentGivesOneClearLine quote them. Renaming one turns existing content into an "unknown
    // field" error, which fails the scene that holds it.
    static void Describe(TypeTable<Linker>& t) {
        t.Field("count", &Linker::count)
            .Field("speed", &Linker::speed)
            .Field("title", &Linker::title)
            .Field("target", &Linker::target)
            .Field("linker", &Linker::linker)
            .Field("crate", &Linker::crate)
            .Message("Bump", &Linker::Bump);
    }
    void Bump(int by) { count += by; }
    // Takes a snapshot of count at creation time. With count 3 in the scene it stores 3 if fields
    // were applied first, and 0 if Awake ran before them.
    void Awake() override { awakeSawCount = count; }
};

// A record holding references, as a field, in a list, and in a list of owned records.
struct Slot {
    std::string label;
    Ref<SceneObject> target;
    Ref<Linker> linker;
    static void Describe(TypeTable<Slot>& t) {
        t.Field("label", &Slot::label).Field("target", &Slot::target).Field("linker", &Slot::linker);
    }
};

// Holds the same record in three ways: inline, by value in a list, and through owning pointers in
// a list. Resolving, copying and error paths such as 'slots[1].target' or 'owned[1].linker' have
// to work for each of the three.
class Holder : public Behaviour {
public:
    static constexpr const char* TypeName = "Holder";
    Slot slot;
    std::vector<Slot> slots;
    // A unique_ptr cannot be copied, so duplicating a Holder means making new Slot records and
    // then pointing their references into the new tree.
    std::vector<std::unique_ptr<Slot>> owned;
    static void Describe(TypeTable<Holder>& t) {
        t.Field("slot", &Holder::slot).Field("slots", &Holder::slots).Field("owned", &Holder::owned);
    }
};

// One field of each kind content writes by name or as a small structure.
class Shaper : public Behaviour {
public:
    static constexpr const char* TypeName = "Shaper";
    AnimationCurve curve;
    Color32 tint;
    Bounds area;
    LayerMask mask;
    // The defaults of clear and light differ from the values the curve and enum test writes
    // (SolidColor and Depth, Spot and Directional), so a field that was silently skipped would
    // fail the comparison.
    CameraClearFlags clear = CameraClearFlags::Skybox;
    LightType light = LightType::Point;
    static void Describe(TypeTable<Shaper>& t) {
        t.Field("curve", &Shaper::curve)
            .Field("tint", &Shaper::tint)
            .Field("area", &Shaper::area)
            .Field("mask", &Shaper::mask)
            .Field("clear", &Shaper::clear)
            .Field("light", &Shaper::light);
    }
};

// A data asset is fetched by its path under Resources and belongs to no scene object. The default
// volume of 1 differs from the fixture's 0.25, which shows that the file was really read.
class TestSettings : public Asset {
public:
    static constexpr const char* TypeName = "TestSettings";
    float volume = 1;
    std::vector<std::string> names;
    static void Describe(TypeTable<TestSettings>& t) { t.Field("volume", &TestSettings::volume).Field("names", &TestSettings::names); }
};

// Handed to MakeRuntime so the types are known by the time content is read; a scene naming a type
// that is not registered fails with "unknown component type". The bad-content test makes a runtime
// per case, so adding the same types again within one process has to be fine.
void Register(Runtime&) {
    TypeRegistry::Add<Linker>();
    TypeRegistry::Add<Holder>();
    TypeRegistry::Add<Shaper>();
    TypeRegistry::Add<TestSettings>();
}

// Gives a test its own copy of the fixture content to overwrite, so the shared fixture folder
// stays as it is for the other tests. The caller owns the folder and removes it after dropping the
// runtime.
std::string TempCopyOfFixture() {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a string literal.
    char tmpl[] = "/tmp/kavri-content-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    // Without the recursive option the copy would stop at the files directly in the folder and
    // miss the scenes and Resources subfolders.
    fs::copy(test::FixtureContent(), dir, fs::copy_options::recursive);
    return dir;
}

// The temporary stream is closed at the end of the statement, so the text is in the file before a
// runtime reads it. An existing file is replaced, but folders are not created: a caller has to
// make them first.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace

// Loads the linked scene and checks it in dependency order: the object, its plain fields, then the
// references to a child, a component and a template. The pointer checks use ASSERT because the
// lines after them dereference the result.
TEST(Content, SceneLoadsWithFieldsReferencesAndTemplates) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    // The argument is the build index, the number in front of the scene's file name: 1 selects
    // scenes/1_Linked.json, whose scene name is then "Linked".
    rt->Boot(1);
    EXPECT_EQ(rt->activeScene().name, "Linked");
    EXPECT_EQ(rt->contentErrors(), 0);
    SceneObject* root = FindObject("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Respawn");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(root->transform().position(), Vector3(1, 2, 3));
    auto* l = root->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->count, 3);
    EXPECT_EQ(l->awakeSawCount, 3) << "fields are set before the creation step";
    EXPECT_FLOAT_EQ(l->speed, 1.5f);
    EXPECT_EQ(l->title, "hello");
    // Goes through Find on the parent's transform because the child is inactive: Find still
    // reaches it, while FindObject does not, as checked below.
    EXPECT_EQ(l->target.get(), &root->transform().Find("Child")->sceneObject());
    ASSERT_TRUE(l->linker);
    // A component that content has switched off can still be the target of a reference.
    EXPECT_FALSE(l->linker->enabled());
    EXPECT_EQ(FindObject("Child"), nullptr) << "inactive child is not found by name";
    ASSERT_TRUE(l->crate);
    // A field that names a resource gets the shared template object itself; nothing is placed in
    // the scene for it.
    EXPECT_TRUE(l->crate->isTemplate());

    SceneObject* placed = FindObject("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(5, 0, 0));
    // The Crate template's own Linker has this count too, as DataAssetsAndMissingResources reads
    // it, so the placed copy carries the template's field.
    EXPECT_EQ(placed->GetComponent<Linker>()->count, 7);
}

// Instantiate has to sort references into two groups: those into the copied tree move to the
// matching object of the copy, those pointing out of it stay. Crate shows the first group, and
// Root shows both at once.
TEST(Content, InstantiateRepointsInternalReferences) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    rt->Boot(1);
    SceneObject* tpl = Resources::LoadTemplate("Crate");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Crate"), tpl) << "one shared instance per path";
    SceneObject* a = Instantiate(*tpl, Vector3(0, 0, 0), Quaternion::identity());
    auto* la = a->GetComponent<Linker>();
    // Had the reference not moved, la->target would still be the Lid of the template, and a change
    // made through the copy would reach the shared instance.
    EXPECT_EQ(la->target.get(), &a->transform().Find("Lid")->sceneObject());
    EXPECT_EQ(la->linker.get(), a->transform().Find("Lid")->sceneObject().GetComponent<Linker>());
    // A reference outside the copied tree stays as it was.
    SceneObject* root = FindObject("Root");
    SceneObject* b = Instantiate(*root);
    EXPECT_EQ(b->name(), "Root(Clone)");
    // The crate field leads out of Root's tree to the template, so original and copy share it,
    // while target on the next line leads to a child and therefore changes.
    EXPECT_EQ(b->GetComponent<Linker>()->crate.get(), tpl);
    EXPECT_EQ(b->GetComponent<Linker>()->target.get(), &b->transform().Find("Child")->sceneObject());
    // Packed resources are named after the last path segment.
    SceneObject* orc = Instantiate(*Resources::LoadTemplate("Enemies/Orc"));
    EXPECT_EQ(orc->name(), "Orc(Clone)");
}

// No scene is booted here, so this also shows that resources load on a runtime without one.
TEST(Content, DataAssetsAndMissingResources) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    auto* s = Resources::Load<TestSettings>("Settings");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
    // A path that does not exist and a path that climbs out of the folder both give null. Neither
    // is counted as a content error, as the last check of the test shows, so a caller may probe
    // for optional resources.
    EXPECT_EQ(Resources::Load<TestSettings>("Nope"), nullptr);
    EXPECT_EQ(Resources::Load<TestSettings>("../secret"), nullptr);
    // Asking for a component type at a template's path yields that component on the template
    // itself, not on a fresh copy.
    EXPECT_EQ(Resources::Load<Linker>("Crate")->count, 7) << "a component of a template";
    EXPECT_EQ(rt->contentErrors(), 0);
}

// Follows a scene change across a frame boundary: LoadScene just records the request, and the next
// Frame call destroys the old objects, builds the new ones and raises the events.
TEST(Content, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    rt->Boot(1);
    SceneObject* keep = rt->CreateObject("Keeper");
    DontDestroyOnLoad(*keep);
    // A Ref turns false once its object is destroyed, so it can be tested after the change. The
    // raw pointer from FindObject would dangle at that point.
    Ref<SceneObject> root(FindObject("Root"));
    std::vector<std::string> events;
    rt->activeSceneChanged.Add([&](SceneInfo a, SceneInfo b) { events.push_back(a.name + "->" + b.name); });
    rt->sceneLoaded.Add([&](SceneInfo s, bool) { events.push_back("loaded " + s.name); });
    rt->LoadScene(2);
    EXPECT_TRUE(root) << "applied at the end of the frame";
    rt->Frame(test::kFrame);
    EXPECT_FALSE(root);
    EXPECT_NE(FindObject("Keeper"), nullptr);
    EXPECT_NE(FindObject("Other"), nullptr);
    // The comparison fixes the order as well as the number of events: first the change from the
    // old scene to the new one, then the loaded notice, once each.
    EXPECT_EQ(events, (std::vector<std::string>{"Linked->Second", "loaded Second"}));
}

namespace {
// A null parent or a path that is not found gives null, so a failed lookup shows up as an unequal
// pointer in the checks. Slashes walk down levels, as in "A/Deep", and inactive children are found
// as well.
SceneObject* Child(const SceneObject* o, const char* path) {
    if (!o) return nullptr;
    Transform* t = o->transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
}
// Searches the roots and ignores nested objects. Copies made by Instantiate get "(Clone)" added to
// their name, so Root("Gate") still means the scene's own gate after it has been copied.
SceneObject* Root(const char* name) {
    for (SceneObject* r : Runtime::current().RootObjects())
        if (r->name() == name) return r;
    return nullptr;
}
}  // namespace

// Works at two depths: Gate is a template placed by the scene, and House is a template that places
// another one as Front. At both depths, paths written in the placing file resolve against that
// file's objects, while the wiring written inside the placed template stays within its copy.
TEST(Content, PlacedTemplatesTakeOverridesMergeChildrenAndResolveInThePlacingFile) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    rt->Boot(3);
    // A scene with an error fails whole, so going on would just add null lookups to the real
    // message.
    ASSERT_EQ(rt->contentErrors(), 0);
    SceneObject* hero = Root("Hero");
    SceneObject* gate = Root("Gate");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(gate, nullptr);

    // Two field overrides (and a reference to the scene's own hero) on the template's one Linker.
    ASSERT_EQ(gate->GetComponents<Linker>().size(), 1u) << "an entry of a type the copy has sets it, not adds one";
    auto* g = gate->GetComponent<Linker>();
    EXPECT_EQ(g->count, 9);
    EXPECT_EQ(g->title, "gate");
    EXPECT_EQ(g->awakeSawCount, 9) << "overrides are in place before the creation step";
    EXPECT_FLOAT_EQ(g->speed, 0.5f) << "fields the placement does not name keep the template's value";
    // The hero lies outside the gate's tree, so this reference can come only from the scene's
    // override and not from the template's internal wiring.
    EXPECT_EQ(g->crate.get(), hero);
    EXPECT_EQ(gate->transform().position(), Vector3(3, 0, 0));
    // The template's internal references point into this copy.
    SceneObject* panel = Child(gate, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(g->target.get(), panel);
    EXPECT_EQ(g->linker.get(), panel->GetComponent<Linker>());
    // A child merge: the template's Panel, deactivated and rewired; a new child beside the template's.
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_EQ(panel->GetComponents<Linker>().size(), 1u);
    EXPECT_EQ(panel->GetComponent<Linker>()->count, 2);
    EXPECT_EQ(panel->GetComponent<Linker>()->target.get(), hero);
    EXPECT_EQ(gate->transform().childCount(), 3) << "Panel and Hinge from the template, Sign added";
    SceneObject* sign = Child(gate, "Sign");
    ASSERT_NE(sign, nullptr);
    // Sign is added by the placing file but points at Hinge, which the template supplies. The
    // reference can therefore be resolved only once both sets of children are in one tree.
    EXPECT_EQ(sign->GetComponent<Linker>()->target.get(), Child(gate, "Hinge"));

    // A template placing a template: the outer file's overrides and paths, the inner one's own wiring.
    SceneObject* house = Root("House");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->transform().position(), Vector3(0, 0, 10));
    SceneObject* front = Child(house, "Front");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->transform().position(), Vector3(0, 0, 12));
    // The outer template's path reaches into the template it places: the Panel below Front is a
    // valid target although the house's file places Front as a whole.
    EXPECT_EQ(house->GetComponent<Linker>()->target.get(), Child(front, "Panel"));
    auto* f = front->GetComponent<Linker>();
    ASSERT_EQ(front->GetComponents<Linker>().size(), 1u);
    EXPECT_EQ(f->count, 5);
    EXPECT_EQ(f->title, "door");
    EXPECT_EQ(f->crate.get(), house) << "\".\" is the placing template's root, here the scene's copy of it";
    EXPECT_EQ(f->target.get(), Child(front, "Panel"));
    auto* fp = Child(front, "Panel")->GetComponent<Linker>();
    EXPECT_EQ(fp->title, "front panel");
    EXPECT_EQ(fp->count, 2);
    EXPECT_EQ(fp->target.get(), Child(front, "Hinge"));
    // The templates themselves are untouched by what their placements set.
    auto* door = Resources::Load<Linker>("Placement/Door");
    // An override written to the shared template instead of the copy would show here as a changed
    // count or a crate that is not null, and would then leak into later copies.
    EXPECT_EQ(door->count, 1);
    EXPECT_EQ(door->crate.get(), nullptr);

    // Runs some frames to check that the deactivated panel stays inactive and that updating the
    // placed objects raises no late content error.
    rt->RunFrames(3, test::kFrame);
    EXPECT_TRUE(gate->activeInHierarchy());
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(rt->contentErrors(), 0);
}

// Crosses five record positions with three origins of the object: loaded with the scene, copied
// from that live object, and copied straight from the template. Each combination must point into
// its own tree.
TEST(Content, ReferencesInRecordsAndListsResolveAndFollowCopies) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    rt->Boot(3);
    ASSERT_EQ(rt->contentErrors(), 0);
    struct Expect {
        const char* what;
        Ref<SceneObject> Slot::*field;
        // A function and not a member pointer, because the three storage forms are reached
        // differently: by address, by index, and through get() on an owning pointer.
        std::function<Slot*(Holder&)> slot;
        const char* path;  // below the holder's root; "" is the root
    };
    const Expect expects[] = {
        {"record field", &Slot::target, [](Holder& h) { return &h.slot; }, "A"},
        {"list of records [0]", &Slot::target, [](Holder& h) { return &h.slots[0]; }, "B"},
        {"list of records [1]", &Slot::target, [](Holder& h) { return &h.slots[1]; }, "A/Deep"},
        {"list of owned records [0]", &Slot::target, [](Holder& h) { return h.owned[0].get(); }, "B"},
        {"list of owned records [1]", &Slot::target, [](Holder& h) { return h.owned[1].get(); }, ""},
    };
    SceneObject* placed = Root("Holder");
    ASSERT_NE(placed, nullptr);
    SceneObject* copy = Instantiate(*placed);
    SceneObject* fromTemplate = Instantiate(*Resources::LoadTemplate("Placement/Holder"));
    // The wanted object is looked up below the root under test each time, so a copy whose
    // reference still led to the original's "B" fails even though both objects have the same name.
    for (SceneObject* root : {placed, copy, fromTemplate}) {
        SCOPED_TRACE(root->name());
        Holder* h = root->GetComponent<Holder>();
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->slots.size(), 2u);
        ASSERT_EQ(h->owned.size(), 2u);
        for (const Expect& e : expects) {
            SCOPED_TRACE(e.what);
            // Tests the first character of the path: for "" it is the terminator, so the root
            // itself is wanted; "A/Deep" goes through Child.
            SceneObject* want = *e.path ? Child(root, e.path) : root;
            ASSERT_NE(want, nullptr);
            EXPECT_EQ((e.slot(*h)->*e.field).get(), want);
        }
        EXPECT_EQ(h->owned[0]->linker.get(), Child(root, "B")->GetComponent<Linker>());
        EXPECT_EQ(h->slots[1].label, "three");
    }
    EXPECT_NE(copy->GetComponent<Holder>()->owned[0].get(), placed->GetComponent<Holder>()->owned[0].get())
        << "owned records are copied, not shared";
    // A copy of a live placed template: its references into itself follow, those outside stay.
    SceneObject* gate2 = Instantiate(*Root("Gate"));
    auto* l = gate2->GetComponent<Linker>();
    EXPECT_EQ(l->target.get(), Child(gate2, "Panel"));
    EXPECT_EQ(l->crate.get(), Root("Hero"));
}

TEST(Content, CurvesColoursBoundsAndNamedEnumsAndMasks) {
    std::string dir = TempCopyOfFixture();
    // Replaces the scene that Boot(1) loads. The curve keys are out of time order and come in two
    // spellings: an object with names, or a list of time, value, in tangent and out tangent, so
    // [0, 0, 0, 1] leaves the origin with slope 1.
    Write(dir + "/scenes/1_Linked.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Shaper", "fields": {
            "curve": [{"time": 2, "value": 4, "inTangent": 0, "outTangent": 0},
                      [0, 0, 0, 1], {"time": 1, "value": 1, "inTangent": 1, "outTangent": 3}],
            "tint": [255, 128, 0], "area": {"center": [1, 2, 3], "size": [2, 4, 6]},
            "mask": ["Ground", "Enemy"], "clear": "SolidColor", "light": "Spot"}}]},
        {"name": "B", "components": [{"type": "Shaper", "fields": {"mask": "UI", "clear": 3, "light": 1}}]}]})");
    auto rt = test::MakeRuntime(dir, Register);
    rt->Boot(1);
    ASSERT_EQ(rt->contentErrors(), 0);
    auto* a = FindObject("A")->GetComponent<Shaper>();
    auto* b = FindObject("B")->GetComponent<Shaper>();

    ASSERT_EQ(a->curve.length(), 3);
    EXPECT_EQ(a->curve.keys[0].time, 0) << "keys are kept in time order";
    EXPECT_EQ(a->curve.keys[2].value, 4);
    // Keys (0, 0, out 1), (1, 1, in 1, out 3), (2, 4, in 0): Hermite between neighbours, held outside.
    struct Row {
        const char* where;
        float t, value;
    };
    const Row rows[] = {
        {"before the first key", -5, 0},
        {"at the first key", 0, 0},
        {"between the first two: on the line both tangents follow", 0.5f, 0.5f},
        {"at a middle key", 1, 1},
        // s = 0.5, dt = 1: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125 -> 0.5 + 0.375 + 2 - 0 = 2.875
        {"between the last two", 1.5f, 2.875f},
        // s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625 -> 0.84375 + 0.421875 + 0.625 = 1.890625
        {"a quarter into the last segment", 1.25f, 1.890625f},
        {"at the last key", 2, 4},
        {"after the last key", 7, 4},
    };
    for (const Row& r : rows) EXPECT_FLOAT_EQ(a->curve.Evaluate(r.t), r.value) << r.where;

    // The content gives three channels, and the missing alpha becomes 255, fully opaque.
    EXPECT_EQ(a->tint, Color32(255, 128, 0, 255));
    EXPECT_EQ(a->area.center, Vector3(1, 2, 3));
    EXPECT_EQ(a->area.size(), Vector3(2, 4, 6));
    // Each layer name sets one bit: bits 8 and 10 give 256 + 1024 = 1280. The single name "UI"
    // further down sets bit 5, which is 32.
    EXPECT_EQ(a->mask.value, (1 << 8) | (1 << 10));
    EXPECT_EQ(a->clear, CameraClearFlags::SolidColor);
    EXPECT_EQ(a->light, LightType::Spot);
    EXPECT_EQ(b->mask.value, 1 << 5) << "one name is that layer";
    EXPECT_EQ(b->clear, CameraClearFlags::Depth) << "numbers still read";
    EXPECT_EQ(b->light, LightType::Directional);

    // A copy carries every kind over, and the written form reads back to the same values.
    SceneObject* copy = Instantiate(a->sceneObject());
    auto* c = copy->GetComponent<Shaper>();
    EXPECT_FLOAT_EQ(c->curve.Evaluate(1.5f), 2.875f);
    EXPECT_EQ(c->tint, a->tint);
    EXPECT_EQ(c->area, a->area);
    EXPECT_EQ(c->mask.value, a->mask.value);
    const TypeInfo& type = TypeOf<Shaper>();
    // The second object is reused as the destination because its mask, clear flags and light
    // differ from the first one's. Matching values after the loop must therefore come from the
    // read.
    Shaper& back = *b;
    LoadContext ctx;
    // Passes each described field through its written form and back, so a field added to Describe
    // joins the round trip by itself, though it still needs its own comparison below.
    for (const FieldInfo& f : type.fields) f.read(static_cast<Object*>(&back), f.write(static_cast<Object*>(a)), ctx);
    EXPECT_EQ(back.curve.length(), 3);
    EXPECT_FLOAT_EQ(back.curve.Evaluate(1.25f), 1.890625f);
    EXPECT_EQ(back.tint, a->tint);
    EXPECT_EQ(back.area, a->area);
    EXPECT_EQ(back.mask.value, a->mask.value);
    EXPECT_EQ(back.clear, a->clear);
    // The runtime was opened on this folder, so it goes before the folder does.
    rt.reset();
    std::filesystem::remove_all(dir);
}

// Each case copies the fixture, writes its bad files over it and boots scene 1. It then expects
// one error line naming the right file and place, and no half-built objects. A new case needs just
// a row in the table.
TEST(Content, BadContentGivesOneClearLine) {
    struct File {
        const char* path;  // inside the content folder
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<File> files;  // written over a copy of the fixture content
        const char* errorFile;    // the file the error line names
        // Searched for as a part of the line, so a row may stop before text that varies, as "build
        // index 1 is already taken by" does.
        const char* expect;
        bool sceneLoads;          // false: the scene fails whole
        // Counts objects, not files: the value 2 in the rows that place Crate is its root plus its
        // Lid. Rows whose scene fails before a resource has loaded whole expect 0.
        size_t templatesLeft;     // template objects of the resources that did load whole
    };
    // Most rows overwrite the scene that is booted. The three build index rows add a further scene
    // file instead, which is rejected by itself while scene 1 still loads.
    const char* scene = "scenes/1_Linked.json";
    const Case cases[] = {
        {"unknown type", {{scene, R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})"}}, scene,
         "object 'A', component 'Nope': unknown component type", false, 0},
        {"unknown field", {{scene, R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"cuont":1}}]}]})"}}, scene,
         "object 'A', component 'Linker', key 'cuont': unknown field of Linker", false, 0},
        {"wrong type", {{scene, R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"count":"3"}}]}]})"}}, scene,
         "key 'count': expected an integer, found a string", false, 0},
        {"missing reference", {{scene, R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"target":"A/B"}}]}]})"}}, scene,
         "key 'target': reference \"A/B\" not found", false, 0},
        {"broken json", {{scene, R"({"objects":[)"}}, scene, "broken JSON", false, 0},
        {"unknown object key", {{scene, R"({"objects":[{"name":"A","colour":1}]})"}}, scene,
         "object 'A', key 'colour': unknown object key", false, 0},
        {"a bad second root takes the first with it",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Linker"}]},{"name":"B","children":[{"name":"C","components":[{"type":"Nope"}]}]}]})"}},
         scene, "object 'B/C', component 'Nope': unknown component type", false, 0},
        {"self-reference",
         {{"Resources/Loop/Self.json", R"({"template":{"name":"Self","components":[{"type":"Linker","fields":{"crate":{"resource":"Loop/Self"}}}]}})"},
          {scene, R"({"objects":[{"name":"A","template":"Loop/Self"}]})"}},
         "Resources/Loop/Self.json", "object 'Self', component 'Linker', key 'crate': cycle of resources: Loop/Self -> Loop/Self", false, 0},
        {"self-reference through another resource",
         {{"Resources/Loop/Self.json", R"({"template":{"name":"Self","components":[{"type":"Linker","fields":{"crate":{"resource":"Loop/Other"}}}]}})"},
          {"Resources/Loop/Other.json", R"({"template":{"name":"Other","components":[{"type":"Linker","fields":{"crate":{"resource":"Loop/Self"}}}]}})"},
          {scene, R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"crate":{"resource":"Loop/Self"}}}]}]})"}},
         "Resources/Loop/Other.json", "object 'Other', component 'Linker', key 'crate': cycle of resources: Loop/Self -> Loop/Other -> Loop/Self", false, 0},
        {"a template cycle",
         {{"Resources/Loop/A.json", R"({"template":{"name":"A","children":[{"name":"InA","template":"Loop/B"}]}})"},
          {"Resources/Loop/B.json", R"({"template":{"name":"B","children":[{"template":"Loop/A"}]}})"},
          {scene, R"({"objects":[{"name":"Placed","template":"Loop/A"}]})"}},
         "Resources/Loop/B.json", "object 'B/A', key 'template': cycle of resources: Loop/A -> Loop/B -> Loop/A", false, 0},
        {"an error inside a referenced resource is its own one line",
         {{"Resources/Broken.json", R"({"template":{"name":"Broken","components":[{"type":"Linker","fields":{"speed":"fast"}}]}})"},
          {scene, R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"crate":{"resource":"Broken"}}}]}]})"}},
         "Resources/Broken.json", "object 'Broken', component 'Linker', key 'speed': expected a number", false, 0},
        {"a build index that does not parse", {{"scenes/x1_Odd.json", R"({"objects":[]})"}}, "scenes/x1_Odd.json",
         "a scene file is named <build index>_<name>.json", true, 2},
        {"a build index out of range", {{"scenes/99999999999_Huge.json", R"({"objects":[]})"}}, "scenes/99999999999_Huge.json",
         "build index 99999999999 is out of range", true, 2},
        {"a build index taken twice", {{"scenes/1_Twin.json", R"({"objects":[]})"}}, "scenes/1_Twin.json",
         "build index 1 is already taken by", true, 2},
        {"an unresolvable reference in a record",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"slot":{"target":"A/Nope"}}}]}]})"}}, scene,
         "object 'A', component 'Holder', key 'slot.target': reference \"A/Nope\" not found", false, 0},
        {"an unresolvable reference in a list of records",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"slots":[{"target":"A"},{"target":"A/Nope"}]}}]}]})"}}, scene,
         "object 'A', component 'Holder', key 'slots[1].target': reference \"A/Nope\" not found", false, 0},
        {"an unresolvable reference in a list of owned records",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Holder","fields":{"owned":[{"target":"A"},{"linker":"A/Nope"}]}}]}]})"}}, scene,
         "object 'A', component 'Holder', key 'owned[1].linker': reference \"A/Nope\" not found", false, 0},
        {"an override of a field the component does not have",
         {{scene, R"({"objects":[{"name":"P","template":"Crate","components":[{"type":"Linker","fields":{"cuont":1}}]}]})"}}, scene,
         "object 'P', component 'Linker', key 'cuont': unknown field of Linker", false, 2},
        {"a merge into a child with a bad override",
         {{scene, R"({"objects":[{"name":"P","template":"Crate","children":[{"name":"Lid","components":[{"type":"Linker","fields":{"title":4}}]}]}]})"}}, scene,
         "object 'P/Lid', component 'Linker', key 'title': expected a string", false, 2},
        {"a placed resource that is no template",
         {{scene, R"({"objects":[{"name":"P","template":"Settings"}]})"}}, scene,
         "object 'P', key 'template': resource 'Settings' is not a template", false, 0},
        {"an unknown enumeration name",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Shaper","fields":{"clear":"Solid"}}]}]})"}}, scene,
         "object 'A', component 'Shaper', key 'clear': unknown name 'Solid' (expected one of Skybox, SolidColor, Depth, "
         "Nothing, or a number)", false, 0},
        {"an unknown layer name in a mask",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Shaper","fields":{"mask":["Ground","Grund"]}}]}]})"}}, scene,
         "object 'A', component 'Shaper', key 'mask[1]': unknown layer 'Grund'", false, 0},
        {"a colour channel beyond 255",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Shaper","fields":{"tint":[0,256,0]}}]}]})"}}, scene,
         "key 'tint[1]': integer out of range", false, 0},
        {"a curve key without a value",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Shaper","fields":{"curve":[{"time":1}]}}]}]})"}}, scene,
         "key 'curve[0]': a key needs \"time\" and \"value\"", false, 0},
        {"bounds with an unknown part",
         {{scene, R"({"objects":[{"name":"A","components":[{"type":"Shaper","fields":{"area":{"centre":[0,0,0]}}}]}]})"}}, scene,
         "key 'area.centre': unknown key", false, 0},
        {"a name that is not a string", {{scene, R"({"objects":[{"name":["A"],"components":[]}]})"}}, scene,
         "key 'name': expected a string", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = TempCopyOfFixture();
        // Write does not create folders, and the cycle cases put their files here. The other cases
        // just have an empty folder.
        std::filesystem::create_directories(dir + "/Resources/Loop");
        for (const File& f : c.files) Write(dir + "/" + f.path, f.text);
        // Capturing starts before the runtime is made, so an error logged while it looks through
        // the content folder is caught as well as one from Boot.
        LogCapture log;
        auto rt = test::MakeRuntime(dir, Register);
        rt->Boot(1);
        // One mistake counts once. When a scene refers to a broken resource, the resource reports
        // the error, and the scene that fails because of it must not add a second one.
        EXPECT_EQ(rt->contentErrors(), 1);
        ASSERT_EQ(log.lines().size(), 1u) << log.lines()[0].text << " / " << log.lines()[1].text;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        // The path names the file that holds the mistake, which need not be the scene: in the
        // cycle through two resources it is Loop/Other.json, where the loop closes.
        EXPECT_NE(log.lines()[0].text.find(dir + "/" + c.errorFile), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.expect), std::string::npos) << log.lines()[0].text;
        // A failed load leaves nothing half-built: no object of the scene, and of templates only whole
        // ones. (The start-up's persistent objects are no part of the scene.)
        size_t templates = 0, sceneObjects = 0;
        // Sorts what is left into three groups: templates, objects with a scene number, and the
        // rest with scene -1, which must be complete persistent objects.
        for (auto& o : rt->allObjects()) {
            if (o->isTemplate()) ++templates;
            else if (o->scene() != -1) ++sceneObjects;
            else EXPECT_TRUE(o->alive() && o->activeInHierarchy()) << "half-built: " << o->name();
        }
        EXPECT_EQ(templates, c.templatesLeft);
        EXPECT_EQ(sceneObjects > 0, c.sceneLoads);
        // Keeps running after the load, so that anything an aborted scene left pending would show
        // up before the runtime is destroyed.
        rt->RunFrames(2, test::kFrame);
        rt.reset();
        std::filesystem::remove_all(dir);
    }
}
