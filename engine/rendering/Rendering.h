#pragma once
// Renderers and the other visual components: mesh, skinned mesh, sprite and line renderers, mesh filters,
// world-space text meshes and lights.
//
// Visibility: in every frame's render pass each active and enabled camera culls the renderers against its
// view volume (world bounds) and culling mask. A renderer is visible when at least one such camera saw it
// (the main camera is one of them). When that changes, OnBecameVisible / OnBecameInvisible runs on every
// behaviour of the renderer's object, enabled or not, the same way contacts reach disabled components;
// nothing is sent while the object is inactive. Tests can force the answer with overrideVisibility.
//
// Materials: sharedMaterial(s) hand out what is assigned, with no copy. material() / materials() make a
// per-renderer copy named "X (Instance)" on first access, assign it, and hand back that same copy after;
// assigning another shared material ends that, and the next access copies again.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/rendering/RenderAssets.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // Local box of the drawn geometry; bounds() is this box carried through the transform.
    Vector3 center{};
    Vector3 size{1, 1, 1};
    int sortingOrder = 0;

    static void Describe(TypeTable<Renderer>& t);

    virtual Bounds localBounds() const { return Bounds(center, size); }
    // World axis-aligned box around the local box under the object's position, rotation and scale.
    virtual Bounds bounds() const;

    // Visible to a camera at the last render pass (or as forced).
    bool isVisible() const { return visible_; }
    // nullopt gives the decision back to the cameras; takes effect at the next render pass.
    void overrideVisibility(std::optional<bool> visible) { forced_ = visible; }

    Material* sharedMaterial() const;
    void setSharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void setSharedMaterials(const std::vector<Material*>& list);
    Material* material();
    void setMaterial(Material* m) { setSharedMaterial(m); }
    std::vector<Material*> materials();
    void setMaterials(const std::vector<Material*>& list) { setSharedMaterials(list); }

    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    void Awake() override;
    void OnDestroy() override;

protected:
    Renderer() = default;

private:
    friend class RenderSystem;
    Material* instanceFor(size_t slot);
    std::vector<Ref<Material>> materials_;
    std::vector<Ref<Material>> instances_;  // copies this renderer made for itself
    MaterialPropertyBlock block_;
    bool visible_ = false;
    std::optional<bool> forced_;
};

class MeshFilter : public Component {
public:
    static constexpr const char* TypeName = "MeshFilter";
    Ref<Mesh> sharedMesh;
    Mesh* mesh() const { return sharedMesh.get(); }
    void setMesh(Mesh* m) { sharedMesh = m; }
    static void Describe(TypeTable<MeshFilter>& t) { t.Field("mesh", &MeshFilter::sharedMesh); }
};

class MeshRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "MeshRenderer";
    MeshRenderer() = default;
    static void Describe(TypeTable<MeshRenderer>& t) { t.Base<Renderer>(); }
    // The mesh filter's mesh when it has vertices, else the center/size box.
    Bounds localBounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "SkinnedMeshRenderer";
    SkinnedMeshRenderer() = default;
    Ref<Mesh> sharedMesh;
    bool updateWhenOffscreen = false;
    static void Describe(TypeTable<SkinnedMeshRenderer>& t) {
        t.Base<Renderer>().Field("mesh", &SkinnedMeshRenderer::sharedMesh).Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
    }
};

class SpriteRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "SpriteRenderer";
    SpriteRenderer() = default;
    Color color = Color::white();
    std::string sprite;  // sprite name
    bool flipX = false;
    bool flipY = false;
    static void Describe(TypeTable<SpriteRenderer>& t) {
        t.Base<Renderer>()
            .Field("color", &SpriteRenderer::color)
            .Field("sprite", &SpriteRenderer::sprite)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY);
    }
};

class LineRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "LineRenderer";
    LineRenderer() = default;
    bool useWorldSpace = true;
    std::vector<Vector3> positions;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    static void Describe(TypeTable<LineRenderer>& t);

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n);  // new points start at the origin; negative counts as 0
    // An index outside the line is an error and changes nothing / reads the origin.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    // Around the points (in world space, or carried through the transform), grown by half the widest width.
    Bounds bounds() const override;
};

// Own names: the UI text has enums of its own with other members.
enum class TextMeshAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
inline EnumNameList EnumNames(TextMeshAnchor) {
    static constexpr EnumName names[] = {
        {"UpperLeft", TextMeshAnchor::UpperLeft}, {"UpperCenter", TextMeshAnchor::UpperCenter},
        {"UpperRight", TextMeshAnchor::UpperRight}, {"MiddleLeft", TextMeshAnchor::MiddleLeft},
        {"MiddleCenter", TextMeshAnchor::MiddleCenter}, {"MiddleRight", TextMeshAnchor::MiddleRight},
        {"LowerLeft", TextMeshAnchor::LowerLeft}, {"LowerCenter", TextMeshAnchor::LowerCenter},
        {"LowerRight", TextMeshAnchor::LowerRight}};
    return names;
}
enum class TextMeshAlignment { Left, Center, Right };
inline EnumNameList EnumNames(TextMeshAlignment) {
    static constexpr EnumName names[] = {
        {"Left", TextMeshAlignment::Left}, {"Center", TextMeshAlignment::Center},
        {"Right", TextMeshAlignment::Right}};
    return names;
}

// Text drawn in the world; the mesh renderer beside it decides visibility.
class TextMesh : public Component {
public:
    static constexpr const char* TypeName = "TextMesh";
    std::string text;
    Color color = Color::white();
    int fontSize = 0;
    float characterSize = 1;
    TextMeshAnchor anchor = TextMeshAnchor::UpperLeft;
    TextMeshAlignment alignment = TextMeshAlignment::Left;
    static void Describe(TypeTable<TextMesh>& t) {
        t.Field("text", &TextMesh::text)
            .Field("color", &TextMesh::color)
            .Field("fontSize", &TextMesh::fontSize)
            .Field("characterSize", &TextMesh::characterSize)
            .Field("anchor", &TextMesh::anchor)
            .Field("alignment", &TextMesh::alignment);
    }
};

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
inline EnumNameList EnumNames(LightType) {
    static constexpr EnumName names[] = {
        {"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}};
    return names;
}
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
inline EnumNameList EnumNames(LightShadows) {
    static constexpr EnumName names[] = {
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
    return names;
}

class Light : public Behaviour {
public:
    static constexpr const char* TypeName = "Light";
    LightType type = LightType::Point;
    float range = 10;
    float intensity = 1;
    Color color = Color::white();
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    static void Describe(TypeTable<Light>& t) {
        t.Field("type", &Light::type)
            .Field("range", &Light::range)
            .Field("intensity", &Light::intensity)
            .Field("color", &Light::color)
            .Field("spotAngle", &Light::spotAngle)
            .Field("shadows", &Light::shadows);
    }
};

}  // namespace engine
