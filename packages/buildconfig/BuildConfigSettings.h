/*
 * Holds the values that asset files fill in and tells build tooling whether enough of them is
 * present. Describe ties each member to a name in the type's table, registration makes the type
 * known, and IsValid is then asked on the filled object. The OnSwitchConfig and ContributeToLedger
 * overrides are empty, so switching a configuration changes nothing in these objects. IsValid
 * rules that walk a list are defined in the source file; the others are inline.
 */
#pragma once
// The build-configuration settings assets: plain data for build tooling outside the game, each with its
// validity rule. Every field is in its type's table, so an asset file can set it. All are preloaded settings
// assets (one instance per type once preloaded) but StoreApplicationIdentifierSetting, a plain data asset.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/content/Resources.h"
#include "packages/assetloading/PreloadedSettingsAsset.h"
#include "packages/buildconfig/IBuildConfig.h"

namespace zorv {

// A list of packages with an ordering group that each asset can change. It is valid as soon as the
// list has one entry.
class AddPackageSetting : public PreloadedSettingsAsset<AddPackageSetting>,
                          public IEditorBuildConfig,
                          public IBuildConfigGroup,
                          public ILedgerContributor {
public:
    static constexpr const char* TypeName = "AddPackageSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.AddPackageSetting";
    // The starting value of the Group field below, not a fixed group: GetGroup returns the field.
    static constexpr int GROUP_ID = -300;

    // The numbers are written out so that reordering or inserting names does not change the
    // existing values.
    enum class DirectoryType { EnginePackage = 0, PackagesFolder = 1, AssetsFolder = 2 };
    // One list entry. It has its own Describe because the outer table lists only the vector, and
    // the entry's members need a table of their own.
    struct Package {
        DirectoryType Type = DirectoryType::EnginePackage;
        std::string Key;
        std::string URL;
        static void Describe(engine::TypeTable<Package>& t) {
            // Field can be chained, one call per member. The quoted name is separate from the C++
            // name, so renaming a member does not by itself change the name in the table.
            t.Field("Type", &Package::Type).Field("Key", &Package::Key).Field("URL", &Package::URL);
        }
    };

    int Group = GROUP_ID;
    std::vector<Package> Packages;

    static void Describe(engine::TypeTable<AddPackageSetting>& t) {
        t.Field("Group", &AddPackageSetting::Group).Field("Packages", &AddPackageSetting::Packages);
    }
    void OnSwitchConfig(bool) override {}
    // Only the count is checked. An entry with a blank Key or URL still passes, so code that reads
    // the entries must handle blanks.
    bool IsValid() const override { return !Packages.empty(); }
    int GetGroup() const override { return Group; }
    void ContributeToLedger() override {}
};

// Holds the build path as it was written. BuildPath keeps its placeholder and backslashes;
// ResolvedBuildPath works out a new string on each call and leaves the field alone.
class BuildPathSettings : public PreloadedSettingsAsset<BuildPathSettings>, public IEditorBuildConfig {
public:
    static constexpr const char* TypeName = "BuildPathSettings";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.BuildPathSettings";
    std::string BuildPath;

    static void Describe(engine::TypeTable<BuildPathSettings>& t) { t.Field("BuildPath", &BuildPathSettings::BuildPath); }
    void OnSwitchConfig(bool) override {}
    // A blank path is accepted too, so a true result does not mean that a path was given.
    bool IsValid() const override { return true; }
    // "{ProjectPath}" as the project folder, backslashes as '/', then one pass of "//" to "/".
    std::string ResolvedBuildPath() const;
};

// A text value with a fixed ordering group and a recompilation flag. The value is required, and it
// is kept as one string that this class does not split or check.
class DefineSetting : public PreloadedSettingsAsset<DefineSetting>,
                      public IEditorBuildConfig,
                      public ICompilationBuildConfig,
                      public IBuildConfigGroup,
                      public ILedgerContributor {
public:
    static constexpr const char* TypeName = "DefineSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.DefineSetting";
    // A constant, unlike the Group field of AddPackageSetting: it is not in the table, so an asset
    // file cannot change it. As a number, -100 sorts after that class's default of -300.
    static constexpr int Group = -100;
    std::string Value;
    // Plain stored state. Nothing in this class sets it; TriggeredRecompilation just reports it,
    // and being in the table it can also come from the asset file.
    bool triggeredRecompilation = false;

    static void Describe(engine::TypeTable<DefineSetting>& t) {
        t.Field("Value", &DefineSetting::Value).Field("triggeredRecompilation", &DefineSetting::triggeredRecompilation);
    }
    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return !Value.empty(); }
    bool TriggeredRecompilation() const override { return triggeredRecompilation; }
    int GetGroup() const override { return Group; }
    void ContributeToLedger() override {}
};

