// The code-generator support: the unused-code stripper on a temporary data folder (golden texts, the
// search and its exclusions, forced lines, the source filter, stable order of equal keys, no rewrite of an
// unchanged file), type metadata over type descriptions, and the generator settings, assembly groups and
// build targets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "packages/codegenerator/CodeGeneratorAttributes.h"
#include "packages/codegenerator/CultureTextCompare.h"
#include "packages/codegenerator/GeneratorSettings.h"
#include "packages/codegenerator/SourceFileAnalyzer.h"
#include "packages/codegenerator/TypeMetadata.h"
#include "packages/codegenerator/UnusedCodeStripper.h"

namespace fs = std::filesystem;
using namespace zorv;

namespace {

class Stripper : public testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        root = fs::temp_directory_path() / ("kavri-stripper-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root / "Scripts" / "Deep");
        saved = engine::Application::dataPath();
        engine::Application::setDataPath(root.string());
        SourceFileAnalyzer::ResetStatics();
        output = (root / "Scripts" / "Generated.cpp").generic_string();
    }
    void TearDown() override {
        engine::Application::setDataPath(saved);
        SourceFileAnalyzer::ResetStatics();
        fs::remove_all(root);
    }
    void Put(const std::string& name, const std::string& text) const { std::ofstream(root / name, std::ios::binary) << text; }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    UnusedCodeStripperContext Context(std::vector<UnusedCodeHelper> codes, std::string ns = "") const {
        UnusedCodeStripperContext c;
        c.NameSpace = std::move(ns);
        c.TypeName = "AnimatorConstants";
        c.AbsolutePath = output;
        c.Codes = std::move(codes);
        return c;
    }
    static UnusedCodeHelper Code(const std::string& name, bool forced = false) {
        return {"public const int " + name + " = 1;", name, name, forced};
    }

    fs::path root;
    std::string saved, output;
};

TEST_F(Stripper, NoEntriesWithEditorFieldsGuardTheWholeClass) {
    auto c = Context({});
    EXPECT_TRUE(UnusedCodeStripper::Generate(c));
    EXPECT_EQ(Read(output),
              "#if ENGINE_EDITOR\n"
              "#define NO_STRIP\n"
              "#endif\n"
              "\n"
              "#if NO_STRIP\n"
              "public partial class AnimatorConstants\n"
              "{\n"
              "\n"
              "\n"
              "}\n"
              "#endif");
}

TEST_F(Stripper, UsedAndUnusedLinesInANamespace) {
    Put("Scripts/Hero.cpp", "int a = AnimatorConstants::Run + AnimatorConstants::Attack;");
    Put("Scripts/Deep/Enemy.cpp", "Use(AnimatorConstants::Die);");
    Put("Scripts/Notes.txt", "Jump");  // not a source file
    auto c = Context({Code("Run"), Code("Jump"), Code("Die"), Code("Attack"), Code("Idle")}, "Game.Generated");
    EXPECT_TRUE(UnusedCodeStripper::Generate(c));
    EXPECT_EQ(Read(output),
              "#if ENGINE_EDITOR\n"
              "#define NO_STRIP\n"
              "#endif\n"
              "\n"
              "namespace Game.Generated\n"
              "{\n"
              "\n"
              "    public partial class AnimatorConstants\n"
              "    {\n"
              "\n"
              "        public const int Attack = 1;\n"
              "        public const int Die = 1;\n"
              "        public const int Run = 1;\n"
              "\n"
              "#if NO_STRIP\n"
              "        public const int Idle = 1;\n"
              "        public const int Jump = 1;\n"
              "#endif\n"
              "\n"
              "    }\n"
              "}\n");
    EXPECT_TRUE(c.Codes[0].IsUsed);
    EXPECT_FALSE(c.Codes[1].IsUsed);
}

TEST_F(Stripper, WithoutEditorFieldsOnlyUsedLinesAreWritten) {
    Put("Scripts/Hero.cpp", "Run");
    auto c = Context({Code("Run"), Code("Jump")});
    c.EmitEditorOnlyFields = false;
    EXPECT_TRUE(UnusedCodeStripper::Generate(c));
    EXPECT_EQ(Read(output),
              "public partial class AnimatorConstants\n"
              "{\n"
              "\n"
              "    public const int Run = 1;\n"
              "\n"
              "}\n");
}

