/*
 * Keeps the state of textures, render textures, meshes and materials in plain memory, so that what
 * is set can be read back without a graphics device. The factories build an object, fill it in and
 * hand it to the current render system, which owns it from then on; callers get a plain pointer.
 * Materials and property blocks both store their values in short lists keyed by the ids that
 * Shader::PropertyToID hands out from one process-wide table. They differ on unknown ids: a block
 * adds an entry, while a material ignores the write.
 */
#include "engine/rendering/RenderAssets.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/rendering/RenderSystem.h"

namespace engine {
namespace {
template <class T>
T* OwnByRun(std::unique_ptr<T> obj) {
    // Ownership passes to the render system here, so callers must not delete the pointer they get
    // back. Without a current one, release() gives up ownership and nothing frees the object.
    if (RenderSystem* rs = CurrentRenderSystem()) return rs->Own(std::move(obj));
    Log::Error("A texture, mesh or material was made outside any runtime; it is kept until the process ends");
    return obj.release();
}

// An id is the index of its name in names, and byName is the reverse lookup. Entries are not
// removed, which keeps an id valid once it has been given out.
struct PropertyIds {
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names{""};  // id 0 is never handed out
};
// The table is built on the first call, so ids can be asked for even while other static objects
// are being initialized.
PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}
}  // namespace

// ---------------- textures ----------------
Texture2D* Texture2D::Create(int width, int height, std::string name) {
    auto t = std::make_unique<Texture2D>();
    t->setName(std::move(name));
    t->SetSize(width, height);
    return OwnByRun(std::move(t));
}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format, std::string name) {
    Texture2D* t = Create(width, height, std::move(name));
    // The pixels were already filled by SetSize, before the format is known and without going
    // through stored(). That fits RGB24 because white is opaque.
    t->format_ = format;
    return t;
}

void Texture2D::ReadPixels(const RenderTexture& source, int x0, int y0, int width, int height, int destX, int destY) {
    if (!source.IsCreated()) {
        Log::Error("Texture '" + name() + "': ReadPixels from render texture '" + source.name() +
                   "', which is not created");
        return;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sx = x0 + x, sy = y0 + y, dx = destX + x, dy = destY + y;
            // Clipping is done per pixel and does not shift the copy. With x0 = -2, width = 4 and
            // destX = 0, columns 0 and 1 of this texture keep their old pixels and column 2
            // receives source column 0. Without this test GetPixel would return transparent black
            // there and overwrite them.
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) continue;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            pixels_[static_cast<size_t>(dy) * static_cast<size_t>(width_) + static_cast<size_t>(dx)] =
                stored(source.GetPixel(sx, sy));
        }
}

// Resizing discards the old image: every pixel becomes white, even when the size is unchanged. The
// buffer length is width_ * height_ from here on, which the index sums in this class rely on.
void Texture2D::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::white());
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = stored(c);
}

Color Texture2D::GetPixel(int x, int y) const {
    // Pixels are empty until the first SetSize; width_ is then 0 and the clamp below would get the
    // upper bound -1.
    if (pixels_.empty()) return Color::clear();
    x = math::Clamp(x, 0, width_ - 1);
    y = math::Clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture '" + name() + "': SetPixels got " + std::to_string(pixels.size()) + " pixels, expected " +
                   std::to_string(pixels_.size()));
        return;
    }
    pixels_ = pixels;
    // The list is copied as it is and then passed through stored(), which sets alpha to 1 for
    // RGB24.
    for (Color& c : pixels_) c = stored(c);
}

// Only records the settings: the size is kept even when below 1, and no pixels exist until
// Create() corrects it and allocates them.
RenderTexture* RenderTexture::New(int width, int height, int depthBits, RenderTextureFormat format, std::string name) {
    auto t = std::make_unique<RenderTexture>();
    t->setName(std::move(name));
    t->width_ = width;
    t->height_ = height;
    t->depth_ = depthBits;
    t->format_ = format;
    return OwnByRun(std::move(t));
}

bool RenderTexture::Create() {
    width_ = std::max(1, width_);
    height_ = std::max(1, height_);
    // Calling Create() again on a created texture keeps its pixels. After Release() it allocates a
    // fresh transparent black buffer.
    if (!created_) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::clear());
    created_ = true;
    return true;
}

void RenderTexture::Clear(const Color& c) {
    if (!created_) {
        Log::Error("Render texture '" + name() + "' cannot be cleared before it is created");
        return;
    }
    std::fill(pixels_.begin(), pixels_.end(), c);
}