// A list of directories. It is valid only with at least one entry and no blank one: {"a", ""}
// fails because of its second entry.
class EnableDirectorySetting : public PreloadedSettingsAsset<EnableDirectorySetting>, public IEditorBuildConfig {
public:
    static constexpr const char* TypeName = "EnableDirectorySetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.EnableDirectorySetting";
    std::vector<std::string> Directories;

    static void Describe(engine::TypeTable<EnableDirectorySetting>& t) {
        t.Field("Directories", &EnableDirectorySetting::Directories);
    }
    void OnSwitchConfig(bool) override {}
    bool IsValid() const override;
};

class EnableFileSetting : public PreloadedSettingsAsset<EnableFileSetting>, public IEditorBuildConfig {
public:
    static constexpr const char* TypeName = "EnableFileSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.EnableFileSetting";
    static constexpr const char* DISABLED_TAG = ".DISABLED";

    // Pairs a file with the state wanted for it. Enabled starts as false, so an entry made without
    // setting it means disabled.
    struct FileEntry {
        std::string FileGuid;
        bool Enabled = false;
        static void Describe(engine::TypeTable<FileEntry>& t) {
            t.Field("FileGuid", &FileEntry::FileGuid).Field("Enabled", &FileEntry::Enabled);
        }
    };
    std::vector<FileEntry> Files;

    static void Describe(engine::TypeTable<EnableFileSetting>& t) { t.Field("Files", &EnableFileSetting::Files); }
    void OnSwitchConfig(bool) override {}
    // Needs at least one entry and a FileGuid in each. Enabled plays no part, so a list of
    // disabled files is valid, and the form of the FileGuid is not checked.
    bool IsValid() const override;
};

// A list of source and destination pairs, with two static helpers that use no instance data and
// can be called without a loaded asset.
class FileCopySetting : public PreloadedSettingsAsset<FileCopySetting>, public IEditorBuildConfig {
public:
    static constexpr const char* TypeName = "FileCopySetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.FileCopySetting";

    struct FileMapping {
        std::string SourcePath;
        std::string DestinationPath;
        static void Describe(engine::TypeTable<FileMapping>& t) {
            t.Field("SourcePath", &FileMapping::SourcePath).Field("DestinationPath", &FileMapping::DestinationPath);
        }
    };
    std::vector<FileMapping> Files;

    static void Describe(engine::TypeTable<FileCopySetting>& t) { t.Field("Files", &FileCopySetting::Files); }
    void OnSwitchConfig(bool) override {}
    // Needs at least one mapping and a SourcePath in each. A blank DestinationPath passes, so code
    // that copies must be ready for one.
    bool IsValid() const override;

    // 32 hex digits, either case, nothing else.
    static bool IsGuid(const std::string& value);
    // Files then subfolders, overwriting; a destination inside the source is the argument error, nothing written.
    static void CopyDirectory(const std::string& source, const std::string& destination);
};

// Two option numbers stored as plain integers, both starting at 0. No range is checked here, so
// code that turns them into enum values must do that itself.
class NativeCodeBuildSetting : public PreloadedSettingsAsset<NativeCodeBuildSetting>, public IBuildConfig {
public:
    static constexpr const char* TypeName = "NativeCodeBuildSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.NativeCodeBuildSetting";
    int CompilerConfigurationType = 0;
    int CodeGenerationType = 0;

    static void Describe(engine::TypeTable<NativeCodeBuildSetting>& t) {
        t.Field("CompilerConfigurationType", &NativeCodeBuildSetting::CompilerConfigurationType)
            .Field("CodeGenerationType", &NativeCodeBuildSetting::CodeGenerationType);
    }
    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return true; }
};

// An output location and the names for generated code. None of the three is required by IsValid,
// so a reader must expect an empty reference and blank names.
class PhysicsLayerGeneratorSettings : public PreloadedSettingsAsset<PhysicsLayerGeneratorSettings>, public IEditorBuildConfig {
public:
    static constexpr const char* TypeName = "PhysicsLayerGeneratorSettings";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.PhysicsLayerGeneratorSettings";
    engine::Ref<engine::Object> OutputDirectory;
    std::string GeneratedNamespace;
    std::string GeneratedClassName;