TEST_F(Stripper, KeysOnlyInTheOutputAreUnreferencedAndForcedLinesAreUsed) {
    Put("Scripts/Generated.cpp", "Run Jump");  // the output file itself is never searched
    Put("Scripts/Hero.cpp", "nothing here");
    auto c = Context({Code("Run"), Code("Jump", true)});
    c.EmitEditorOnlyFields = false;
    UnusedCodeStripper::Generate(c);
    EXPECT_FALSE(c.Codes[0].IsUsed);
    EXPECT_TRUE(c.Codes[1].IsUsed);
    EXPECT_EQ(Read(output), "public partial class AnimatorConstants\n{\n\n    public const int Jump = 1;\n\n}\n");
}

TEST_F(Stripper, TheSourceFilterNarrowsTheSearch) {
    Put("Scripts/Hero.cpp", "#include \"AnimatorConstants.h\" Run");
    Put("Scripts/Enemy.cpp", "Jump");
    auto c = Context({Code("Run"), Code("Jump")});
    c.SourceFileFilter = "AnimatorConstants.h";
    UnusedCodeStripper::Generate(c);
    EXPECT_TRUE(c.Codes[0].IsUsed);
    EXPECT_FALSE(c.Codes[1].IsUsed) << "Enemy.cpp does not hold the filter";
}

TEST_F(Stripper, EqualSortKeysKeepTheirOrderAndCaseIsIgnoredFirst) {
    auto c = Context({{"b1", "x", "beta", true}, {"A", "x", "alpha", true}, {"b2", "x", "Beta", true}, {"b3", "x", "beta", true}});
    c.EmitEditorOnlyFields = false;
    UnusedCodeStripper::Generate(c);
    // "Beta" and "beta" tie without case; the ordinal tie-break puts "Beta" first; the two "beta" keep their order.
    EXPECT_EQ(Read(output), "public partial class AnimatorConstants\n{\n\n    A\n    b2\n    b1\n    b3\n\n}\n");
}

TEST_F(Stripper, ASecondRunLeavesTheFileUntouched) {
    Put("Scripts/Hero.cpp", "Run");
    auto c = Context({Code("Run"), Code("Jump")});
    EXPECT_TRUE(UnusedCodeStripper::Generate(c));
    const auto stamp = fs::last_write_time(output);
    auto again = Context({Code("Run"), Code("Jump")});
    EXPECT_FALSE(UnusedCodeStripper::Generate(again));
    EXPECT_EQ(fs::last_write_time(output), stamp);
    auto changed = Context({Code("Run")});
    EXPECT_TRUE(UnusedCodeStripper::Generate(changed));
}

TEST_F(Stripper, FilesAreListedOnceAndReadOnce) {
    Put("Scripts/Hero.cpp", "Run");
    const auto& files = SourceFileAnalyzer::SourceFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->FileContent(), "Run");
    Put("Scripts/Hero.cpp", "Walk");            // changed after its first read: the old text is kept
    Put("Scripts/Deep/Later.cpp", "Jump");      // made after the listing: not seen
    EXPECT_EQ(&SourceFileAnalyzer::SourceFiles(), &files);
    EXPECT_EQ(SourceFileAnalyzer::SourceFiles().size(), 1u);
    EXPECT_TRUE(SourceFileAnalyzer::IsStringUsedInFile(files, "Run", output));
    EXPECT_FALSE(SourceFileAnalyzer::IsStringUsedInFile(files, "Walk", output));
    EXPECT_FALSE(SourceFileAnalyzer::IsStringUsedInFile(files, "Run", "Hero.cpp")) << "excluded by path";
}

// ---------------------------------------------------------------- type metadata

