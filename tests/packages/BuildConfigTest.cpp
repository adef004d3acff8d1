// The library's markers and the start-up order they give, the build-configuration settings (validity rules,
// the resolved build path, ids, the folder copy that refuses its own subfolder), and the loader that
// preloads the labelled settings once for every caller, on content written for the test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "packages/android_package/AndroidBuildSettings.h"
#include "packages/android_package/AndroidInputProxy.h"
#include "packages/buildconfig/BuildConfigLoader.h"
#include "packages/buildconfig/BuildConfigSettings.h"
#include "packages/core/PathHelper.h"
#include "packages/core/RoutineHandler.h"
#include "packages/core/RuntimeInitializeMethodAttribute.h"
#include "packages/core/SortEdit.h"
#include "packages/core/StrippableAttribute.h"
#include "Scripts/Generated/RTInvoker.h"

namespace fs = std::filesystem;
using namespace zorv;

namespace {

TEST(LibraryAttributes, DefaultsAsWrittenWithoutArguments) {
    const RuntimeInitializeMethodAttribute hook;
    EXPECT_EQ(hook.LoadType, RuntimeInitializeLoadType::AfterSceneLoad);
    EXPECT_EQ(static_cast<int>(hook.LoadType), 0);
    EXPECT_EQ(hook.Order, 0);
    EXPECT_FALSE(hook.EditorOnly);
    EXPECT_EQ(RuntimeInitializeMethodAttribute(RuntimeInitializeLoadType::BeforeSceneLoad).LoadType,
              RuntimeInitializeLoadType::BeforeSceneLoad);
    // Checked at compile time, so a change to the base class stops the build instead of failing a
    // test run.
    static_assert(std::is_base_of_v<StrippableAttribute, RuntimeInitializeMethodAttribute>);

    const PreprocessAttribute pre;
    EXPECT_EQ(pre.Group, 1);
    EXPECT_EQ(pre.Group, PreprocessAttribute::DEFAULT_GROUP);
    EXPECT_EQ(pre.Order, 0);
    // NONE is a value of its own beside DEFAULT_GROUP, which is 1, so an attribute written without
    // arguments does belong to a group.
    EXPECT_EQ(PreprocessAttribute::NONE, 0);

    const InitializeMethodAttribute init;
    EXPECT_FALSE(init.EditorOnly);
    EXPECT_EQ(init.Order, 0);
    const SettingsAssetAttribute settings;
    // The name is optional, so a name that was not given can be told apart from an empty one.
    EXPECT_FALSE(settings.Name.has_value());
    EXPECT_FALSE(settings.BuildTargetDependent);
    EXPECT_EQ(DefineAttribute("NO_ADS").Define, "NO_ADS");
    static_assert(std::is_base_of_v<StrippableAttribute, DefineAttribute>);
    static_assert(std::is_base_of_v<StrippableAttribute, Compiler::EditorOnly>);
    static_assert(!std::is_base_of_v<StrippableAttribute, SettingsAssetAttribute>);
}

TEST(LibraryAttributes, SortEditReadsItsFlagFromContent) {
    auto rt = test::MakeRuntime();
    // The content has to supply the true, since a SortEdit built in code starts with false, as the
    // last check shows. The key uses the spelling of the member.
    engine::SceneObject* root = engine::content::BuildTemplate(
        *rt, engine::Json::parse(R"({"name": "Sorted", "components": [{"type": "SortEdit", "fields": {"Overriden": true}}]})"),
        "Resources/Sorted.json");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetComponent<SortEdit>()->Overriden);
    EXPECT_FALSE(SortEdit().Overriden);
}

