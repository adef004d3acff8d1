// Settings assets by type name, preloaded assets by address, and the sprite-atlas loader.
#include "TestSupport.h"
#include "packages/assetloading/AtlasLoader.h"
#include "packages/assetloading/PreloadedSettingsAsset.h"
#include "packages/core/SettingsAssetBase.h"

using namespace engine;
using namespace zorv;

namespace {
// The fixture asset carries level 4 (asserted below) while the member default is 1, so a read of 4
// proves that Describe mapped the stored field instead of leaving a default-built object.
class PresentSettings : public SettingsAssetBase<PresentSettings> {
public:
    static constexpr const char* TypeName = "PresentSettings";
    int level = 1;
    static void Describe(TypeTable<PresentSettings>& t) { t.Field("level", &PresentSettings::level); }
};
// This type has no Describe and is not registered in SetUp. Its default of 9 is what an instance
// made in memory must show.
class MissingSettings : public SettingsAssetBase<MissingSettings> {
public:
    static constexpr const char* TypeName = "MissingSettings";
    int level = 9;
};
class BuildInfo : public PreloadedSettingsAsset<BuildInfo> {
public:
    static constexpr const char* TypeName = "BuildInfo";
    static constexpr const char* FullTypeName = "Zorv.Test.BuildInfo";
    std::string version;
    static void Describe(TypeTable<BuildInfo>& t) { t.Field("version", &BuildInfo::version); }
};

struct Settings : testing::Test {
    void SetUp() override {
        // Instances are held in statics that outlive a test and its runtime, so they are cleared
        // before the new runtime boots. Otherwise HasInstance could already be true at the start
        // of a test.
        PresentSettings::ResetStaticInstance();
        MissingSettings::ResetStaticInstance();
        BuildInfo::ResetStatics();
        // The types are registered in the callback handed to MakeRuntime, ahead of Boot, so that
        // they are known by the time content is read.
        rt = test::MakeRuntime(test::FixtureContent(), [](Runtime&) {
            TypeRegistry::Add<PresentSettings>();
            TypeRegistry::Add<BuildInfo>();
        });
        rt->Boot(0);
    }
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(Settings, LoadedOnceByTypeName) {
    EXPECT_FALSE(PresentSettings::HasInstance());
    PresentSettings* a = PresentSettings::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->level, 4);
    EXPECT_TRUE(PresentSettings::HasInstance());
    // The second read must give the same pointer, not merely an equal asset, since callers share
    // one instance.
    EXPECT_EQ(PresentSettings::Instance(), a);
    EXPECT_TRUE(PresentSettings::EngineObjectExists());
}

TEST_F(Settings, MissingAssetIsAnEmptyInMemoryOne) {
    MissingSettings* m = MissingSettings::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level, 9);
    EXPECT_FALSE(MissingSettings::EngineObjectExists());
    // Falling back to an in-memory instance is a normal outcome here and must not count as a
    // content error.
    EXPECT_EQ(rt->contentErrors(), 0);
    MissingSettings::ResetStaticInstance();
    EXPECT_FALSE(MissingSettings::HasInstance());
}

TEST_F(Settings, PreloadedAssetBeforeLoadLogsAndYieldsNone) {
    // The capture has to exist before the read, because the read itself writes the one expected
    // line.
    LogCapture log;
    EXPECT_EQ(BuildInfo::Instance(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("Zorv.Test.BuildInfo"), std::string::npos);
}

TEST_F(Settings, PreloadedAssetLoadsAsyncOrBlocking) {
    BuildInfo probe;
    Task<void> t = probe.Preload();
    // Preload does not finish within the call. The instance appears only once frames have run, so
    // the task is checked both before and after RunFrames.
    EXPECT_FALSE(t.done());
    rt->RunFrames(2, test::kFrame);
    ASSERT_TRUE(t.done());
    ASSERT_TRUE(BuildInfo::IsInitialized());
    EXPECT_EQ(BuildInfo::Instance()->version, "1.2.3");

    int calls = 0;
    // The comparison adds 1 only for a non-null instance, so the counter checks both that the
    // callback ran and that it was given an asset.
    BuildInfo::Load([&](BuildInfo* b) { calls += b != nullptr; });
    EXPECT_EQ(calls, 1) << "already present: calls back at once";
    BuildInfo::ResetStatics();
    BuildInfo::Load([&](BuildInfo* b) { calls += b != nullptr; });
    EXPECT_EQ(calls, 2) << "blocking load";
}

TEST_F(Settings, AtlasRequestedByTagAddress) {
    AtlasLoader::Init();
    SpriteAtlas* got = nullptr;
    int calls = 0;
    ASSERT_TRUE(SpriteAtlasManager::RequestAtlas("UI", [&](SpriteAtlas* a) { got = a; ++calls; }));
    rt->RunFrames(2, test::kFrame);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->tag, "UI");
    EXPECT_TRUE(got->Has("button"));
    // The pointer still holds the UI atlas from the first request, so finding null afterwards
    // proves that the failed load called back and overwrote it.
    SpriteAtlasManager::RequestAtlas("Missing", [&](SpriteAtlas* a) { got = a; ++calls; });
    rt->RunFrames(2, test::kFrame);
    EXPECT_EQ(got, nullptr) << "a failed load calls back with none";
    EXPECT_EQ(calls, 2);
}
