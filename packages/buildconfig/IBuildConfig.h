#pragma once
// The interfaces of the build-configuration settings, the markers their editor uses, and the base of a
// configuration's sub-platform. The build tooling that acts on them is not part of the game.
#include <string>
#include <typeindex>

namespace zorv {

// A setting that takes part when a configuration is switched on or off, and says whether its data is complete.
class IBuildConfig {
public:
    virtual ~IBuildConfig() = default;
    virtual void OnSwitchConfig(bool on) = 0;
    virtual bool IsValid() const = 0;
};

// Handled by the build tooling.
class IEditorBuildConfig : public virtual IBuildConfig {};

// One per configuration.
class ISingletonBuildConfig {
public:
    virtual ~ISingletonBuildConfig() = default;
};

class ICompilationBuildConfig {
public:
    virtual ~ICompilationBuildConfig() = default;
    virtual bool TriggeredRecompilation() const = 0;
};

// The ordering group. GetGroup, not Group: a setting may hold a field of that name.
class IBuildConfigGroup {
public:
    virtual ~IBuildConfigGroup() = default;
    virtual int GetGroup() const = 0;
};

class ILedgerContributor {
public:
    virtual ~ILedgerContributor() = default;
    virtual void ContributeToLedger() = 0;
};

// Field display markers without data.
struct PasswordFieldAttribute {};
struct IncludeBuildAttribute {};

// The build configuration a marked class requires.
struct RequireBuildConfigAttribute {
    std::type_index Type;
    explicit RequireBuildConfigAttribute(std::type_index type) : Type(type) {}
};

class BuildConfigSubPlatformType {
public:
    virtual ~BuildConfigSubPlatformType() = default;
    virtual std::string Key() = 0;
    virtual bool IsValid() { return true; }
};

}  // namespace zorv
