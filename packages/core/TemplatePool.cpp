/*
 * Moves scene objects between an idle stack and an in-use list. Take and Reset first run Init,
 * which pools the template itself; Take then draws from the stack or clones, and Release and Reset
 * bring objects back.
 */
#include "packages/core/TemplatePool.h"

#include <algorithm>

#include "engine/loop/World.h"

namespace zorv {

using engine::Ref;
using engine::SceneObject;

void TemplatePool::Init() {
    if (_initialized) return;
    // Set even when Template is none, so the template joins the stack at the first call or not at
    // all.
    _initialized = true;
    if (SceneObject* t = Template.get()) Release(t);
}

int TemplatePool::countInactive() const {
    return static_cast<int>(std::count_if(m_Stack.begin(), m_Stack.end(), [](const Ref<SceneObject>& r) { return r.alive(); }));
}

SceneObject* TemplatePool::Take() {
    Init();
    SceneObject* instance = nullptr;
    while (!instance && !m_Stack.empty()) {
        instance = m_Stack.back().get();  // none once its scene has gone
        m_Stack.pop_back();
    }
    if (!instance) {
        instance = CreateNew();
        if (!instance) return nullptr;
        // Only clones are counted, not the template.
        ++countAll_;
    }
    instance->transform().SetAsLastSibling();
    m_InUseStack.emplace_back(instance);
    instance->SetActive(true);
    return instance;
}

SceneObject* TemplatePool::CreateNew() {
    SceneObject* t = Template.get();
    if (!t) return nullptr;
    engine::Transform* parent = t->transform().parent();
    SceneObject* copy = parent ? engine::Instantiate(*t, parent, false) : engine::Instantiate(*t);
    if (copy) copy->hideFlags |= HideFlagBits::DontSave;
    return copy;
}

void TemplatePool::Release(SceneObject* element) {
    if (!element) throw NullReferenceException("The released object is none.");
    m_Stack.emplace_back(element);
    auto it = std::find_if(m_InUseStack.begin(), m_InUseStack.end(),
                           [element](const Ref<SceneObject>& r) { return r.get() == element; });
    if (it != m_InUseStack.end()) m_InUseStack.erase(it);
    element->SetActive(false);
}

void TemplatePool::Reset() {
    Init();
    // Does not call Release, which erases from the list being walked here and would invalidate the
    // loop.
    for (const Ref<SceneObject>& r : m_InUseStack) {
        SceneObject* o = r.get();
        if (!o) continue;
        o->SetActive(false);
        m_Stack.emplace_back(o);
    }
    m_InUseStack.clear();
}

}  // namespace zorv
