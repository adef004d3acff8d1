/*
 * Turns JSON resource descriptions into materials, textures and render textures, and makes the
 * rendering types and resource kinds known to the engine. RegisterRendering hands the three reader
 * functions to Resources under their kind names. Each reader checks the keys, reads the values and
 * returns a new object that its caller owns. A LoadContext travels down with the data and is
 * narrowed with At at nested keys, so an error can name the place it came from.
 */
#include "engine/rendering/RenderModule.h"

#include <initializer_list>
#include <string>

#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/RenderSystem.h"
#include "engine/rendering/Rendering.h"
#include "engine/content/Resources.h"
#include "engine/core/Json.h"

namespace engine {
namespace {
// The fallback stands in just for an absent key; a key that is present but null still goes to the
// codec.
template <class T>
T Read(const Json& v, const char* key, T fallback, LoadContext& ctx) {
    if (!v.contains(key)) return fallback;
    LoadContext c = At(ctx, key);
    T out = fallback;
    FieldCodec<T>::read(v[key], out, c);
    return out;
}

// Picks the property kind from the JSON shape: a bare number is a Float, an array a Color, and
// anything else needs a one-member object naming its kind. So 3 declares a Float of 3, and an Int
// takes {"int": 3}.
void ReadProperty(Material& m, const std::string& name, const Json& v, LoadContext& ctx) {
    if (v.is_number()) {
        m.DeclareProperty(name, MaterialPropertyKind::Float);
        m.SetFloat(name, static_cast<float>(v.get<double>()));
        return;
    }
    if (v.is_array()) {
        Color c;
        FieldCodec<Color>::read(v, c, ctx);
        m.DeclareProperty(name, MaterialPropertyKind::Color);
        m.SetColor(name, c);
        return;
    }
    // The lines below take the first member without looking again, so they count on Fail not
    // returning. An object with two members is refused because it would name two kinds for one
    // property.
    if (!v.is_object() || v.size() != 1)
        ctx.Fail("expected a number, a colour or one of {\"float\"|\"int\"|\"color\"|\"vector\"|\"texture\": value}");
    const std::string kind = v.begin().key();
    const Json& value = v.begin().value();
    LoadContext c = At(ctx, kind);
    if (kind == "float") {
        float f = 0;
        FieldCodec<float>::read(value, f, c);
        m.DeclareProperty(name, MaterialPropertyKind::Float);
        m.SetFloat(name, f);
    } else if (kind == "int") {
        int i = 0;
        FieldCodec<int>::read(value, i, c);
        m.DeclareProperty(name, MaterialPropertyKind::Int);
        m.SetInt(name, i);
    } else if (kind == "color") {
        Color col;
        FieldCodec<Color>::read(value, col, c);
        m.DeclareProperty(name, MaterialPropertyKind::Color);
        m.SetColor(name, col);
    } else if (kind == "vector") {
        Vector4 vec;
        FieldCodec<Vector4>::read(value, vec, c);
        m.DeclareProperty(name, MaterialPropertyKind::Vector);
        m.SetVector(name, vec);
    } else if (kind == "texture") {
        // Declared before the value is looked at, so a null or a path that finds nothing still
        // leaves the material with a texture property of this name.
        m.DeclareProperty(name, MaterialPropertyKind::Texture);
        if (value.is_null()) return;
        if (!value.is_string()) c.Fail(std::string("expected a texture resource path or null, found ") + detail::JsonKindName(value));
        std::string path = value.get<std::string>();
        Texture* t = Resources::Load<Texture>(path);
        // A missing texture leaves the slot empty; the material itself still loads.
        if (!t) Runtime::current().ReportContentError(c.where() + ": texture resource '" + path + "' not found");
        m.SetTexture(name, t);
    } else {
        c.Fail("unknown property kind (expected float, int, color, vector or texture)");
    }
}

// Every key is optional: {} gives a material with an empty shader name, not transparent, at render
// queue -1.
std::unique_ptr<Object> ReadMaterial(const Json& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"shader", "transparent", "renderQueue", "properties", "keywords"});
    auto m = std::make_unique<Material>();
    m->setShader(Read<std::string>(v, "shader", "", ctx));
    m->setTransparent(Read<bool>(v, "transparent", false, ctx));
    m->setRenderQueue(Read<int>(v, "renderQueue", -1, ctx));
    if (v.contains("properties")) {
        LoadContext pc = At(ctx, "properties");
        const Json& props = v["properties"];
        // An explicit null is refused here; leaving the key out is the way to have no properties.
        if (!props.is_object()) pc.Fail(std::string("expected an object, found ") + detail::JsonKindName(props));
        for (auto it = props.begin(); it != props.end(); ++it) {
            LoadContext c = At(pc, it.key());
            ReadProperty(*m, it.key(), it.value(), c);
        }
    }
    for (auto& k : Read<std::vector<std::string>>(v, "keywords", {}, ctx)) m->EnableKeyword(k);
    return m;
}

// An absent side reads as 0 and then fails the check, which makes both keys required: {"width":
// 64} is rejected at "height".
void ReadSize(const Json& v, LoadContext& ctx, int& w, int& h) {
    w = Read<int>(v, "width", 0, ctx);
    h = Read<int>(v, "height", 0, ctx);
    if (w < 1) At(ctx, "width").Fail("expected a width of at least 1");
    if (h < 1) At(ctx, "height").Fail("expected a height of at least 1");
}

std::unique_ptr<Object> ReadTexture(const Json& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"width", "height"});
    int w = 0, h = 0;
    ReadSize(v, ctx, w, h);
    auto t = std::make_unique<Texture2D>();
    t->SetSize(w, h);
    return t;
}

std::unique_ptr<Object> ReadRenderTexture(const Json& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"width", "height", "depth"});
    int w = 0, h = 0;
    ReadSize(v, ctx, w, h);
    // Without the key the depth is 24; an explicit 0 passes the check below, while 8 is rejected.
    int depth = Read<int>(v, "depth", 24, ctx);
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) At(ctx, "depth").Fail("expected 0, 16, 24 or 32 depth bits");
    auto t = std::make_unique<RenderTexture>();
    t->SetSize(w, h);
    t->setDepth(depth);
    t->Create();  // a texture asset is ready when first used
    return t;
}
}  // namespace

// Types and kinds are added through static calls; only the last step uses the runtime passed in.
void RegisterRendering(Runtime& runtime) {
    TypeRegistry::Add<Camera>();
    TypeRegistry::Add<MeshRenderer>();
    TypeRegistry::Add<SkinnedMeshRenderer>();
    TypeRegistry::Add<SpriteRenderer>();
    TypeRegistry::Add<LineRenderer>();
    TypeRegistry::Add<MeshFilter>();
    TypeRegistry::Add<TextMesh>();
    TypeRegistry::Add<Light>();
    TypeRegistry::Add<SceneRenderSettings>();
    TypeRegistry::Add<Material>();
    TypeRegistry::Add<Texture2D>();
    TypeRegistry::Add<RenderTexture>();
    TypeRegistry::Add<Mesh>();
    TypeRegistry::Add<RenderPipelineAsset>();
    Resources::RegisterKind("material", ReadMaterial);
    Resources::RegisterKind("texture", ReadTexture);
    Resources::RegisterKind("rendertexture", ReadRenderTexture);
    // Made now so the render pass runs from the first frame and never joins the system list mid-frame.
    runtime.system<RenderSystem>();
}

}  // namespace engine
