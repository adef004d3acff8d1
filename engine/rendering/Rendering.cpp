/*
 * Keeps track of the live renderers and decides in each render pass which of them are visible.
 * Renderers join the current runtime's RenderSystem when they wake and leave it when destroyed.
 * OnRender tests their world bounds against each rendering camera, raising the camera events
 * around the test, and then tells the behaviours on objects whose visibility changed; it draws
 * nothing itself. Renderers also make their own copies of shared materials on demand, and the
 * system frees unused copies it owns when a scene unloads.
 */
#include "engine/core/Guarded.h"
#include "engine/rendering/Rendering.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_set>

#include "engine/rendering/Camera.h"
#include "engine/core/Log.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/RenderSystem.h"

namespace engine {
namespace {
// Builds the axis-aligned box around all eight transformed corners. The bits of i pick max or min
// per axis: 5 is max x, min y, max z; corner 0 is the starting point. Two corners are not enough
// under rotation: a square from -0.5 to 0.5 turned 45 degrees about z reaches about 0.71 to each
// side, yet its min and max corners both land on x = 0.
Bounds CarryThrough(const Transform& t, const Bounds& local) {
    Vector3 mn = local.min(), mx = local.max();
    Bounds out(t.TransformPoint(mn), Vector3::zero());
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(t.TransformPoint({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z}));
    return out;
}

// The state gets just a Ref to builtIn; both callers keep the asset itself alive elsewhere.
void SetUpDefaults(RenderState& s, RenderPipelineAsset* builtIn) {
    s.quality.levels = {{"Low", {}}, {"Medium", {}}, {"High", {}}};
    s.quality.current = 2;
    s.quality.defaultPipeline = builtIn;
}
}  // namespace

// ---------------- renderers ----------------
void Renderer::Describe(TypeTable<Renderer>& t) {
    t.Field("materials", &Renderer::materials_)
        .Field("center", &Renderer::center)
        .Field("size", &Renderer::size)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::Awake() {
    if (RenderSystem* rs = CurrentRenderSystem()) rs->renderers.push_back(this);
}

void Renderer::OnDestroy() {
    // Looks the system up without creating one, so destroying a renderer cannot bring a new system
    // into being. Dead handles are swept out along the way.
    if (RenderSystem* rs = CurrentRenderSystem(false)) {
        auto& list = rs->renderers;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Renderer>& r) { return !r || r.get() == this; }),
                   list.end());
    }
}

Bounds Renderer::bounds() const { return CarryThrough(transform(), localBounds()); }

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }

// Fills slot 0, creating it if there is none; further slots keep their materials.
void Renderer::setSharedMaterial(Material* m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = m;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (auto& m : materials_) out.push_back(m.get());
    return out;
}

void Renderer::setSharedMaterials(const std::vector<Material*>& list) {
    materials_.assign(list.begin(), list.end());
}

// Returns this renderer's private copy of the slot's material, making it on first use; later calls
// find it in instances_. Two slots sharing one material get a copy each, since only the asked slot
// is switched over. The slot must be below materials_.size().
Material* Renderer::instanceFor(size_t slot) {
    Material* current = materials_[slot].get();
    if (!current) return nullptr;
    for (auto& own : instances_)
        if (own.get() == current) return current;
    Material* copy = Material::Create(*current, current->name() + " (Instance)");
    // The mark lets OnSceneUnloaded tell copies from materials that have to stay.
    copy->isInstance_ = true;
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(), [](const Ref<Material>& r) { return !r; }),
                     instances_.end());
    instances_.push_back(copy);
    // From here on sharedMaterial and sharedMaterials return the copy too.
    materials_[slot] = copy;
    return copy;
}

Material* Renderer::material() {
    if (materials_.empty()) return nullptr;
    return instanceFor(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (size_t i = 0; i < materials_.size(); ++i) out.push_back(instanceFor(i));
    return out;
}

Bounds MeshRenderer::localBounds() const {
    // A missing filter, a missing mesh and a mesh without vertices all fall back to the base
    // class's box.
    if (auto* f = GetComponent<MeshFilter>())
        if (Mesh* m = f->mesh(); m && !m->vertices.empty()) return m->bounds();
    return Renderer::localBounds();
}

void LineRenderer::Describe(TypeTable<LineRenderer>& t) {
    t.Base<Renderer>()
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

// A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '" + sceneObject().name() + "': position index " + std::to_string(index) +
                   " is outside the " + std::to_string(positionCount()) + " points");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

// Unlike SetPosition, an index out of range is not logged and gives the zero vector.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions[static_cast<size_t>(index)];
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform().position(), Vector3::zero());
    auto place = [&](const Vector3& p) { return useWorldSpace ? p : transform().TransformPoint(p); };
    Bounds b(place(positions[0]), Vector3::zero());
    for (const Vector3& p : positions) b.Encapsulate(place(p));
    // The width is added after the points are placed, so the object's scale does not affect it:
    // widths 0.2 and -0.6 add 0.3 on each side.
    b.Expand(math::Max(math::Abs(startWidth), math::Abs(endWidth)));  // Expand grows the size: half on each side
    return b;
}