TEST(TypeMetadata, CachedWrappersAndTheirAnswers) {
    const TypeDescription& listOfInt = TypeDescription::MakeGeneric(TypeDescription::ListDefinition(), {&TypeDescription::Int32()});
    const TypeDescription& arrayOfString = TypeDescription::MakeArray(TypeDescription::String());
    TypeMetadata& list = TypeMetadata::Get(listOfInt);
    EXPECT_EQ(&TypeMetadata::Get(listOfInt), &list) << "one wrapper per type";
    EXPECT_EQ(list.AsType(), &listOfInt);
    EXPECT_TRUE(list.IsList());
    EXPECT_TRUE(list.IsGenericType());
    EXPECT_FALSE(list.IsDictionary());
    EXPECT_EQ(&list.GetFirstGenericArgument(), &TypeMetadata::Get(TypeDescription::Int32()));
    EXPECT_THROW(list.GetSecondGenericArgument(), std::out_of_range);

    TypeMetadata& array = TypeMetadata::Get(arrayOfString);
    EXPECT_FALSE(array.IsList());
    EXPECT_TRUE(array.IsArray());
    EXPECT_EQ(&array.GetFirstGenericArgument(), &TypeMetadata::Get(TypeDescription::String()));
    EXPECT_TRUE(array.GetFirstGenericArgument().IsString());
    EXPECT_THROW(TypeMetadata::Get(TypeDescription::Int32()).GetFirstGenericArgument(), std::out_of_range);

    const TypeDescription& map = TypeDescription::MakeGeneric(TypeDescription::DictionaryDefinition(),
                                                              {&TypeDescription::String(), &TypeDescription::Int32()});
    TypeMetadata& dict = TypeMetadata::Get(map);
    EXPECT_TRUE(dict.IsDictionary());
    EXPECT_TRUE(dict.GetSecondGenericArgument().IsInt32());
    std::vector<const TypeDescription*> args;
    for (TypeMetadata* m : dict.GetGenericArguments()) args.push_back(m->AsType());
    EXPECT_EQ(args, (std::vector<const TypeDescription*>{&TypeDescription::String(), &TypeDescription::Int32()}));

    TypeMetadata& i = TypeMetadata::Get(TypeDescription::Int32());
    EXPECT_TRUE(i.IsInt32() && i.IsPrimitive() && i.IsValueType() && !i.IsClass());
    EXPECT_FALSE(i.IsString() || i.IsInt64() || i.IsBoolean());
    EXPECT_EQ(i.Name(), "Int32");
    EXPECT_EQ(i.Namespace(), "System");
    EXPECT_EQ(i.FullName(), "System.Int32");
    EXPECT_EQ(list.Name(), "List<Int32>");
    EXPECT_EQ(list.Namespace(), "System.Collections.Generic");

    const TypeDescription& buffered =
        TypeDescription::MakeGeneric(TypeMetadata::BufferedListDefinition(), {&TypeDescription::Int32()});
    EXPECT_TRUE(TypeMetadata::Get(buffered).IsBufferedList());
    EXPECT_FALSE(TypeMetadata::Get(buffered).IsList());
    EXPECT_TRUE(TypeMetadata::Get(TypeMetadata::VaryingVector3ListType()).IsVaryingVector3List());
    EXPECT_FALSE(TypeMetadata::Get(TypeMetadata::VaryingVector3ListType()).IsVaryingIntList());

    const size_t cached = TypeMetadata::Cache().size();
    TypeMetadata own(&TypeDescription::Object());
    TypeMetadata none;
    EXPECT_EQ(TypeMetadata::Cache().size(), cached) << "construction leaves the cache alone";
    EXPECT_EQ(none.AsType(), nullptr);
}

TEST(CodeGeneratorAttributes, StoreTheirArguments) {
    EXPECT_EQ(CachedAnimHashAttribute("Run").AnimName, "Run");
    EXPECT_EQ(CachedAnimHashAttribute("Run", "RunHash").FieldName, "RunHash");
    EXPECT_EQ(CachedLayerAttribute("Enemy", "EnemyLayer").LayerName, "Enemy");
    EXPECT_EQ(CachedEnginePropertyAttribute(&TypeDescription::Object()).ComponentType, &TypeDescription::Object());
    static_assert(std::is_base_of_v<StrippableAttribute, ButtonAttribute>);
    static_assert(std::is_base_of_v<StrippableAttribute, CodeGeneratorAttribute>);
    static_assert(!std::is_base_of_v<StrippableAttribute, ShowFieldAttribute>);
    static_assert(std::is_empty_v<ButtonAttribute>, "the button's text is not kept");
}