TEST(LibraryAttributes, StartUpHooksRunInAscendingOrderAfterTheFirstScene) {
    // The table is expected in running order already. INT_MIN is the smallest int, so no other
    // hook can be placed ahead of the routine handler by its Order.
    const auto& marked = RTInvoker::MarkedMethods();
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].name, "RoutineHandler.Initialize");
    EXPECT_EQ(marked[0].attribute.Order, INT_MIN);
    EXPECT_EQ(marked[1].name, "AndroidInputProxy.InitializePlugin");
    EXPECT_EQ(marked[1].attribute.Order, 0);
    // Both hooks have the same load type, which leaves Order alone to rank them.
    for (const auto& m : marked) EXPECT_EQ(m.attribute.LoadType, RuntimeInitializeLoadType::AfterSceneLoad) << m.name;

    auto rt = test::MakeRuntime();
    // The checks above read the table; booting shows that the hooks really run in that order. Each
    // leaves an object behind, and the one created earlier has the lower serial.
    rt->Boot(0);
    RoutineHandler* routines = RoutineHandler::Instance();
    engine::SceneObject* checker = engine::FindObject(AndroidInputProxy::CheckerObjectName, true);
    ASSERT_NE(routines, nullptr);
    ASSERT_NE(checker, nullptr);
    EXPECT_LT(routines->sceneObject().creationSerial(), checker->creationSerial()) << "the routine service first";
}

// ---------------------------------------------------------------- settings

