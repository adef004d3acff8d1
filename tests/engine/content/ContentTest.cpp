// Scenes, templates and data assets from content; clear errors for bad content.
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"

using namespace engine;

namespace {
class Linker : public Behaviour {
public:
    static constexpr const char* TypeName = "Linker";
    int count = 0;
    float speed = 0;
    std::string title;
    Ref<SceneObject> target;
    Ref<Linker> linker;
    Ref<SceneObject> crate;
    int awakeSawCount = -1;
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
    void Awake() override { awakeSawCount = count; }
};

class TestSettings : public Asset {
public:
    static constexpr const char* TypeName = "TestSettings";
    float volume = 1;
    std::vector<std::string> names;
    static void Describe(TypeTable<TestSettings>& t) { t.Field("volume", &TestSettings::volume).Field("names", &TestSettings::names); }
};

void Register(Runtime&) {
    TypeRegistry::Add<Linker>();
    TypeRegistry::Add<TestSettings>();
}

std::string TempCopyOfFixture() {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/kavri-content-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    fs::copy(test::FixtureContent(), dir, fs::copy_options::recursive);
    return dir;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace

TEST(Content, SceneLoadsWithFieldsReferencesAndTemplates) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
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
    EXPECT_EQ(l->target.get(), &root->transform().Find("Child")->sceneObject());
    ASSERT_TRUE(l->linker);
    EXPECT_FALSE(l->linker->enabled());
    EXPECT_EQ(FindObject("Child"), nullptr) << "inactive child is not found by name";
    ASSERT_TRUE(l->crate);
    EXPECT_TRUE(l->crate->isTemplate());

    SceneObject* placed = FindObject("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(5, 0, 0));
    EXPECT_EQ(placed->GetComponent<Linker>()->count, 7);
}

TEST(Content, InstantiateRepointsInternalReferences) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    rt->Boot(1);
    SceneObject* tpl = Resources::LoadTemplate("Crate");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Crate"), tpl) << "one shared instance per path";
    SceneObject* a = Instantiate(*tpl, Vector3(0, 0, 0), Quaternion::identity());
    auto* la = a->GetComponent<Linker>();
    EXPECT_EQ(la->target.get(), &a->transform().Find("Lid")->sceneObject());
    EXPECT_EQ(la->linker.get(), a->transform().Find("Lid")->sceneObject().GetComponent<Linker>());
    // A reference outside the copied tree stays as it was.
    SceneObject* root = FindObject("Root");
    SceneObject* b = Instantiate(*root);
    EXPECT_EQ(b->name(), "Root(Clone)");
    EXPECT_EQ(b->GetComponent<Linker>()->crate.get(), tpl);
    EXPECT_EQ(b->GetComponent<Linker>()->target.get(), &b->transform().Find("Child")->sceneObject());
    // Packed resources are named after the last path segment.
    SceneObject* orc = Instantiate(*Resources::LoadTemplate("Enemies/Orc"));
    EXPECT_EQ(orc->name(), "Orc(Clone)");
}

TEST(Content, DataAssetsAndMissingResources) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    auto* s = Resources::Load<TestSettings>("Settings");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Resources::Load<TestSettings>("Nope"), nullptr);
    EXPECT_EQ(Resources::Load<TestSettings>("../secret"), nullptr);
    EXPECT_EQ(Resources::Load<Linker>("Crate")->count, 7) << "a component of a template";
    EXPECT_EQ(rt->contentErrors(), 0);
}

TEST(Content, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    auto rt = test::MakeRuntime(test::FixtureContent(), Register);
    rt->Boot(1);
    SceneObject* keep = rt->CreateObject("Keeper");
    DontDestroyOnLoad(*keep);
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
    EXPECT_EQ(events, (std::vector<std::string>{"Linked->Second", "loaded Second"}));
}

TEST(Content, BadContentGivesOneClearLine) {
    struct Case {
        const char* name;
        const char* scene;
        const char* expect;
    };
    const Case cases[] = {
        {"unknown type", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
         "object 'A', component 'Nope': unknown component type"},
        {"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"cuont":1}}]}]})",
         "object 'A', component 'Linker', key 'cuont': unknown field of Linker"},
        {"wrong type", R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"count":"3"}}]}]})",
         "key 'count': expected an integer, found a string"},
        {"missing reference", R"({"objects":[{"name":"A","components":[{"type":"Linker","fields":{"target":"A/B"}}]}]})",
         "key 'target': reference \"A/B\" not found"},
        {"broken json", R"({"objects":[)", "broken JSON"},
        {"unknown object key", R"({"objects":[{"name":"A","colour":1}]})", "object 'A', key 'colour': unknown object key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = TempCopyOfFixture();
        Write(dir + "/scenes/1_Linked.json", c.scene);
        LogCapture log;
        auto rt = test::MakeRuntime(dir, Register);
        rt->Boot(1);
        EXPECT_EQ(rt->contentErrors(), 1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(dir + "/scenes/1_Linked.json"), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.expect), std::string::npos) << log.lines()[0].text;
        std::filesystem::remove_all(dir);
    }
}
