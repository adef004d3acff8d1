#pragma once
// The Android build settings of the build-configuration family: player options, library dependencies to
// switch on or off, and the signing key store. Data for build tooling outside the game.
//
// The key store's passwords and encryption key are secrets: they are not in the type's table, so no asset
// file sets them and no text form of the object (scene dumps, records) writes them; they are never logged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "packages/assetloading/PreloadedSettingsAsset.h"
#include "packages/buildconfig/IBuildConfig.h"

namespace zorv {

enum class ArchitectureType : uint32_t { ARMv7 = 1, ARM64 = 2, X86 = 4, X86_64 = 8, All = 0xFFFFFFFFu };

enum class MobileTextureSubtarget { Generic = 0, DXT = 1, PVRTC = 2, ETC = 3, ETC2 = 4, ASTC = 5 };

enum class AndroidSdkVersions {
    AndroidApiLevelAuto = 0,
    AndroidApiLevel23 = 23,
    AndroidApiLevel24 = 24,
    AndroidApiLevel25 = 25,
    AndroidApiLevel26 = 26,
    AndroidApiLevel27 = 27,
    AndroidApiLevel28 = 28,
    AndroidApiLevel29 = 29,
    AndroidApiLevel30 = 30,
    AndroidApiLevel31 = 31,
    AndroidApiLevel32 = 32,
    AndroidApiLevel33 = 33,
    AndroidApiLevel34 = 34,
};

// The build's compression; the first value is the default.
enum class AndroidBuildCompression { None = 0, Lz4 = 1, Lz4HC = 2 };

class AndroidBuildSetting : public PreloadedSettingsAsset<AndroidBuildSetting>,
                            public IEditorBuildConfig,
                            public ISingletonBuildConfig {
public:
    static constexpr const char* TypeName = "AndroidBuildSetting";
    static constexpr const char* FullTypeName = "Zorv.Android.AndroidBuildSetting";

    AndroidBuildCompression Compression = AndroidBuildCompression::None;
    std::vector<MobileTextureSubtarget> TextureTypes;
    bool ConnectProfiler = false;
    bool DeepProfile = false;
    bool CreateAAB = false;
    bool CreateSymbolsFile = false;
    bool PcGamesRuntime = false;
    bool ARMv7 = false;
    bool ARM64 = false;
    bool X86_64 = false;
    AndroidSdkVersions MinSdkVersion = AndroidSdkVersions::AndroidApiLevel23;
    AndroidSdkVersions TargetSdkVersion = AndroidSdkVersions::AndroidApiLevelAuto;

    static void Describe(engine::TypeTable<AndroidBuildSetting>& t) {
        t.Field("Compression", &AndroidBuildSetting::Compression)
            .Field("TextureTypes", &AndroidBuildSetting::TextureTypes)
            .Field("ConnectProfiler", &AndroidBuildSetting::ConnectProfiler)
            .Field("DeepProfile", &AndroidBuildSetting::DeepProfile)
            .Field("CreateAAB", &AndroidBuildSetting::CreateAAB)
            .Field("CreateSymbolsFile", &AndroidBuildSetting::CreateSymbolsFile)
            .Field("PcGamesRuntime", &AndroidBuildSetting::PcGamesRuntime)
            .Field("ARMv7", &AndroidBuildSetting::ARMv7)
            .Field("ARM64", &AndroidBuildSetting::ARM64)
            .Field("X86_64", &AndroidBuildSetting::X86_64)
            .Field("MinSdkVersion", &AndroidBuildSetting::MinSdkVersion)
            .Field("TargetSdkVersion", &AndroidBuildSetting::TargetSdkVersion);
    }

    bool EffectiveCreateAAB() const { return CreateAAB || PcGamesRuntime; }
    bool EffectiveARM64() const { return ARM64 || CreateAAB || PcGamesRuntime; }
    bool EffectiveARMv7() const { return ARMv7; }
    bool EffectiveX86_64() const { return X86_64 || PcGamesRuntime; }

    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return true; }
};

class AndroidDependencySetting : public PreloadedSettingsAsset<AndroidDependencySetting>, public IBuildConfig {
public:
    static constexpr const char* TypeName = "AndroidDependencySetting";
    static constexpr const char* FullTypeName = "Zorv.Android.AndroidDependencySetting";
    static constexpr const char* TAG_DISABLE = ".DISABLED";

    struct DependencyFile {
        std::string Name;
        std::string GUID;
        bool Enabled = false;
        void UpdateFileStateBasedOnEnable() {}
        static void Describe(engine::TypeTable<DependencyFile>& t) {
            t.Field("Name", &DependencyFile::Name).Field("GUID", &DependencyFile::GUID).Field("Enabled", &DependencyFile::Enabled);
        }
    };
    std::vector<DependencyFile> Dependencies;

    static void Describe(engine::TypeTable<AndroidDependencySetting>& t) {
        t.Field("Dependencies", &AndroidDependencySetting::Dependencies);
    }

    // Switching on visits every dependency with an action that does nothing in the game; off does nothing.
    void OnSwitchConfig(bool on) override;
    bool IsValid() const override { return true; }
};

class AndroidKeystoreSetting : public PreloadedSettingsAsset<AndroidKeystoreSetting>, public IEditorBuildConfig {
public:
    static constexpr const char* TypeName = "AndroidKeystoreSetting";
    static constexpr const char* FullTypeName = "Zorv.Android.AndroidKeystoreSetting";

    std::string KeyPath;
    std::string KeyAlias;
    std::string KeyStorePass;   // secret: not in the table
    std::string KeyAliasPass;   // secret: not in the table
    std::string EncryptionKey;  // secret: not in the table

    static void Describe(engine::TypeTable<AndroidKeystoreSetting>& t) {
        t.Field("KeyPath", &AndroidKeystoreSetting::KeyPath).Field("KeyAlias", &AndroidKeystoreSetting::KeyAlias);
    }

    void OnSwitchConfig(bool) override {}
    bool IsValid() const override { return !KeyPath.empty() && !KeyAlias.empty(); }
};

void RegisterAndroidBuildSettings();

}  // namespace zorv