TEST(BuildConfigSettings, ValidityRules) {
    // Each case builds its own settings object inside the function, so no state passes from one
    // case to the next. The text names the case when the check fails.
    struct Case {
        const char* what;
        std::function<bool()> valid;
        bool expected;
    };
    // Settings that hold a list need at least one entry, and the rules for entries differ. A
    // package entry with default fields is enough, and one empty directory or file id spoils the
    // whole setting. A copy needs a source but not a destination. A file entry with its flag off
    // is still valid.
    const Case cases[] = {
        {"packages: none", [] { return AddPackageSetting().IsValid(); }, false},
        {"packages: one", [] { AddPackageSetting s; s.Packages.push_back({}); return s.IsValid(); }, true},
        {"build path", [] { return BuildPathSettings().IsValid(); }, true},
        {"define: empty", [] { return DefineSetting().IsValid(); }, false},
        {"define: set", [] { DefineSetting s; s.Value = "NO_ADS"; return s.IsValid(); }, true},
        {"directories: none", [] { return EnableDirectorySetting().IsValid(); }, false},
        {"directories: one empty", [] { EnableDirectorySetting s; s.Directories = {"Assets/A", ""}; return s.IsValid(); }, false},
        {"directories: all set", [] { EnableDirectorySetting s; s.Directories = {"Assets/A", "B"}; return s.IsValid(); }, true},
        {"files: none", [] { return EnableFileSetting().IsValid(); }, false},
        {"files: empty id", [] { EnableFileSetting s; s.Files = {{"", true}}; return s.IsValid(); }, false},
        {"files: ids set", [] { EnableFileSetting s; s.Files = {{"0123", false}}; return s.IsValid(); }, true},
        {"copies: none", [] { return FileCopySetting().IsValid(); }, false},
        {"copies: empty source", [] { FileCopySetting s; s.Files = {{"a", "b"}, {"", "c"}}; return s.IsValid(); }, false},
        {"copies: sources set", [] { FileCopySetting s; s.Files = {{"a", ""}}; return s.IsValid(); }, true},
        {"native code", [] { return NativeCodeBuildSetting().IsValid(); }, true},
        {"layer generator", [] { return PhysicsLayerGeneratorSettings().IsValid(); }, true},
        {"release type", [] { return ReleaseTypeSetting().IsValid(); }, true},
        {"application id: empty", [] { return StoreApplicationIdentifierSetting().IsValid(); }, false},
        {"application id: set",
         [] {
             StoreApplicationIdentifierSetting s;
             s.ApplicationIdentifier = "com.x";
             return s.IsValid();
         },
         true},
        {"store id: empty", [] { return StoreIdSetting().IsValid(); }, false},
        {"store id: set", [] { StoreIdSetting s; s.Value = "1"; return s.IsValid(); }, true},
        {"store version", [] { return StoreVersionSetting().IsValid(); }, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.valid(), c.expected) << c.what;
}

TEST(BuildConfigSettings, DefaultsGroupsAndEmptyOperations) {
    AddPackageSetting packages;
    EXPECT_EQ(packages.Group, -300);
    // GetGroup returns -300 here, the default of the Group field, which an asset file can
    // override.
    EXPECT_EQ(packages.GetGroup(), AddPackageSetting::GROUP_ID);
    DefineSetting define;
    EXPECT_EQ(define.GetGroup(), -100);
    EXPECT_FALSE(define.TriggeredRecompilation());
    define.triggeredRecompilation = true;
    EXPECT_TRUE(define.TriggeredRecompilation());
    StoreVersionSetting version;
    EXPECT_TRUE(version.UseLegacyVersionCode);
    EXPECT_EQ(version.AndroidVersionCodeBase, 500000000);
    EXPECT_STREQ(EnableFileSetting::DISABLED_TAG, ".DISABLED");
    packages.OnSwitchConfig(true);
    packages.ContributeToLedger();
    EXPECT_TRUE(packages.Packages.empty()) << "switching and the ledger change nothing";
    // Going through the base pointer makes the cast a run-time question about the object. The
    // package setting also offers the editor interface, while the native code setting is a build
    // config without it.
    IBuildConfig* asConfig = &packages;
    EXPECT_NE(dynamic_cast<IEditorBuildConfig*>(asConfig), nullptr);
    NativeCodeBuildSetting native;
    EXPECT_EQ(dynamic_cast<IEditorBuildConfig*>(static_cast<IBuildConfig*>(&native)), nullptr);
}

TEST(BuildConfigSettings, ResolvedBuildPathCollapsesDoubledSlashesOnce) {
    // The data path is shared by the whole process, so it is kept here and put back at the end for
    // the tests that follow.
    const std::string saved = engine::Application::dataPath();
    // An absolute data folder (a drive letter is no root here): the project folder is its parent with a slash.
    engine::Application::setDataPath("/Work/Game/Assets");
    // PathHelper keeps the project folder it worked out earlier, so it must be reset after the
    // data path changes, or ProjectDir would still give the old folder.
    PathHelper::ResetStatics();
    ASSERT_EQ(PathHelper::ProjectDir(), "/Work/Game/");
    struct Case {
        const char* path;
        const char* resolved;
    };
    // The placeholder already ends in a slash, so the first path becomes
    // /Work/Game//Builds/Android before the doubled slash is reduced. That step therefore has to
    // follow both the replacement and the change of backslashes. It is a single pass: three
    // slashes are read as one pair and a single one, which leaves two. Backslashes are escaped in
    // these literals, so six stand for three.
    const Case cases[] = {
        {"{ProjectPath}/Builds\\Android", "/Work/Game/Builds/Android"},
        {"{ProjectPath}Out", "/Work/Game/Out"},
        {"D:\\\\\\Drop", "D://Drop"},  // three in a row become two
        {"plain", "plain"},
        {"{ProjectPath}{ProjectPath}", "/Work/Game/Work/Game/"},
        {"C:\\Work\\Game\\\\Builds", "C:/Work/Game/Builds"},
    };
    for (const Case& c : cases) {
        BuildPathSettings s;
        s.BuildPath = c.path;
        EXPECT_EQ(s.ResolvedBuildPath(), c.resolved) << c.path;
    }
    engine::Application::setDataPath(saved);
    // Putting the path back is not enough, because the project folder derived from the test path
    // would stay in use.
    PathHelper::ResetStatics();
}

TEST(BuildConfigSettings, IsGuid) {
    // An id is 32 hexadecimal digits in either case. The other cases fail for one reason each:
    // dashes, a letter g, 31 digits, no text, and braces that bring the length to 32 but aren't
    // digits.
    const std::pair<const char*, bool> cases[] = {
        {"0123456789abcdef0123456789ABCDEF", true},
        {"01234567-89ab-cdef-0123-456789abcdef", false},  // 36 with dashes
        {"0123456789abcdef0123456789abcdeg", false},
        {"0123456789abcdef0123456789abcde", false},
        {"", false},
        {"{0123456789abcdef0123456789abcd}", false},
    };
    for (auto [text, guid] : cases) EXPECT_EQ(FileCopySetting::IsGuid(text), guid) << text;
}

// Gives each test its own folder under the temporary directory, with src/a.txt holding "A" and
// src/sub/b.txt holding "B", and removes it afterwards.
class CopyFolders : public testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one program.
        root = fs::temp_directory_path() / ("kavri-buildconfig-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an earlier run is cleared before
        // the tree is built.
        fs::remove_all(root);
        fs::create_directories(root / "src" / "sub");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test copies it.
        std::ofstream(root / "src" / "a.txt") << "A";
        std::ofstream(root / "src" / "sub" / "b.txt") << "B";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(CopyFolders, CopiesFilesAndSubfoldersOverwriting) {
    fs::create_directories(root / "dst");
    // The old text is longer than the new one. Overwriting without cutting the file first would
    // leave "Ald", which the comparison with "A" would catch.
    std::ofstream(root / "dst" / "a.txt") << "old";
    FileCopySetting::CopyDirectory((root / "src").string(), (root / "dst").string());
    std::ifstream a(root / "dst" / "a.txt"), b(root / "dst" / "sub" / "b.txt");
    std::string sa, sb;
    a >> sa;
    b >> sb;
    EXPECT_EQ(sa, "A");
    EXPECT_EQ(sb, "B");
    // Neither fresh nor deep exists yet, so the copy has to create more than one level.
    FileCopySetting::CopyDirectory((root / "src").string(), (root / "fresh" / "deep").string());
    EXPECT_TRUE(fs::exists(root / "fresh" / "deep" / "sub" / "b.txt")) << "a missing destination is made";
}

TEST_F(CopyFolders, IntoItsOwnSubfolderIsRefusedWithNothingWritten) {
    // A copy into its own source could meet the files it has just written and go on descending.
    // The refusal must come before the destination is created, which the next check confirms.
    EXPECT_THROW(FileCopySetting::CopyDirectory((root / "src").string(), (root / "src" / "sub" / "copy").string()),
                 std::invalid_argument);
    EXPECT_FALSE(fs::exists(root / "src" / "sub" / "copy"));
    // The source itself is refused as well as the folders below it.
    EXPECT_THROW(FileCopySetting::CopyDirectory((root / "src").string(), (root / "src").string()), std::invalid_argument);
    size_t count = 0;
    // The walk counts folders as well as files, so any extra entry left by either refused copy
    // would raise the total above three.
    for (auto it = fs::recursive_directory_iterator(root / "src"); it != fs::recursive_directory_iterator(); ++it) ++count;
    EXPECT_EQ(count, 3u) << "a.txt, sub and sub/b.txt only";
}

// ---------------------------------------------------------------- the loader

std::vector<std::string>& Calls() {
    // The loader creates the settings objects, so a test has no hand in their construction. They
    // write to this one list instead, which lives as long as the process and must be cleared
    // before each test.
    static std::vector<std::string> calls;
    return calls;
}

// A settings asset that records when it is constructed, preloaded and told that loading has
// finished. The order and number of entries show what the loader did.
class ProbeSetting : public PreloadedSettingsAsset<ProbeSetting> {
public:
    static constexpr const char* TypeName = "ProbeSetting";
    // The same text serves as the address of the asset file and as the type named inside it.
    static constexpr const char* FullTypeName = "Zorv.Test.ProbeSetting";
    std::string Value;
    // Makes Value settable from the asset file. Without it the entries below could not end in
    // "probe".
    static void Describe(engine::TypeTable<ProbeSetting>& t) { t.Field("Value", &ProbeSetting::Value); }
    ProbeSetting() { Calls().push_back("made"); }
    void Preload(engine::Object* inst) override {
        // The base version runs first, so the preloading that other settings get also happens
        // here. Value is part of the entry to show that the fields were filled before Preload was
        // called.
        PreloadedSettingsAsset<ProbeSetting>::Preload(inst);
        Calls().push_back("preload " + Value);
    }
    void OnLoadFinished() override { Calls().push_back("finished " + Value); }
};

// Writes a small content folder, with one JSON file per address and a list of labels, and runs the
// loader on it. Each test adds its files and labels, then calls Start.
class Loader : public testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        root = fs::temp_directory_path() / ("kavri-loader-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "Addressables");
        Put("Zorv.Test.ProbeSetting", R"({"asset": {"type": "Zorv.Test.ProbeSetting", "fields": {"Value": "probe"}}})");
        Put("Zorv.BuildConfig.StoreIdSetting",
            R"({"asset": {"type": "Zorv.BuildConfig.StoreIdSetting", "fields": {"Value": "store-7"}}})");
        Calls().clear();
        // The loader's state is static and outlives a test, so it is cleared before as well as
        // after each one.
        BuildConfigLoader::EditorInit();
    }
    void TearDown() override {
        // The runtime goes first, since it was started on the folder that is deleted at the end.
        rt.reset();
        BuildConfigLoader::EditorInit();
        fs::remove_all(root);
    }
    void Put(const std::string& address, const std::string& text) {
        std::ofstream(root / "Addressables" / (address + ".json")) << text;
    }
    // Maps each label to the addresses it covers. The tests put what should be loaded at start-up
    // under "preload".
    void Labels(const std::string& json) { std::ofstream(root / "Addressables" / "labels.json") << json; }
    void Start() {
        // The callback adds the probe type to the registry, so that the type name in its asset
        // file can be turned into an object.
        rt = test::MakeRuntime(root.string(), [](engine::Runtime&) { engine::TypeRegistry::Add<ProbeSetting>(); });
    }
    fs::path root;
    std::unique_ptr<engine::Runtime> rt;
};

TEST_F(Loader, TwoCallersShareOneLoad) {
    // DefineSetting sits under another label and has no file here. It must stay uninitialised,
    // which shows that the label picks the assets.
    Labels(R"({"preload": ["Zorv.Test.ProbeSetting", "Zorv.BuildConfig.StoreIdSetting"],
               "other": ["Zorv.BuildConfig.DefineSetting"]})");
    Start();
    // Both calls come before any frame has run. Neither task is finished, so the second caller
    // joins a load still in progress.
    engine::Task<void> first = BuildConfigLoader::InitializeAsync();
    engine::Task<void> second = BuildConfigLoader::InitializeAsync();
    EXPECT_FALSE(first.done());
    EXPECT_FALSE(second.done());
    rt->RunFrames(3, test::kFrame);
    ASSERT_TRUE(first.done());
    ASSERT_TRUE(second.done());
    EXPECT_FALSE(first.faulted());
    EXPECT_FALSE(second.faulted());
    // Two callers give a single "made" and a single preload. OnLoadFinished comes after Preload.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"made", "preload probe", "finished probe"})) << "loaded once, preloaded first";
    ASSERT_TRUE(StoreIdSetting::IsInitialized());
    EXPECT_EQ(StoreIdSetting::Instance()->Value, "store-7");
    EXPECT_FALSE(DefineSetting::IsInitialized()) << "not labelled for preloading";

    // No frame runs between this call and the check, so the task has to come back already
    // finished, and the log must not grow.
    engine::Task<void> later = BuildConfigLoader::InitializeAsync();
    EXPECT_TRUE(later.done()) << "the finished load serves later callers at once";
    EXPECT_EQ(Calls().size(), 3u);

    BuildConfigLoader::EditorInit();
    engine::Task<void> afresh = BuildConfigLoader::InitializeAsync();
    EXPECT_FALSE(afresh.done()) << "EditorInit starts afresh";
    rt->RunFrames(3, test::kFrame);
    EXPECT_TRUE(afresh.done());
    // The second round has no "made" entry: the object from the first load is used again, while
    // Preload and OnLoadFinished run once more on it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"made", "preload probe", "finished probe", "preload probe", "finished probe"}));
}