Color RenderTexture::GetPixel(int x, int y) const {
    // Unlike Texture2D::GetPixel, coordinates outside are not clamped to the edge.
    if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void RenderTexture::setWidth(int w) { SetSize(w, height_); }
void RenderTexture::setHeight(int h) { SetSize(width_, h); }

void RenderTexture::SetSize(int w, int h) {
    // The pixel buffer was allocated for the current size, so a change now would make GetPixel
    // index it wrongly. Setting the same size again passes without an error.
    if (created_ && (w != width_ || h != height_)) {
        Log::Error("Render texture '" + name() + "' cannot change size while created; release it first");
        return;
    }
    width_ = w;
    height_ = h;
}

// ---------------- meshes ----------------
Mesh* Mesh::Create(std::string name) {
    auto m = std::make_unique<Mesh>();
    m->setName(std::move(name));
    return OwnByRun(std::move(m));
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
}

// Indices are checked against the current vertices, so those must be filled in first. Both checks
// run before the assignment, so a rejected list leaves nothing half written. With 4 vertices, {0,
// 1, 4} fails on index 4 and {0, 1, 2, 3} fails on its length; an empty list is accepted and
// removes the triangles.
bool Mesh::SetTriangles(const std::vector<int>& indices) {
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Error("Mesh '" + name() + "': triangle index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices.size()) + " vertices");
            return false;
        }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '" + name() + "': triangle list length " + std::to_string(indices.size()) + " is not a multiple of 3");
        return false;
    }
    triangles = indices;
    return true;
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // The box starts at the first vertex with no size, so the origin is not drawn in: vertices at
    // x = 5 and x = 7 give 5..7, not 0..7. It is recomputed on each call, at a cost that grows
    // with the vertex count.
    Bounds b(vertices[0], Vector3::zero());
    for (const Vector3& v : vertices) b.Encapsulate(v);
    return b;
}

// ---------------- shader property ids ----------------
int Shader::PropertyToID(std::string_view name) {
    PropertyIds& ids = Ids();
    std::string key(name);
    auto it = ids.byName.find(key);
    if (it != ids.byName.end()) return it->second;
    // The next id is the current length of names, so the first name gets 1 and the second 2. The
    // name must be pushed before key is moved into the map, or an emptied string could be stored.
    int id = static_cast<int>(ids.names.size());
    ids.names.push_back(key);
    ids.byName.emplace(std::move(key), id);
    return id;
}

std::string Shader::IdToName(int id) {
    PropertyIds& ids = Ids();
    if (id <= 0 || static_cast<size_t>(id) >= ids.names.size()) return ids.names[0];
    return ids.names[static_cast<size_t>(id)];
}

// ---------------- property blocks ----------------
const MaterialProperty* MaterialPropertyBlock::find(int id) const {
    for (const auto& p : values_)
        if (p.id == id) return &p;
    return nullptr;
}

// Finds the entry for an id or appends a zeroed one, so an id occurs at most once. An existing
// entry changes kind but keeps its other fields: after SetFloat and then SetColor on one id,
// GetFloat still returns the old number. The reference is good only until the list grows, so the
// setters write through it at once.
MaterialProperty& MaterialPropertyBlock::slot(int id, MaterialPropertyKind kind) {
    for (auto& p : values_)
        if (p.id == id) {
            p.kind = kind;
            return p;
        }
    values_.push_back({id, kind, 0, {}, {}});
    return values_.back();
}

void MaterialPropertyBlock::SetFloat(int id, float value) { slot(id, MaterialPropertyKind::Float).f = value; }
// Integers share the float field, so they are exact only up to 16777216 in magnitude; 16777217
// reads back as 16777216.
void MaterialPropertyBlock::SetInt(int id, int value) { slot(id, MaterialPropertyKind::Int).f = static_cast<float>(value); }
void MaterialPropertyBlock::SetColor(int id, const Color& c) { slot(id, MaterialPropertyKind::Color).v = c; }
void MaterialPropertyBlock::SetVector(int id, const Vector4& v) { slot(id, MaterialPropertyKind::Vector).v = v; }
void MaterialPropertyBlock::SetTexture(int id, Texture* t) { slot(id, MaterialPropertyKind::Texture).texture = t; }
float MaterialPropertyBlock::GetFloat(int id) const {
    const MaterialProperty* p = find(id);
    return p ? p->f : 0.f;
}
int MaterialPropertyBlock::GetInt(int id) const { return math::RoundToInt(GetFloat(id)); }
Color MaterialPropertyBlock::GetColor(int id) const {
    // Kind is not checked. Colours and vectors share v, so a value set as one can be read as the
    // other.
    const MaterialProperty* p = find(id);
    return p ? Color(p->v.x, p->v.y, p->v.z, p->v.w) : Color::clear();
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    const MaterialProperty* p = find(id);
    return p ? p->v : Vector4::zero();
}
Texture* MaterialPropertyBlock::GetTexture(int id) const {
    const MaterialProperty* p = find(id);
    return p ? p->texture.get() : nullptr;
}