    static void Describe(engine::TypeTable<PhysicsLayerGeneratorSettings>& t) {
        t.Field("OutputDirectory", &PhysicsLayerGeneratorSettings::OutputDirectory)
            .Field("GeneratedNamespace", &PhysicsLayerGeneratorSettings::GeneratedNamespace)
            .Field("GeneratedClassName", &PhysicsLayerGeneratorSettings::GeneratedClassName);
    }
    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return true; }
};

// Two independent flags, both off by default. IsValid is true for all four combinations, since
// neither flag limits the other.
class ReleaseTypeSetting : public PreloadedSettingsAsset<ReleaseTypeSetting>, public IBuildConfig, public ISingletonBuildConfig {
public:
    static constexpr const char* TypeName = "ReleaseTypeSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.ReleaseTypeSetting";
    bool IsDevelopmentBuild = false;
    bool IsNativeCode = false;

    static void Describe(engine::TypeTable<ReleaseTypeSetting>& t) {
        t.Field("IsDevelopmentBuild", &ReleaseTypeSetting::IsDevelopmentBuild)
            .Field("IsNativeCode", &ReleaseTypeSetting::IsNativeCode);
    }
    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return true; }
};

// Derives from engine::Asset directly, so the one-instance rule of the preloaded settings does not
// apply, and code must hold the particular asset it means. A blank identifier makes it invalid.
class StoreApplicationIdentifierSetting : public engine::Asset, public IBuildConfig {
public:
    static constexpr const char* TypeName = "StoreApplicationIdentifierSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.StoreApplicationIdentifierSetting";
    std::string ApplicationIdentifier;

    static void Describe(engine::TypeTable<StoreApplicationIdentifierSetting>& t) {
        t.Field("ApplicationIdentifier", &StoreApplicationIdentifierSetting::ApplicationIdentifier);
    }
    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return !ApplicationIdentifier.empty(); }
};

// A single required text. Only emptiness is tested: a value made of blanks counts as filled in.
class StoreIdSetting : public PreloadedSettingsAsset<StoreIdSetting>, public IBuildConfig {
public:
    static constexpr const char* TypeName = "StoreIdSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.StoreIdSetting";
    std::string Value;

    static void Describe(engine::TypeTable<StoreIdSetting>& t) { t.Field("Value", &StoreIdSetting::Value); }
    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return !Value.empty(); }
};

// Version parts and version-code options. It does not list IBuildConfig among its bases and has no
// OnSwitchConfig, unlike the other settings here.
class StoreVersionSetting : public PreloadedSettingsAsset<StoreVersionSetting> {
public:
    static constexpr const char* TypeName = "StoreVersionSetting";
    static constexpr const char* FullTypeName = "Zorv.BuildConfig.StoreVersionSetting";
    // The parts are text, so leading zeros survive, and a blank or non-numeric part is possible
    // because IsValid accepts everything.
    std::string MainVersion;
    std::string SubVersion;
    std::string PatchVersion;
    // Off by default. PipelineNumber can hold text while this is false, so read the two together.
    bool OverridePipelineNumber = false;
    std::string PipelineNumber;
    bool UseLegacyVersionCode = true;
    // A 32-bit int ends at 2147483647, so this default leaves 1647483647 above it before a sum
    // would overflow.
    int AndroidVersionCodeBase = 500000000;

    static void Describe(engine::TypeTable<StoreVersionSetting>& t) {
        t.Field("MainVersion", &StoreVersionSetting::MainVersion)
            .Field("SubVersion", &StoreVersionSetting::SubVersion)
            .Field("PatchVersion", &StoreVersionSetting::PatchVersion)
            .Field("OverridePipelineNumber", &StoreVersionSetting::OverridePipelineNumber)
            .Field("PipelineNumber", &StoreVersionSetting::PipelineNumber)
            .Field("UseLegacyVersionCode", &StoreVersionSetting::UseLegacyVersionCode)
            .Field("AndroidVersionCodeBase", &StoreVersionSetting::AndroidVersionCodeBase);
    }
    bool IsValid() const { return true; }
};

// Registers every settings type above, so asset files can name them.
void RegisterBuildConfigSettings();

}  // namespace zorv