TEST_F(Loader, AssetFilesSetTheSettingsFieldsAndRecords) {
    // The file replaces the default group of -300 with -5. Type is stored as the number 1 and must
    // arrive as the matching enumerator, inside a record that is itself an element of a list.
    Put("Zorv.BuildConfig.AddPackageSetting", R"({"asset": {"type": "Zorv.BuildConfig.AddPackageSetting", "fields": {
        "Group": -5, "Packages": [{"Type": 1, "Key": "com.vendor.ads", "URL": "file:../Vendor/Ads"}]}}})");
    Put("Zorv.BuildConfig.EnableFileSetting", R"({"asset": {"type": "Zorv.BuildConfig.EnableFileSetting", "fields": {
        "Files": [{"FileGuid": "0123456789abcdef0123456789abcdef", "Enabled": true}]}}})");
    Put("Zorv.BuildConfig.StoreApplicationIdentifierSetting",
        R"({"asset": {"type": "Zorv.BuildConfig.StoreApplicationIdentifierSetting",
                      "fields": {"ApplicationIdentifier": "com.kavri.game"}}})");
    // The application identifier asset has a file but no label, so the preload leaves it to the
    // direct load further down.
    Labels(R"({"preload": ["Zorv.BuildConfig.AddPackageSetting", "Zorv.BuildConfig.EnableFileSetting"]})");
    Start();
    engine::Task<void> load = BuildConfigLoader::InitializeAsync();
    rt->RunFrames(3, test::kFrame);
    ASSERT_TRUE(load.done());
    EXPECT_FALSE(load.faulted());
    AddPackageSetting* packages = AddPackageSetting::Instance();
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->Group, -5);
    // Stops the test here if the list is empty, since the next lines read its first element.
    ASSERT_EQ(packages->Packages.size(), 1u);
    EXPECT_EQ(packages->Packages[0].Type, AddPackageSetting::DirectoryType::PackagesFolder);
    EXPECT_EQ(packages->Packages[0].URL, "file:../Vendor/Ads");
    EXPECT_TRUE(packages->IsValid());
    EXPECT_TRUE(EnableFileSetting::Instance()->Files[0].Enabled);
    // Waits for the asset on the spot, with no frames run by the test. The load returns a general
    // object, so the cast also checks that the file produced the right type.
    auto* id = dynamic_cast<StoreApplicationIdentifierSetting*>(
        engine::AssetLoader::LoadAsync("Zorv.BuildConfig.StoreApplicationIdentifierSetting").WaitForCompletion());
    ASSERT_NE(id, nullptr) << "a plain data asset, loaded by address";
    EXPECT_EQ(id->ApplicationIdentifier, "com.kavri.game");
}