// ---------------- materials ----------------
Material* Material::Create(const Material& source, std::string name) {
    auto m = std::make_unique<Material>();
    m->CopyFrom(source);
    // The name is set separately because CopyFrom leaves it out.
    m->setName(name.empty() ? source.name() : std::move(name));
    return OwnByRun(std::move(m));
}

Material* Material::Create(std::string shader, const std::vector<std::string>& properties, bool transparent) {
    auto m = std::make_unique<Material>();
    m->shader_ = std::move(shader);
    m->transparent_ = transparent;
    for (const auto& p : properties) m->DeclareProperty(p);
    // Reads the member, since the shader parameter was moved from above.
    m->setName(m->shader_);
    return OwnByRun(std::move(m));
}

// Copies neither the name nor isInstance_, so a new copy does not count as a renderer's own
// instance unless it is marked afterwards. Texture properties refer to the same textures as the
// source; their pixels are not duplicated.
void Material::CopyFrom(const Material& src) {
    shader_ = src.shader_;
    transparent_ = src.transparent_;
    renderQueue_ = src.renderQueue_;
    props_ = src.props_;
    keywords_ = src.keywords_;
}

void Material::DeclareProperty(std::string_view name, MaterialPropertyKind kind) {
    int id = Shader::PropertyToID(name);
    // Declaring a name again only changes its kind and keeps the value, so a repeated name does
    // not add a second entry.
    if (MaterialProperty* p = findMutable(id)) {
        p->kind = kind;
        return;
    }
    props_.push_back({id, kind, 0, {}, {}});
}

const MaterialProperty* Material::find(int id) const {
    for (const auto& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}

// Null means the property was not declared, and the setters then do nothing. They also leave kind
// as declared, unlike the setters of a property block.
MaterialProperty* Material::findMutable(int id) {
    for (auto& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}

void Material::SetFloat(int id, float value) {
    if (MaterialProperty* p = findMutable(id)) p->f = value;
}
float Material::GetFloat(int id) const {
    const MaterialProperty* p = find(id);
    return p ? p->f : 0.f;
}
void Material::SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
int Material::GetInt(int id) const { return math::RoundToInt(GetFloat(id)); }
void Material::SetColor(int id, const Color& c) {
    if (MaterialProperty* p = findMutable(id)) p->v = c;
}
Color Material::GetColor(int id) const {
    const MaterialProperty* p = find(id);
    return p ? Color(p->v.x, p->v.y, p->v.z, p->v.w) : Color::clear();
}
void Material::SetVector(int id, const Vector4& v) {
    if (MaterialProperty* p = findMutable(id)) p->v = v;
}
Vector4 Material::GetVector(int id) const {
    const MaterialProperty* p = find(id);
    return p ? p->v : Vector4::zero();
}
void Material::SetTexture(int id, Texture* t) {
    if (MaterialProperty* p = findMutable(id)) p->texture = t;
}
Texture* Material::GetTexture(int id) const {
    const MaterialProperty* p = find(id);
    return p ? p->texture.get() : nullptr;
}

void Material::EnableKeyword(const std::string& keyword) {
    // Each keyword is stored once, in the order of first enabling.
    if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
}
void Material::DisableKeyword(const std::string& keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}
bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Walks this material's own list, so no property is added or removed: with _Color and _Cutoff here
// and _Color and _Seed in the other, only _Color is copied. Kinds, shader, transparency and queue
// stay, but the keywords are replaced as a whole, even by an empty list.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    for (auto& p : props_)
        if (const MaterialProperty* o = other.find(p.id)) {
            p.f = o->f;
            p.v = o->v;
            p.texture = o->texture;
        }
    keywords_ = other.keywords_;
}

}  // namespace engine
