/*
 * Flips screen-space canvases by putting their content under one wrapper each and switching that
 * wrapper's x scale between -1 and 1. Apply makes or finds the wrappers and then calls Rescan,
 * which can also be called alone to take in objects added later. Rescan moves new canvas children
 * under the wrapper and marks the elements that must stay readable. The wrappers are shared
 * through a static list of references that turn null when their object is destroyed.
 */
#include "Scripts/app/MirrorUI.h"

#include "Scripts/app/MirrorUIExclude.h"
#include "Scripts/app/MirrorUIKeep.h"
#include "Scripts/app/MirrorView.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "engine/loop/World.h"

namespace {
std::vector<engine::Ref<engine::RectTransform>> _wrappers;
std::vector<engine::Transform*> _adoptBuffer;  // scratch, only filled inside one call
}  // namespace

// Rescan does nothing unless MirrorView already reports the mirrored state, so that state must be
// set before Apply(true) is called.
void MirrorUI::Apply(bool mirrored) {
    if (!engine::Runtime::currentOrNull()) return;
    if (mirrored) {
        for (engine::Canvas* canvas : engine::FindAllOfType<engine::Canvas>(true)) {
            // A nested canvas is flipped along with its root; a wrapper of its own would flip it
            // back.
            if (!canvas->isRootCanvas() || canvas->rendersInWorldSpace()) continue;
            if (engine::RectTransform* wrapper = EnsureWrapper(*canvas)) wrapper->setLocalScale({-1, 1, 1});
        }
        Rescan();
        return;
    }
    // Wrappers stay in place: at scale 1 the UI looks as authored.
    for (size_t i = _wrappers.size(); i-- > 0;) {
        // Walking from the back lets a dead entry be erased without skipping the next one.
        engine::RectTransform* wrapper = _wrappers[i].get();
        if (!wrapper) {
            _wrappers.erase(_wrappers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        wrapper->setLocalScale({1, 1, 1});
    }
}

engine::RectTransform* MirrorUI::EnsureWrapper(engine::Canvas& canvas) {
    engine::Transform& canvasTransform = canvas.transform();
    // A canvas that has not been laid out yet has no rectangle for the wrapper to fill.
    if (!canvas.GetComponent<engine::RectTransform>()) canvas.Layout();

    engine::RectTransform* wrapper = nullptr;
    // An existing wrapper is recognised by name, so repeated calls, or a call after ResetStatics,
    // reuse it instead of nesting a second one.
    for (engine::Transform* child : canvasTransform.children())
        if (child->sceneObject().name() == WrapperName) {
            wrapper = child->sceneObject().GetComponent<engine::RectTransform>();
            break;
        }
    if (!wrapper) {
        engine::SceneObject* o = engine::CreateObject(WrapperName);
        o->setLayer(canvas.sceneObject().layer());
        wrapper = o->AddComponent<engine::RectTransform>();
        o->transform().SetParent(&canvasTransform, false);
        // Stretched over the whole canvas with a centred pivot, the wrapper flips about the
        // canvas's middle: content at x 300 from the centre lands at -300.
        wrapper->setAnchors({0, 0}, {1, 1});
        wrapper->setPivot({0.5f, 0.5f});
        wrapper->setOffsetMin({0, 0});
        wrapper->setOffsetMax({0, 0});
    }
    bool known = false;
    // Keeps each wrapper in the list once, however often its canvas is visited.
    for (auto& ref : _wrappers) known = known || ref.get() == wrapper;
    if (!known) _wrappers.push_back(wrapper);
    AdoptSiblings(*wrapper);
    return wrapper;
}

void MirrorUI::AdoptSiblings(engine::RectTransform& wrapper) {
    engine::Transform& own = wrapper.transform();
    engine::Transform* parent = own.parent();
    if (!parent) return;
    // Reparenting changes the child list being walked, so the siblings are collected first and
    // moved afterwards, in their old order.
    _adoptBuffer.clear();
    for (engine::Transform* child : parent->children())
        if (child != &own) _adoptBuffer.push_back(child);
    // With false the children keep their local values; as the wrapper fills the canvas, their
    // layout stays the same.
    for (engine::Transform* child : _adoptBuffer) child->SetParent(&own, false);
    _adoptBuffer.clear();
}

void MirrorUI::Rescan() {
    if (!MirrorView::Mirrored() || !engine::Runtime::currentOrNull()) return;
    for (size_t i = _wrappers.size(); i-- > 0;) {
        engine::RectTransform* wrapper = _wrappers[i].get();
        if (!wrapper) {
            _wrappers.erase(_wrappers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        AdoptSiblings(*wrapper);
        engine::SceneObject& root = wrapper->sceneObject();
        // Marked elements first, so the texts inside them are left to their ancestor.
        for (MirrorUIKeep* keep : root.GetComponentsInChildren<MirrorUIKeep>(true)) EnsureExclude(*keep, *wrapper);
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true)) EnsureExclude(*text, *wrapper);
        for (engine::LegacyText* text : root.GetComponentsInChildren<engine::LegacyText>(true))
            EnsureExclude(*text, *wrapper);
    }
}

// Adds the mark at most once per object, and not below a marked ancestor: wrapper -1 times
// ancestor -1 is already 1, so the content there reads correctly.
void MirrorUI::EnsureExclude(engine::Component& element, engine::RectTransform& wrapper) {
    engine::SceneObject& o = element.sceneObject();
    if (o.GetComponent<MirrorUIExclude>()) return;
    if (HasExcludedAncestor(element.transform(), wrapper.transform())) return;
    o.AddComponent<MirrorUIExclude>();
}

bool MirrorUI::HasExcludedAncestor(const engine::Transform& element, const engine::Transform& wrapper) {
    // The walk starts at the parent and stops before the wrapper, so neither the element nor the
    // wrapper is tested.
    for (const engine::Transform* p = element.parent(); p && p != &wrapper; p = p->parent())
        if (p->sceneObject().GetComponent<MirrorUIExclude>()) return true;
    return false;
}

std::vector<engine::RectTransform*> MirrorUI::Wrappers() {
    std::vector<engine::RectTransform*> out;
    for (auto& ref : _wrappers)
        if (engine::RectTransform* w = ref.get()) out.push_back(w);
    return out;
}

// Clears the lists but leaves the wrapper objects in their scene.
void MirrorUI::ResetStatics() {
    _wrappers.clear();
    _adoptBuffer.clear();
}