TEST_F(Loader, AFailingLoadFailsEveryCaller) {
    // The first address has a valid file from the fixture and the second has none, so one missing
    // asset is enough to fail the set.
    Labels(R"({"preload": ["Zorv.Test.ProbeSetting", "Zorv.BuildConfig.NoSuchSetting"]})");
    Start();
    engine::Task<void> first = BuildConfigLoader::InitializeAsync();
    engine::Task<void> second = BuildConfigLoader::InitializeAsync();
    rt->RunFrames(3, test::kFrame);
    ASSERT_TRUE(first.done());
    ASSERT_TRUE(second.done());
    EXPECT_TRUE(first.faulted());
    EXPECT_TRUE(second.faulted());
    // Asking for the result throws the failure of the shared load, even for the caller that did
    // not start it.
    EXPECT_THROW(second.result(), std::runtime_error);
    // Preloading has to wait until the whole set has loaded. The check looks for the preload entry
    // alone, because the probe may have been constructed before the other asset failed.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "preload probe"), 0) << "nothing is preloaded from a failed set";
}

// ---------------------------------------------------------------- Android

TEST(AndroidBuildSettings, EffectiveFlagsWithOnlyThePcRuntime) {
    AndroidBuildSetting s;
    EXPECT_EQ(s.Compression, AndroidBuildCompression::None);
    EXPECT_EQ(s.MinSdkVersion, AndroidSdkVersions::AndroidApiLevel23);
    EXPECT_EQ(s.TargetSdkVersion, AndroidSdkVersions::AndroidApiLevelAuto);
    EXPECT_FALSE(s.EffectiveCreateAAB() || s.EffectiveARM64() || s.EffectiveARMv7() || s.EffectiveX86_64());
    // This one flag turns on the bundle and both 64-bit architectures without their own fields
    // being set. 32-bit ARM stays off.
    s.PcGamesRuntime = true;
    EXPECT_TRUE(s.EffectiveCreateAAB());
    EXPECT_TRUE(s.EffectiveARM64());
    EXPECT_TRUE(s.EffectiveX86_64());
    EXPECT_FALSE(s.EffectiveARMv7());
    // A separate object shows the bundle rule by itself: it brings in 64-bit ARM but not x86_64,
    // which above came from the PC runtime.
    AndroidBuildSetting bundle;
    bundle.CreateAAB = true;
    EXPECT_TRUE(bundle.EffectiveARM64()) << "a bundle needs 64-bit ARM";
    EXPECT_FALSE(bundle.EffectiveX86_64());
    EXPECT_TRUE(s.IsValid());

    // All has every one of the 32 bits set. The cast is unsigned because the same bits in a signed
    // int would read as -1.
    EXPECT_EQ(static_cast<uint32_t>(ArchitectureType::All), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<int>(AndroidSdkVersions::AndroidApiLevel34), 34);
    EXPECT_EQ(static_cast<int>(MobileTextureSubtarget::ASTC), 5);
}

