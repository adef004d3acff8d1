#pragma once
// The data side of the code generators: what constant classes the editor tooling writes for animator names
// and shader property names, the assembly groups with their source folders, and the build target's name.
// The generation runs only in the editor: both Generate operations are empty here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Reflection.h"

namespace zorv {

struct CachedAnimationGeneratorEntry {
    engine::Ref<engine::Object> OutputDirectory;
    std::string ClassName = "AnimatorConstants";
    std::string Tag;
    std::vector<std::string> AnimationEntries;

    static void Describe(engine::TypeTable<CachedAnimationGeneratorEntry>& t) {
        t.Field("OutputDirectory", &CachedAnimationGeneratorEntry::OutputDirectory)
            .Field("ClassName", &CachedAnimationGeneratorEntry::ClassName)
            .Field("Tag", &CachedAnimationGeneratorEntry::Tag)
            .Field("AnimationEntries", &CachedAnimationGeneratorEntry::AnimationEntries);
    }
};

class CachedAnimationGeneratorSettings : public engine::Asset {
public:
    static constexpr const char* TypeName = "CachedAnimationGeneratorSettings";
    static constexpr const char* FullTypeName = "Zorv.CodeGenerator.CachedAnimationGeneratorSettings";
    std::vector<CachedAnimationGeneratorEntry> Entries;

    static void Describe(engine::TypeTable<CachedAnimationGeneratorSettings>& t) {
        t.Field("Entries", &CachedAnimationGeneratorSettings::Entries);
    }
    void Generate() {}
};

class ShaderConstantGeneratorSettings : public engine::Asset {
public:
    static constexpr const char* TypeName = "ShaderConstantGeneratorSettings";
    static constexpr const char* FullTypeName = "Zorv.CodeGenerator.ShaderConstantGeneratorSettings";

    struct ShaderPropertyEntry {
        std::string ShaderPropertyName;
        std::string VariableName;  // may be empty

        // VariableName, or the property's name followed by "Id" when it is empty.
        std::string GeneratedVariableName() const;
        // The tooling's culture order of the generated names.
        int CompareTo(const ShaderPropertyEntry& other) const;

        static void Describe(engine::TypeTable<ShaderPropertyEntry>& t) {
            t.Field("ShaderPropertyName", &ShaderPropertyEntry::ShaderPropertyName)
                .Field("VariableName", &ShaderPropertyEntry::VariableName);
        }
    };

    // A record of its own, sharing the animation entry's name.
    struct CachedAnimationGeneratorEntry {
        engine::Ref<engine::Object> OutputDirectory;
        std::string ClassName = "ShaderConstants";
        std::string Tag = "Mobile";
        std::vector<ShaderPropertyEntry> ShaderPropertyEntries;

        static void Describe(engine::TypeTable<CachedAnimationGeneratorEntry>& t) {
            t.Field("OutputDirectory", &CachedAnimationGeneratorEntry::OutputDirectory)
                .Field("ClassName", &CachedAnimationGeneratorEntry::ClassName)
                .Field("Tag", &CachedAnimationGeneratorEntry::Tag)
                .Field("ShaderPropertyEntries", &CachedAnimationGeneratorEntry::ShaderPropertyEntries);
        }
    };

    std::vector<CachedAnimationGeneratorEntry> Entries;

    static void Describe(engine::TypeTable<ShaderConstantGeneratorSettings>& t) {
        t.Field("Entries", &ShaderConstantGeneratorSettings::Entries);
    }
    void Generate() {}
};

enum class AssemblyGroupType : int32_t {
    Unspecified = 0,
    External = 1,
    ExternalEditor = 2,
    LocalPlugins = 3,
    LocalPluginsEditor = 4,
    Local = 5,
    LocalEditor = 6,
};

class AssemblyGroupTypeHelper {
public:
    // The name our engine's own libraries start with.
    static constexpr const char* ENGINE_ASSEMBLY_PREFIX = "engine";

    // The group's source folder; empty for Unspecified, External and values outside 2 to 6.
    static std::string ToPath(AssemblyGroupType type);
    // External for a name holding "External" or the engine's prefix (ordinal), Local otherwise.
    static AssemblyGroupType ToAssemblyGroupType(const std::string& assemblyName);
};

class BuildTargetHelper {
public:
    static constexpr const char* GlobalTarget = "global";
    static constexpr const char* WebPlayerTarget = "webplayer";
    static constexpr const char* IPhoneTarget = "iphone";
    static constexpr const char* AndroidTarget = "android";
    static constexpr const char* MetroTarget = "metro";
    static constexpr const char* DummyTarget = "dummy";
    static constexpr const char* ConsoleTarget = "console";

    static const std::string& CurrentBuildTarget() { return s_CurrentBuildTarget; }
    static void setCurrentBuildTarget(std::string target) { s_CurrentBuildTarget = std::move(target); }
    static std::string GetGlobalBuildTarget() { return GlobalTarget; }

    // Tests: "android" again.
    static void ResetStatics() { s_CurrentBuildTarget = AndroidTarget; }

private:
    inline static std::string s_CurrentBuildTarget = AndroidTarget;
};

void RegisterGeneratorSettings();

}  // namespace zorv
