// Deep copies of templates and live objects.
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"

namespace engine {
namespace {
// State of one copy operation: map leads from each source object, transform and component to its
// copy, and components lists the copies whose references still have to be redirected.
struct Copier {
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> components;

    // Copies one object without its children or parent. Field values are taken over as they are,
    // so references still point into the source until CopyHierarchy redirects them.
    std::unique_ptr<SceneObject> copyOne(const SceneObject& src) {
        auto dst = std::make_unique<SceneObject>(src.name());
        dst->setTag(src.tag());
        dst->setLayer(src.layer());
        dst->setTypeInfo(src.type());
        SceneObjectAccess::SetActiveSelfRaw(*dst, src.activeSelf());
        Transform& st = src.transform();
        Transform& dt = dst->transform();
        dt.setLocalPosition(st.localPosition());
        dt.setLocalRotation(st.localRotation());
        dt.setLocalScale(st.localScale());
        map[&src] = dst.get();
        map[&st] = &dt;
        // Slot 0 is left out: the new object already has its transform, filled in above.
        for (size_t i = 1; i < src.components().size(); ++i) {
            const Component* sc = src.components()[i].get();
            const TypeInfo* type = sc->type();
            // A type that cannot be created is logged and skipped, and the rest of the object is
            // still copied. It gets no map entry, so references to it keep pointing at the
            // source's component.
            if (!type || !type->createComponent) {
                Log::Error("Cannot copy component '" + sc->typeName() + "' of '" + src.name() + "'");
                continue;
            }
            std::unique_ptr<Component> dc = type->createComponent();
            dc->setTypeInfo(type);
            for (const FieldInfo& f : type->fields)
                f.copy(static_cast<const Object*>(sc), static_cast<Object*>(dc.get()));
            // The enabled flag is carried over separately from the listed fields, and raw.
            if (auto* sb = dynamic_cast<const Behaviour*>(sc)) dynamic_cast<Behaviour*>(dc.get())->setEnabledRaw(sb->enabled());
            // Recorded before the move below, which leaves dc empty.
            map[sc] = dc.get();
            components.push_back(dc.get());
            dst->AddComponentInstance(std::move(dc));  // not live: no steps run here
        }
        return dst;
    }
};
}  // namespace

namespace detail {
// Fills out with the copies, parents before children and the root first, and returns the root. The
// caller takes over ownership; nothing is registered or live yet.
SceneObject* CopyHierarchy(const SceneObject& source, std::vector<std::unique_ptr<SceneObject>>& out) {
    Copier cp;
    // Depth-first, keeping child order; each copy goes under its source parent's copy.
    struct Item {
        const SceneObject* src;
        SceneObject* dstParent;
    };
    std::vector<Item> stack{{&source, nullptr}};
    SceneObject* root = nullptr;
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        out.push_back(cp.copyOne(*it.src));
        SceneObject* raw = out.back().get();
        if (it.dstParent) SceneObjectAccess::AttachRaw(raw->transform(), it.dstParent->transform());
        else root = raw;
        const auto& kids = it.src->transform().children();
        // Pushed in reverse because the stack pops the last one first: children A, B are pushed as
        // B, A, so A is copied and attached first.
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({&(*k)->sceneObject(), raw});
    }
    // References into the source's own tree, direct or inside records and lists, follow the copy.
    RefMapper mapper = [&cp](Object* o) -> Object* {
        auto it = cp.map.find(o);
        // Objects outside the copied tree are not in the map, so references to them stay shared
        // with the source.
        return it == cp.map.end() ? o : it->second;
    };
    // Runs only after the whole tree is copied, since a component may refer to an object that is
    // copied later than itself.
    for (Component* dst : cp.components)
        if (const TypeInfo* t = dst->type())
            for (const FieldInfo& f : t->fields)
                if (f.remap) f.remap(static_cast<Object*>(dst), mapper);
    return root;
}
}  // namespace detail

// Copies the tree, registers it, places the root, marks everything live and only then activates
// it, so creation steps see a complete, placed hierarchy.
SceneObject* Runtime::Instantiate(const SceneObject& source, const Vector3* pos, const Quaternion* rot,
                                  Transform* parent, bool keepWorld, bool activate) {
    std::vector<std::unique_ptr<SceneObject>> copies;
    SceneObject* root = detail::CopyHierarchy(source, copies);
    std::vector<SceneObject*> created;
    created.reserve(copies.size());
    for (auto& copy : copies) {
        SceneObject* raw = copy.get();
        registerObject(std::move(copy));
        for (auto& c : raw->components_) c->serial_ = nextSerial();
        created.push_back(raw);
    }
    root->setName(source.name() + "(Clone)");

    // Place the root.
    Transform& rt = root->transform();
    if (parent) {
        if (keepWorld) {
            // The root has no parent yet, so its local values are its world values here.
            rt.setLocalPosition(source.transform().position());
            rt.setLocalRotation(source.transform().rotation());
            rt.setLocalScale(source.transform().lossyScale());
        }
        // Without keepWorld the copied local values now count from the new parent. With unrotated,
        // unscaled parents, a source at local (1,0,0) under (10,0,0) lands at (6,0,0) under a
        // parent at (5,0,0); with keepWorld it stays at (11,0,0).
        rt.parent_ = parent;
        parent->children_.push_back(&rt);
        root->scene_ = parent->sceneObject().scene_;
        if (keepWorld) {
            Vector3 p = source.transform().position();
            Quaternion q = source.transform().rotation();
            // Set again after attaching, because the same local values mean another place under
            // the parent.
            rt.setPosition(p);
            rt.setRotation(q);
        }
    } else {
        root->scene_ = activeScene_.buildIndex;
        // The copy has no parent, so the source's world values replace the local ones, which
        // counted from the source's own parent.
        rt.setLocalPosition(source.transform().position());
        rt.setLocalRotation(source.transform().rotation());
        rt.setLocalScale(source.transform().lossyScale());
    }
    // An explicit position or rotation is in world space and overrides whatever was chosen above.
    if (pos) rt.setPosition(*pos);
    if (rot) rt.setRotation(*rot);
    // Every object takes the root's scene, which was settled only during placement.
    for (SceneObject* o : created) {
        o->live_ = true;
        o->scene_ = root->scene_;
    }
    // Creation and enable steps run now, inside the call.
    Ref<SceneObject> keep(root);
    // Under an inactive parent the copy does not become active. With activate false this step is
    // left to the caller.
    if (activate) root->refreshActiveInHierarchy(parent ? parent->sceneObject().activeInHierarchy() : true);
    return keep.get();
}

}  // namespace engine