TEST(AndroidBuildSettings, KeyStoreNeedsPathAndAliasAndKeepsItsSecretsOutOfText) {
    AndroidKeystoreSetting k;
    EXPECT_FALSE(k.IsValid());
    k.KeyPath = "signing/app.keystore";
    EXPECT_FALSE(k.IsValid()) << "a path and no alias";
    k.KeyAlias = "release";
    EXPECT_TRUE(k.IsValid());

    // The type's field table is what content is read through. The three secret fields exist in the
    // class but must stay out of the table, so adding them to it would fail this test.
    const engine::TypeInfo& t = engine::TypeOf<AndroidKeystoreSetting>();
    for (const char* secret : {"KeyStorePass", "KeyAliasPass", "EncryptionKey"})
        EXPECT_EQ(t.FindField(secret), nullptr) << secret << " must not be readable or writable as text";
    // KeyPath is found in the same table, so the null results above don't come from an empty one.
    EXPECT_NE(t.FindField("KeyPath"), nullptr);

    AndroidDependencySetting d;
    d.Dependencies = {{"ads", "0123", true}};
    // Switches on and then off again, so a change made in either direction and not undone would
    // show in the flag.
    d.OnSwitchConfig(true);
    d.OnSwitchConfig(false);
    EXPECT_TRUE(d.Dependencies[0].Enabled) << "switching changes no dependency";
    EXPECT_TRUE(d.IsValid());
    // The text equals EnableFileSetting::DISABLED_TAG but is a constant of its own, so a change to
    // one has to be made in both.
    EXPECT_STREQ(AndroidDependencySetting::TAG_DISABLE, ".DISABLED");
}

}  // namespace
