/*
 * Finds an object's components and layer once and remembers them, and keeps events in two maps by
 * name. The component getters share one helper that takes a flag and a handle from the object; the
 * layer has its own flag. Subscribing appends to one map, and invoking walks both.
 */
#include "packages/core/ZorvBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UIRect.h"

namespace zorv {
namespace {
template <class T>
T* Cached(ZorvBehaviour& self, bool& done, engine::Ref<T>& cache) {
    // The flag, not a null test on the handle, decides whether to look, so a null answer also
    // counts as done.
    if (!done) {
        cache = self.GetComponent<T>();
        done = true;
    }
    return cache.get();
}
}  // namespace

engine::Animation* ZorvBehaviour::cachedAnimation() { return Cached(*this, m_didCacheAnimation, m_cachedAnimation); }
engine::Rigidbody2D* ZorvBehaviour::cachedRigidbody2D() { return Cached(*this, m_didCacheRigidbody2D, m_cachedRigidbody2D); }
engine::Rigidbody* ZorvBehaviour::cachedRigidbody() { return Cached(*this, m_didCacheRigidbody, m_cachedRigidbody); }
engine::RectTransform* ZorvBehaviour::cachedRectTransform() {
    return Cached(*this, m_didCacheRectTransform, m_cachedRectTransform);
}

int ZorvBehaviour::cachedLayer() {
    if (!m_didCachedLayer) {
        // Read at the first call; later calls return that same number.
        m_cachedLayer = cachedSceneObject().layer();
        m_didCachedLayer = true;
    }
    return m_cachedLayer;
}

void ZorvBehaviour::SubscribeEvent(const std::string& name, const ZorvEvent& ev, bool isPermanent) {
    EnsureEvents();
    (isPermanent ? PermanentEvents : EventPool)[name].push_back(ev);
}

void ZorvBehaviour::InvokeIfExists(const std::string& name) {
    EnsureEvents();
    // Uses find rather than [], so asking for an unknown name adds no empty list.
    if (auto it = EventPool.find(name); it != EventPool.end())
        for (const ZorvEvent& e : it->second) ZorvEventHandler::Invoke(e);
    if (auto it = PermanentEvents.find(name); it != PermanentEvents.end())
        for (const ZorvEvent& e : it->second) ZorvEventHandler::Invoke(e);
}

}  // namespace zorv
