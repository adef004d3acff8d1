#pragma once
// The richer component base: look-ups cached on first use (a missing component is cached as none and not
// looked up again) and named event lists.
#include <map>
#include <string>
#include <vector>

#include "packages/core/BaseBehaviour.h"
#include "packages/core/ZorvEvent.h"

namespace engine {
class Animation;
class Rigidbody;
class Rigidbody2D;
class RectTransform;
}  // namespace engine

namespace zorv {

class ZorvBehaviour : public BaseBehaviour {
public:
    static constexpr const char* TypeName = "ZorvBehaviour";
    static constexpr const char* FullTypeName = "Zorv.Core.ZorvBehaviour";

    engine::Animation* cachedAnimation();
    engine::Rigidbody2D* cachedRigidbody2D();
    engine::Rigidbody* cachedRigidbody();
    engine::RectTransform* cachedRectTransform();
    int cachedLayer();

    // Hidden from the editor.
    std::map<std::string, std::vector<ZorvEvent>> EventPool;
    std::map<std::string, std::vector<ZorvEvent>> PermanentEvents;

    void EnsureEvents() {}  // both maps always exist here
    void SubscribeEvent(const std::string& name, const ZorvEvent& ev, bool isPermanent);
    // Passes every event under the name, one-use first, then permanent, to the event handler; the lists stay.
    void InvokeIfExists(const std::string& name);

    static void Describe(engine::TypeTable<ZorvBehaviour>& t) { t.Base<BaseBehaviour>(); }

private:
    // Each cache is the component itself: they live as long as this component's object does, except
    // when removed on their own, which the handles notice.
    bool m_didCacheAnimation = false;
    engine::Ref<engine::Animation> m_cachedAnimation;
    bool m_didCacheRigidbody2D = false;
    engine::Ref<engine::Rigidbody2D> m_cachedRigidbody2D;
    bool m_didCacheRigidbody = false;
    engine::Ref<engine::Rigidbody> m_cachedRigidbody;
    bool m_didCacheRectTransform = false;
    engine::Ref<engine::RectTransform> m_cachedRectTransform;
    bool m_didCachedLayer = false;
    int m_cachedLayer = 0;
};

}  // namespace zorv
