/*
 * Derives the names of generated shader constants and compares entries by them, and translates
 * between assembly names, assembly groups and source folders. The registration at the end adds
 * both settings types to the type registry.
 */
#include "packages/codegenerator/GeneratorSettings.h"

#include "packages/codegenerator/CultureTextCompare.h"

namespace zorv {

std::string ShaderConstantGeneratorSettings::ShaderPropertyEntry::GeneratedVariableName() const {
    // An entry for "_Color" with an empty VariableName yields "_ColorId".
    return VariableName.empty() ? ShaderPropertyName + "Id" : VariableName;
}

int ShaderConstantGeneratorSettings::ShaderPropertyEntry::CompareTo(const ShaderPropertyEntry& other) const {
    return CultureTextCompare(GeneratedVariableName(), other.GeneratedVariableName());
}

std::string AssemblyGroupTypeHelper::ToPath(AssemblyGroupType type) {
    switch (type) {
        case AssemblyGroupType::ExternalEditor: return "Editor/";
        case AssemblyGroupType::LocalPlugins: return "Assets/Plugins/Scripts/";
        case AssemblyGroupType::LocalPluginsEditor: return "Assets/Plugins/Scripts/Editor/";
        case AssemblyGroupType::Local: return "Assets/Scripts/";
        case AssemblyGroupType::LocalEditor: return "Assets/Scripts/Editor";
        default: return "";
    }
}

AssemblyGroupType AssemblyGroupTypeHelper::ToAssemblyGroupType(const std::string& assemblyName) {
    // The match is case-sensitive and may fall anywhere in the name: "engine.core" is External,
    // "Engine.Core" is Local. The editor and plugin groups are never returned here.
    if (assemblyName.find("External") != std::string::npos || assemblyName.find(ENGINE_ASSEMBLY_PREFIX) != std::string::npos)
        return AssemblyGroupType::External;
    return AssemblyGroupType::Local;
}

void RegisterGeneratorSettings() {
    engine::TypeRegistry::Add<CachedAnimationGeneratorSettings>();
    engine::TypeRegistry::Add<ShaderConstantGeneratorSettings>();
}

}  // namespace zorv