// ---------------- the render pass ----------------
RenderSystem::RenderSystem() : builtInPipeline_(std::make_unique<RenderPipelineAsset>()) {
    builtInPipeline_->setName("DefaultRenderPipeline");
    SetUpDefaults(state, builtInPipeline_.get());
}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::Release(Object* obj) {
    // Erasing destroys the object and invalidates the iterator, hence the return straight after
    // it.
    for (auto it = owned_.begin(); it != owned_.end(); ++it)
        if (it->get() == obj) {
            owned_.erase(it);
            return true;
        }
    return false;
}

std::vector<Camera*> RenderSystem::RenderingCameras() const {
    std::vector<Camera*> out;
    for (auto& r : cameras)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable to keep waking order among equals: depths 1, 0, 1 for A, B, C give
    // B, A, C.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderSystem::OnRender() {
    ++passes;
    auto dead = [](const auto& r) { return !r; };
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(), dead), cameras.end());
    renderers.erase(std::remove_if(renderers.begin(), renderers.end(), dead), renderers.end());

    // Hooks may add or destroy anything; work on a snapshot and re-check every handle.
    std::vector<Ref<Renderer>> list = renderers;
    // One flag per renderer for the whole pass: being in view of a single camera is enough, and
    // later cameras skip it.
    std::vector<char> seen(list.size(), 0);
    std::vector<std::optional<Bounds>> box(list.size());  // world bounds, worked out once per pass
    auto drawable = [](Renderer* r) { return r && r->enabled() && r->sceneObject().activeInHierarchy(); };
    std::vector<Camera*> cams = RenderingCameras();
    std::vector<Ref<Camera>> camRefs(cams.begin(), cams.end());
    for (auto& ref : camRefs) {
        Camera* cam = ref.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        Guarded([&] { state.beginCamera.Raise(*cam); });
        // The hook may have destroyed the camera, so the pointer is fetched again. Only its
        // existence is checked: a camera that its own hook disabled still finishes this pass.
        if (!(cam = ref.get())) continue;
        ++cam->renderCount_;
        for (size_t i = 0; i < list.size(); ++i) {
            Renderer* r = list[i].get();
            if (seen[i] || !drawable(r) || !cam->Sees(r->sceneObject().layer())) continue;
            // Worked out at the first camera that needs it; a hook that moves the object later in
            // the pass does not change the box.
            if (!box[i]) box[i] = r->bounds();
            if (cam->InFrustum(*box[i])) seen[i] = 1;
        }
        if ((cam = ref.get())) Guarded([&] { state.endCamera.Raise(*cam); });
    }

    // Decide every renderer first, then tell the objects, so a callback cannot skew the others.
    std::vector<std::pair<Ref<Renderer>, bool>> changes;
    for (size_t i = 0; i < list.size(); ++i) {
        Renderer* r = list[i].get();
        if (!r) continue;
        // A forced value replaces the camera result but not the drawable test, so a disabled
        // renderer is invisible even when forced to true.
        bool visible = drawable(r) && r->forced_.value_or(seen[i] != 0);
        if (visible == r->visible_) continue;
        r->visible_ = visible;
        changes.push_back({list[i], visible});
    }
    for (auto& [ref, visible] : changes) {
        Renderer* r = ref.get();
        // An object deactivated since the last pass has its flag cleared above but gets no
        // OnBecameInvisible; disabling just the renderer does send it.
        if (!r || !r->sceneObject().activeInHierarchy()) continue;
        // Callbacks may add or remove components, so the receivers are collected as handles first
        // and checked again before each call. A behaviour's own enabled flag is not consulted.
        std::vector<Ref<Behaviour>> receivers;
        for (auto& c : r->sceneObject().components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.push_back(b);
        for (auto& br : receivers) {
            Behaviour* b = br.get();
            if (!b || !b->sceneObject().activeInHierarchy()) continue;
            if (visible) Guarded([&] { b->OnBecameVisible(); });
            else Guarded([&] { b->OnBecameInvisible(); });
        }
    }
}

void RenderSystem::OnSceneUnloaded() {
    RenderSettings::Reset();
    std::unordered_set<const Material*> used;
    for (auto& r : renderers)
        if (Renderer* rr = r.get())
            for (auto& m : rr->materials_) used.insert(m.get());
    // Only copies that no live renderer has in a slot are freed. A copy that was swapped out
    // through setSharedMaterial goes even if its renderer lives on; textures and materials not
    // marked as copies stay.
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [&](const std::unique_ptr<Object>& o) {
                                    auto* m = dynamic_cast<const Material*>(o.get());
                                    return m && m->isInstance() && !used.count(m);
                                }),
                 owned_.end());
}

// With create false the result can also be null inside a runtime, when no system has been made
// yet.
RenderSystem* CurrentRenderSystem(bool create) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    return create ? &rt->system<RenderSystem>() : rt->findSystem<RenderSystem>();
}

RenderState& CurrentRenderState() {
    if (RenderSystem* rs = CurrentRenderSystem()) return rs->state;
    static RenderPipelineAsset* builtIn = [] {
        auto* a = new RenderPipelineAsset();  // lives for the process, like the state it belongs to
        a->setName("DefaultRenderPipeline");
        return a;
    }();
    // Built once, on the first call outside a runtime, and shared by all such calls. It comes
    // after builtIn because its default pipeline points there.
    static RenderState fallback = [] {
        RenderState s;
        SetUpDefaults(s, builtIn);
        return s;
    }();
    return fallback;
}

}  // namespace engine
