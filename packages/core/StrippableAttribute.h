#pragma once
// The library's markers for its build and editor tooling. C++ attributes carry no data, so each marker is a
// plain struct with its defaults; a tool (or, for start-up hooks, the generated start-up class) keeps one
// beside what it marks. Nothing reads them at run time but the start-up class's list.
#include <optional>
#include <string>

namespace zorv {

// The base of the markers the tooling may remove from a build.
struct StrippableAttribute {};

// Names a conditional-compilation symbol (placed on classes, structs and interfaces; editor only).
struct DefineAttribute : StrippableAttribute {
    std::string Define;
    explicit DefineAttribute(std::string define) : Define(std::move(define)) {}
};

// An editor preprocessing hook (editor only).
struct PreprocessAttribute : StrippableAttribute {
    static constexpr int NONE = 0;
    static constexpr int DEFAULT_GROUP = 1;
    int Order = 0;
    int Group = DEFAULT_GROUP;
    PreprocessAttribute() = default;
};

// An editor initialisation hook.
struct InitializeMethodAttribute : StrippableAttribute {
    bool EditorOnly = false;
    int Order = 0;
    InitializeMethodAttribute() = default;
};

// Marks a settings-asset class; not strippable.
struct SettingsAssetAttribute {
    std::optional<std::string> Name;  // none unless written
    bool BuildTargetDependent = false;
    SettingsAssetAttribute() = default;
};

// A field drawn as a sorting-layer picker in the editor.
struct SortingLayerAttribute {
    SortingLayerAttribute() = default;
};

namespace Compiler {
// Marks a class that exists only in editor builds.
struct EditorOnly : StrippableAttribute {
    EditorOnly() = default;
};
}  // namespace Compiler

}  // namespace zorv
