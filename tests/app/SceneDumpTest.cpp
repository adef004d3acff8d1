// The runner's scene dump: every live object with its path, state, world position and described fields.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/SceneDump.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {

// Builds small scenes and checks the JSON the dump makes of them. The first test puts a probe
// component with references, a long list and a long text on a three-level hierarchy, runs one
// frame and reads the objects back by path. The second calls ShortenForDump directly on values
// just under and over its limits.
class DumpProbe : public Behaviour {
public:
    static constexpr const char* TypeName = "DumpProbe";
    Ref<SceneObject> target;
    Ref<Behaviour> other;
    std::vector<int> numbers;
    std::string text;
    float speed = 1.5f;
    // The names given here are the keys the test looks up under "fields" in the dump.
    static void Describe(TypeTable<DumpProbe>& t) {
        t.Field("target", &DumpProbe::target)
         .Field("other", &DumpProbe::other)
         .Field("numbers", &DumpProbe::numbers)
         .Field("text", &DumpProbe::text)
         .Field("speed", &DumpProbe::speed);
    }
};

// Returns a pointer into doc, so it is valid only while doc lives unchanged. The result is null
// when no object has the path; with duplicate paths the first one wins.
const Json* Find(const Json& doc, const std::string& path) {
    for (const Json& o : doc["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

}  // namespace

TEST(SceneDump, ListsObjectsWithPathsStatePositionsAndFields) {
    auto rt = test::MakeRuntime(test::FixtureContent(), [](Runtime&) { TypeRegistry::Add<DumpProbe>(); });
    SceneObject* root = rt->CreateObject("Level");
    root->transform().setPosition({10, 0, 0});
    SceneObject* door = rt->CreateObject("Door");
    door->transform().SetParent(&root->transform(), false);
    // The parent stands at x = 10, so local (1, 2, 3) must be dumped as world (11, 2, 3).
    door->transform().setLocalPosition({1, 2, 3});
    SceneObject* hidden = rt->CreateObject("Hidden");
    hidden->transform().SetParent(&door->transform(), false);
    // Only the innermost object is switched off, so the dump must show Door as still active in the
    // hierarchy.
    hidden->SetActive(false);
    auto* probe = root->AddComponent<DumpProbe>();
    probe->target = hidden;
    probe->other = door->AddComponent<DumpProbe>();
    for (int i = 0; i < 40; ++i) probe->numbers.push_back(i);
    probe->text = std::string(500, 'x');
    rt->Frame(test::kFrame);

    Json doc = DumpScene(*rt);
    ASSERT_NE(Find(doc, "Level"), nullptr) << doc.dump(1);
    const Json* d = Find(doc, "Level/Door");
    const Json* h = Find(doc, "Level/Door/Hidden");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ((*d)["position"], Json::parse("[11.0, 2.0, 3.0]")) << "world position";
    EXPECT_EQ((*h)["active"], false);
    EXPECT_EQ((*h)["activeInHierarchy"], false);
    EXPECT_EQ((*d)["activeInHierarchy"], true);

    const Json& fields = (*Find(doc, "Level"))["components"][0]["fields"];
    EXPECT_EQ((*Find(doc, "Level"))["components"][0]["type"], "DumpProbe");
    EXPECT_EQ(fields["target"], "Level/Door/Hidden") << "references are paths";
    EXPECT_EQ(fields["other"], "Level/Door") << "a component reference is its object's path";
    EXPECT_EQ(fields["speed"], 1.5);
    EXPECT_EQ(fields["numbers"]["count"], 40) << "a long list is cut with its count";
    ASSERT_EQ(fields["numbers"]["first"].size(), kDumpListLimit);
    // The kept part is the start of the list, so index 15, the last one kept, holds the value 15.
    EXPECT_EQ(fields["numbers"]["first"][15], 15);
    std::string text = fields["text"];
    EXPECT_LT(text.size(), 260u);
    EXPECT_NE(text.find("(500 bytes)"), std::string::npos) << text;
    // The second probe's target was never assigned, and an unset reference is written as null.
    EXPECT_EQ(Find(doc, "Level/Door")->at("components")[0]["fields"]["target"], nullptr);
}

TEST(SceneDump, ShortensAtEveryDepthAndKeepsShortValues) {
    struct Case {
        const char* what;
        Json in;
        Json out;
    };
    Json longList = Json::array();
    // Seventeen entries are one more than the dump keeps, the smallest list that must be cut.
    for (int i = 0; i < 17; ++i) longList.push_back(i);
    Json cut = Json::object();
    cut["count"] = 17;
    cut["first"] = Json::parse("[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]");
    const Case cases[] = {
        {"short list", Json::parse("[1, 2, 3]"), Json::parse("[1, 2, 3]")},
        {"list at the limit", Json::parse("[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]"),
         Json::parse("[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]")},
        {"one over", longList, cut},
        {"inside a record", Json{{"a", longList}}, Json{{"a", cut}}},
        {"inside a list", Json::array({longList}), Json::array({cut})},
        {"plain values", Json{{"n", 3}, {"s", "short"}, {"b", true}, {"z", nullptr}},
         Json{{"n", 3}, {"s", "short"}, {"b", true}, {"z", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShortenForDump(c.in), c.out);
    }
    // A cut never splits a character.
    std::string wide = "a";
    for (int i = 0; i < 150; ++i) wide += "\xc3\xa9";  // two-byte characters: the limit falls inside one
    std::string shortened = ShortenForDump(Json(wide)).get<std::string>();
    // The text is 1 + 150 * 2 = 301 bytes, and its two-byte characters start at odd offsets. An
    // even limit would split one, so the cut moves back a byte, while the note still counts the
    // whole text.
    EXPECT_EQ(shortened, wide.substr(0, kDumpTextLimit - 1) + "... (301 bytes)");
    // Half a character at the cut would be invalid UTF-8, which a strict JSON writer refuses with
    // an exception.
    EXPECT_NO_THROW(Json(shortened).dump());
}
