#pragma once
// Markers that let the editor tooling find what it generates code or inspector controls for. Plain structs
// (C++ attributes carry no data); the tooling keeps one beside what it marks. Nothing reads them at run time.
#include <optional>
#include <string>

#include "packages/core/StrippableAttribute.h"
#include "packages/core/TypeDescription.h"

namespace zorv {

// On classes, several per class.
struct CachedAnimHashAttribute : StrippableAttribute {
    std::string AnimName;
    std::string FieldName;
    explicit CachedAnimHashAttribute(std::string animName) : AnimName(std::move(animName)) {}
    CachedAnimHashAttribute(std::string animName, std::string fieldName)
        : AnimName(std::move(animName)), FieldName(std::move(fieldName)) {}
};

// On classes, several per class.
struct CachedLayerAttribute : StrippableAttribute {
    std::string LayerName;
    std::string FieldName;
    explicit CachedLayerAttribute(std::string layerName) : LayerName(std::move(layerName)) {}
    CachedLayerAttribute(std::string layerName, std::string fieldName)
        : LayerName(std::move(layerName)), FieldName(std::move(fieldName)) {}
};

// On classes, one per class.
struct CachedEnginePropertyAttribute : StrippableAttribute {
    const TypeDescription* ComponentType = nullptr;
    explicit CachedEnginePropertyAttribute(const TypeDescription* componentType) : ComponentType(componentType) {}
};

// On methods, editor only. The text is not kept.
struct ButtonAttribute : StrippableAttribute {
    explicit ButtonAttribute(std::optional<std::string> text = std::nullopt) { (void)text; }
};

// On fields and properties, one per member, editor only; not strippable.
struct ShowFieldAttribute {
    ShowFieldAttribute() = default;
};

// On methods, one per method, editor only.
struct CodeGeneratorAttribute : StrippableAttribute {
    CodeGeneratorAttribute() = default;
};

}  // namespace zorv
