// Deep copies of templates and live objects.
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"

namespace engine {
namespace {
struct Copier {
    Runtime& rt;
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> components;

    std::unique_ptr<SceneObject> copyTree(const SceneObject& src) {
        auto dst = std::make_unique<SceneObject>(src.name());
        dst->setTag(src.tag());
        dst->setLayer(src.layer());
        dst->setTypeInfo(src.type());
        Transform& st = src.transform();
        Transform& dt = dst->transform();
        dt.setLocalPosition(st.localPosition());
        dt.setLocalRotation(st.localRotation());
        dt.setLocalScale(st.localScale());
        map[&src] = dst.get();
        map[&st] = &dt;
        for (size_t i = 1; i < src.components().size(); ++i) {
            const Component* sc = src.components()[i].get();
            const TypeInfo* type = sc->type();
            if (!type || !type->createComponent) {
                Log::Error("Cannot copy component '" + sc->typeName() + "' of '" + src.name() + "'");
                continue;
            }
            std::unique_ptr<Component> dc = type->createComponent();
            dc->setTypeInfo(type);
            for (const FieldInfo& f : type->fields)
                f.copy(static_cast<const Object*>(sc), static_cast<Object*>(dc.get()));
            if (auto* sb = dynamic_cast<const Behaviour*>(sc)) dynamic_cast<Behaviour*>(dc.get())->setEnabledRaw(sb->enabled());
            map[sc] = dc.get();
            components.push_back({sc, dc.get()});
            dst->AddComponentInstance(std::move(dc));  // not live yet: no steps run here
        }
        return dst;
    }
};
}  // namespace

SceneObject* Runtime::Instantiate(const SceneObject& source, const Vector3* pos, const Quaternion* rot,
                                  Transform* parent, bool keepWorld, bool activate) {
    Copier cp{*this, {}, {}};
    // Copy the whole subtree depth-first, keeping child order; remember (copy, its source parent's copy).
    struct Item {
        const SceneObject* src;
        SceneObject* dstParent;
    };
    std::vector<Item> stack{{&source, nullptr}};
    std::vector<SceneObject*> created;
    SceneObject* root = nullptr;
    bool sourceActive = source.activeSelf();
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        auto copy = cp.copyTree(*it.src);
        SceneObject* raw = copy.get();
        raw->activeSelf_ = it.src->activeSelf();
        raw->scene_ = activeScene_.buildIndex;
        registerObject(std::move(copy));
        for (auto& c : raw->components_) c->serial_ = nextSerial();
        created.push_back(raw);
        if (it.dstParent) {
            raw->transform().parent_ = &it.dstParent->transform();
            it.dstParent->transform().children_.push_back(&raw->transform());
        } else {
            root = raw;
        }
        const auto& kids = it.src->transform().children();
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({&(*k)->sceneObject(), raw});
    }
    root->setName(source.name() + "(Clone)");
    root->activeSelf_ = sourceActive;

    RefMapper mapper = [&cp](Object* o) -> Object* {
        auto it = cp.map.find(o);
        return it == cp.map.end() ? o : it->second;
    };
    for (auto& [src, dst] : cp.components)
        if (const TypeInfo* t = dst->type())
            for (const FieldInfo& f : t->fields)
                if (f.remap) f.remap(static_cast<Object*>(dst), mapper);

    // Place the root.
    Transform& rt = root->transform();
    if (parent) {
        if (keepWorld) {
            rt.setLocalPosition(source.transform().position());
            rt.setLocalRotation(source.transform().rotation());
            rt.setLocalScale(source.transform().lossyScale());
        }
        rt.parent_ = parent;
        parent->children_.push_back(&rt);
        root->scene_ = parent->sceneObject().scene_;
        if (keepWorld) {
            Vector3 p = source.transform().position();
            Quaternion q = source.transform().rotation();
            rt.setPosition(p);
            rt.setRotation(q);
        }
    } else {
        rt.setLocalPosition(source.transform().position());
        rt.setLocalRotation(source.transform().rotation());
        rt.setLocalScale(source.transform().lossyScale());
    }
    if (pos) rt.setPosition(*pos);
    if (rot) rt.setRotation(*rot);
    for (SceneObject* o : created) {
        o->live_ = true;
        o->scene_ = root->scene_;
    }
    // Creation and enable steps run now, inside the call.
    Ref<SceneObject> keep(root);
    if (activate) root->refreshActiveInHierarchy(parent ? parent->sceneObject().activeInHierarchy() : true);
    return keep.get();
}

}  // namespace engine
