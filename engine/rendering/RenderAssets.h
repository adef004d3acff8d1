#pragma once
// Textures, meshes, shader property ids, materials and property blocks. No pixels are drawn: each keeps
// the state the game sets and reads back.
//
// Content kinds (content/Resources/<path>.json):
//   {"material": {"shader": "Kavri/Dissolve", "transparent": false, "renderQueue": 2450,
//                 "properties": {"_alpha_cutout": 0, "_Color": [1, 1, 1, 1],
//                                "_WaterUVStart": {"vector": [0, 0, 0, 0]}, "_seed": {"int": 3},
//                                "_MainTex": {"texture": "Textures/Stone"}},
//                 "keywords": ["_EMISSION"]}}
//     The listed properties are the ones the shader has: HasProperty answers for them only and setting
//     any other is ignored. A bare number is a float, an array of 3 or 4 numbers a colour.
//     "transparent" picks the shader's queue (3000, else 2000); "renderQueue" overrides it.
//   {"texture": {"width": 64, "height": 64}}
//   {"rendertexture": {"width": 256, "height": 256, "depth": 16}}
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/content/Resources.h"

namespace engine {

class Texture : public Asset {
public:
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    int width_ = 0;
    int height_ = 0;
};

class RenderTexture;

// RGB24 keeps no alpha: its pixels always read opaque.
enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

class Texture2D : public Texture {
public:
    static constexpr const char* TypeName = "Texture2D";
    Texture2D() = default;
    // A texture the run owns; sizes below 1 become 1.
    static Texture2D* Create(int width, int height, std::string name = {});
    static Texture2D* Create(int width, int height, TextureFormat format, std::string name = {});
    TextureFormat format() const { return format_; }
    // Copies the source's pixels in the rectangle at (x0, y0) of width by height (pixels from its bottom-left)
    // to (destX, destY) of this texture; what falls outside either is skipped. A source not created is an error and copies nothing.
    void ReadPixels(const RenderTexture& source, int x0, int y0, int width, int height, int destX, int destY);
    void SetPixel(int x, int y, const Color& c);  // outside the texture: ignored
    Color GetPixel(int x, int y) const;           // outside the texture: clamped to the edge
    // Row by row from the bottom-left; a list of the wrong length is an error and changes nothing.
    void SetPixels(const std::vector<Color>& pixels);
    const std::vector<Color>& GetPixels() const { return pixels_; }
    // Uploads the pixels; counted so tests can see it happened.
    void Apply() { ++applyCount_; }
    int applyCount() const { return applyCount_; }
    void SetSize(int width, int height);

private:
    Color stored(const Color& c) const { return format_ == TextureFormat::RGB24 ? Color(c.r, c.g, c.b, 1) : c; }
    std::vector<Color> pixels_;
    int applyCount_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
};

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RGB565 = 4, Default = 7 };

class RenderTexture : public Texture {
public:
    static constexpr const char* TypeName = "RenderTexture";
    RenderTexture() = default;
    // A texture the run owns, not yet created (IsCreated false until Create).
    static RenderTexture* New(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                              std::string name = {});
    int depth() const { return depth_; }
    void setDepth(int bits) { depth_ = bits; }
    RenderTextureFormat format() const { return format_; }
    // True; sizes below 1 become 1. The pixels start transparent black; a headless render leaves them as
    // they are, so they hold what the last clear wrote.
    bool Create();
    void Release() {
        created_ = false;
        pixels_.clear();
    }
    bool IsCreated() const { return created_; }
    // Fills every pixel; a texture not created is an error and stays empty.
    void Clear(const Color& c);
    // Row by row from the bottom-left; empty until created.
    const std::vector<Color>& pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;  // outside or not created: transparent black
    // Only a released texture can change size; on a created one it is an error and nothing changes.
    void setWidth(int w);
    void setHeight(int h);
    void SetSize(int w, int h);

private:
    int depth_ = 24;
    RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
    bool created_ = false;
    std::vector<Color> pixels_;
};

// Vertex data for code-built meshes; bounds follow the vertices.
class Mesh : public Asset {
public:
    static constexpr const char* TypeName = "Mesh";
    Mesh() = default;
    static Mesh* Create(std::string name = {});
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    void Clear();
    // An index outside the vertices is an error; the triangles are left as they were.
    bool SetTriangles(const std::vector<int>& indices);
    Bounds bounds() const;
};

// Ids for shader property names: the same name gives the same id for the whole process.
class Shader {
public:
    static int PropertyToID(std::string_view name);
    static std::string IdToName(int id);  // "" for an id never handed out
};

enum class MaterialPropertyKind { Float, Int, Color, Vector, Texture };

struct MaterialProperty {
    int id = 0;
    MaterialPropertyKind kind = MaterialPropertyKind::Float;
    float f = 0;
    Vector4 v;
    Ref<Texture> texture;
};

// Per-renderer overrides that need no material copy.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value);
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c);
    void SetVector(std::string_view name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const Vector4& v);
    void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
    void SetTexture(int id, Texture* t);
    // Missing values read 0 (black, none).
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    Texture* GetTexture(int id) const;
    bool Has(int id) const { return find(id) != nullptr; }
    bool isEmpty() const { return values_.empty(); }
    void Clear() { values_.clear(); }
    const std::vector<MaterialProperty>& values() const { return values_; }

private:
    const MaterialProperty* find(int id) const;
    MaterialProperty& slot(int id, MaterialPropertyKind kind);
    std::vector<MaterialProperty> values_;
};

class Material : public Asset {
public:
    static constexpr const char* TypeName = "Material";
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material() = default;
    // A copy the run owns: same shader, values, keywords and queue, same name unless one is given.
    static Material* Create(const Material& source, std::string name = {});
    // A material the run owns whose shader has exactly these properties (all zero).
    static Material* Create(std::string shader, const std::vector<std::string>& properties, bool transparent = false);

    const std::string& shader() const { return shader_; }
    void setShader(std::string s) { shader_ = std::move(s); }
    bool transparent() const { return transparent_; }
    void setTransparent(bool t) { transparent_ = t; }

    // The shader's property list; loaders and tests declare them, values start at zero.
    void DeclareProperty(std::string_view name, MaterialPropertyKind kind = MaterialPropertyKind::Float);
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return find(id) != nullptr; }

    // Setting a property the shader lacks does nothing; reading one gives 0 (black, none).
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value);
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c);
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetVector(std::string_view name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const Vector4& v);
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
    void SetTexture(int id, Texture* t);
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    Texture* GetTexture(int id) const;
    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    // A set queue, else the shader's (opaque 2000, transparent 3000). -1 goes back to the shader's.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (transparent_ ? kTransparentQueue : kOpaqueQueue); }
    void setRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; }

    // Values of the properties both shaders have; the rest stay.
    void CopyPropertiesFromMaterial(const Material& other);
    const std::vector<MaterialProperty>& properties() const { return props_; }

    // A copy a renderer made for itself on first access to its material.
    bool isInstance() const { return isInstance_; }

private:
    friend class Renderer;
    const MaterialProperty* find(int id) const;
    MaterialProperty* findMutable(int id);
    void CopyFrom(const Material& src);
    std::string shader_;
    bool transparent_ = false;
    int renderQueue_ = -1;
    std::vector<MaterialProperty> props_;
    std::vector<std::string> keywords_;
    bool isInstance_ = false;
};

}  // namespace engine