// ---------------------------------------------------------------- settings, groups, targets

TEST(GeneratorSettings, ShaderPropertyNamesAndOrder) {
    using Entry = ShaderConstantGeneratorSettings::ShaderPropertyEntry;
    EXPECT_EQ((Entry{"_Color", ""}).GeneratedVariableName(), "_ColorId");
    EXPECT_EQ((Entry{"_Color", "Tint"}).GeneratedVariableName(), "Tint");
    EXPECT_LT((Entry{"_Alpha", ""}).CompareTo(Entry{"_beta", ""}), 0);
    EXPECT_GT((Entry{"x", "b"}).CompareTo(Entry{"y", "A"}), 0);
    EXPECT_EQ((Entry{"x", "Same"}).CompareTo(Entry{"y", "Same"}), 0);
    EXPECT_EQ(CachedAnimationGeneratorEntry().ClassName, "AnimatorConstants");
    EXPECT_EQ(ShaderConstantGeneratorSettings::CachedAnimationGeneratorEntry().ClassName, "ShaderConstants");
    EXPECT_EQ(ShaderConstantGeneratorSettings::CachedAnimationGeneratorEntry().Tag, "Mobile");
    EXPECT_LT(CultureTextCompare("apple", "Banana"), 0) << "case set aside first";
    EXPECT_LT(CultureTextCompare("Apple", "apple"), 0) << "then ordinal";
}

TEST(GeneratorSettings, AssemblyGroupFoldersAndNames) {
    const std::pair<int, const char*> paths[] = {
        {0, ""},
        {1, ""},
        {2, "Editor/"},
        {3, "Assets/Plugins/Scripts/"},
        {4, "Assets/Plugins/Scripts/Editor/"},
        {5, "Assets/Scripts/"},
        {6, "Assets/Scripts/Editor"},  // no trailing slash
        {7, ""},
        {-1, ""},
    };
    for (auto [value, path] : paths)
        EXPECT_EQ(AssemblyGroupTypeHelper::ToPath(static_cast<AssemblyGroupType>(value)), path) << value;
    EXPECT_EQ(AssemblyGroupTypeHelper::ToAssemblyGroupType("Vendor.External.Ads"), AssemblyGroupType::External);
    EXPECT_EQ(AssemblyGroupTypeHelper::ToAssemblyGroupType(std::string(AssemblyGroupTypeHelper::ENGINE_ASSEMBLY_PREFIX) + ".UI"),
              AssemblyGroupType::External);
    EXPECT_EQ(AssemblyGroupTypeHelper::ToAssemblyGroupType("Game.Scripts"), AssemblyGroupType::Local);
    EXPECT_EQ(AssemblyGroupTypeHelper::ToAssemblyGroupType("external"), AssemblyGroupType::Local) << "ordinal";
}

TEST(GeneratorSettings, BuildTargets) {
    BuildTargetHelper::ResetStatics();
    EXPECT_EQ(BuildTargetHelper::CurrentBuildTarget(), "android");
    BuildTargetHelper::setCurrentBuildTarget(BuildTargetHelper::IPhoneTarget);
    EXPECT_EQ(BuildTargetHelper::CurrentBuildTarget(), "iphone");
    EXPECT_EQ(BuildTargetHelper::GetGlobalBuildTarget(), "global");
    BuildTargetHelper::ResetStatics();
    const char* names[] = {BuildTargetHelper::GlobalTarget, BuildTargetHelper::WebPlayerTarget, BuildTargetHelper::IPhoneTarget,
                           BuildTargetHelper::AndroidTarget, BuildTargetHelper::MetroTarget,    BuildTargetHelper::DummyTarget,
                           BuildTargetHelper::ConsoleTarget};
    EXPECT_EQ(std::vector<std::string>(std::begin(names), std::end(names)),
              (std::vector<std::string>{"global", "webplayer", "iphone", "android", "metro", "dummy", "console"}));
}

}  // namespace
