/*
 * Turns pointer input and stored calls from scene data into method calls and events on UI
 * controls. Toggles, sliders and input fields keep their value behind one private set, which
 * limits or refuses it, stores it, updates the visuals and sends the change event last, so
 * listeners read the new state. Clicks and drags check that the control is interactable first,
 * canvas groups included; setting a value from code does not. A stored call looks its receiver up
 * again on each invocation, with the same lookup that checks it after loading. ClickButtonAtPath
 * drives the same click code from a path instead of a pointer.
 */
#include "engine/ui/UIControls.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UICanvas.h"
#include "engine/loop/World.h"
#include "engine/core/Json.h"

namespace engine {

namespace detail {
// Runs a callback and logs whatever it throws instead of letting it out, so the caller carries on
// after a failing callback.
void GuardCallback(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e.what(), DemangledName(typeid(e)));
    } catch (...) {
        Log::Exception("unknown error", "Exception");
    }
}
}  // namespace detail

namespace {

// The object a call lands on: a component with the method.
Object* Receiver(Object* target, const std::string& component, const std::string& method) {
    if (!target) return nullptr;
    if (auto* so = dynamic_cast<SceneObject*>(target)) {
        for (auto& c : so->components()) {
            const TypeInfo* t = c->type();
            if (!t) continue;
            // The filter matches the short or the full type name. With no filter, the first
            // component in order whose type has the method takes the call.
            if (!component.empty() && t->name != component && t->fullName != component) continue;
            if (t->FindMethod(method)) return c.get();
        }
        // The object's own calls ("SetActive") when no component answers.
        if (component.empty() && TypeOf<SceneObject>().FindMethod(method)) return so;
        return nullptr;
    }
    // A target that is itself a component is used directly; the component name plays no part here.
    const TypeInfo* t = target->type();
    return t && t->FindMethod(method) ? target : nullptr;
}

// The article is part of each name because the load error reads "takes an int, not the ...".
const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::Bool: return "a bool";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    return "?";
}

}  // namespace

// Returns false when nothing could be called: no method name, a target that is gone, or no
// receiver with the method. The last two also leave a warning.
bool PersistentCall::Invoke(const MessageArg& dynamicArg) const {
    if (method.empty()) return false;  // an empty stored listener does nothing
    Object* t = target.get();
    if (!t) {
        Log::Warning("UI call '" + method + "': its target is gone");
        return false;
    }
    Object* r = Receiver(t, component, method);
    if (!r) {
        Log::Warning("UI call '" + method + "': no such method on '" + t->name() + "'");
        return false;
    }
    // A stored argument wins over the event's own value: with 3 stored, a slider event passes 3
    // whatever the slider shows. With none stored, the event's value goes through.
    const MessageArg& a = std::holds_alternative<std::monostate>(arg) ? dynamicArg : arg;
    return InvokeMethod(*r, method, a);
}

// Reads in two stages: the fields now, then a deferred check once the target reference can be
// resolved. The code after each Fail uses what was just tested, so it counts on Fail not
// returning.
void FieldCodec<PersistentCall>::read(const Json& v, PersistentCall& out, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected {\"target\": path, \"method\": name}, found ") + detail::JsonKindName(v));
    std::string outer = ctx.key;
    CheckKeys(v, ctx, {"target", "method", "arg", "component"});
    // Works on a copy so the key can name the exact field in an error, such as "call.method",
    // while the caller's context keeps its own key.
    LoadContext c = ctx;
    c.key = outer + ".method";
    if (!v.contains("method") || !v["method"].is_string() || v["method"].get<std::string>().empty())
        c.Fail("expected a method name");
    out.method = v["method"].get<std::string>();
    if (v.contains("component")) {
        c.key = outer + ".component";
        FieldCodec<std::string>::read(v["component"], out.component, c);
    }
    out.arg = MessageArg();
    if (v.contains("arg")) {
        const Json& a = v["arg"];
        c.key = outer + ".arg";
        // The integer test comes before the general number test, so 3 is kept as an int and 3.5 as
        // a float. A null leaves no argument, as if the key were absent.
        if (a.is_boolean()) out.arg = a.get<bool>();
        else if (a.is_number_integer()) out.arg = a.get<int>();
        else if (a.is_number()) out.arg = static_cast<float>(a.get<double>());
        else if (a.is_string()) out.arg = a.get<std::string>();
        else if (!a.is_null()) c.Fail(std::string("expected an int, float, string or bool, found ") + detail::JsonKindName(a));
    }
    c.key = outer + ".target";
    if (!v.contains("target")) c.Fail("expected the path of the object to call");
    LoadContext tc = c;
    // The copy starts with an empty list so that only what the target's read adds is moved back;
    // otherwise actions already queued in ctx would be queued twice. It also puts the target's
    // lookup ahead of the check pushed below.
    tc.deferred.clear();
    FieldCodec<Ref<Object>>::read(v["target"], out.target, tc);
    for (auto& d : tc.deferred) ctx.deferred.push_back(std::move(d));
    // Checked once the target is found: the method must exist and take the argument given.
    LoadContext where = c;
    where.deferred.clear();
    // Holds out by reference, so the call must stay at the same address until the deferred actions
    // have run. The context is captured by value because the local one ends with this function.
    ctx.deferred.push_back([&out, where, outer]() {
        Object* t = out.target.get();
        if (!t) return;
        LoadContext at = where;
        at.key = outer + ".method";
        Object* r = Receiver(t, out.component, out.method);
        if (!r)
            at.Fail("no method '" + out.method + "' on '" + t->name() + "'" +
                       (out.component.empty() ? std::string() : " (component " + out.component + ")"));
        const MethodInfo* m = r->type()->FindMethod(out.method);
        bool given = !std::holds_alternative<std::monostate>(out.arg);
        // Without a stored argument the value arrives only at the call, so there is no kind to
        // compare yet.
        if (!given) return;
        bool numeric = std::holds_alternative<int>(out.arg) || std::holds_alternative<float>(out.arg);
        // Numeric methods take an int, float or bool; bool methods take a bool or an int, so 1
        // passes and 1.5 fails. A method taking nothing or an object refuses any stored argument.
        bool ok = (m->arg == ArgKind::Int || m->arg == ArgKind::Float) ? numeric || std::holds_alternative<bool>(out.arg)
                : m->arg == ArgKind::Bool   ? std::holds_alternative<bool>(out.arg) || std::holds_alternative<int>(out.arg)
                : m->arg == ArgKind::String ? std::holds_alternative<std::string>(out.arg)
                                            : false;
        at.key = outer + ".arg";
        if (!ok) at.Fail("method '" + out.method + "' takes " + ArgKindName(m->arg) + ", not the \"arg\" given");
    });
}

// Leaves out an empty component and an unset argument, so reading the result back gives a call
// that again takes the event's value. A target that is gone is written as null.
void FieldCodec<PersistentCall>::write(const PersistentCall& c, Json& o) {
    o = Json::object();
    o["target"] = c.target ? Json(ReferenceText(c.target.get())) : Json();
    if (!c.component.empty()) o["component"] = c.component;
    o["method"] = c.method;
    if (auto* i = std::get_if<int>(&c.arg)) o["arg"] = *i;
    else if (auto* f = std::get_if<float>(&c.arg)) o["arg"] = detail::FloatForJson(*f);
    else if (auto* b = std::get_if<bool>(&c.arg)) o["arg"] = *b;
    else if (auto* s = std::get_if<std::string>(&c.arg)) o["arg"] = *s;
}

// ---------------- selectable ----------------
bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(sceneObject()); }

// ---------------- button ----------------
void Button::Click() {
    // Pointer clicks and clicks by path both end here, so a disabled button or one blocked by a
    // canvas group ignores both.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Click();
}

// ---------------- toggle ----------------
void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Each setIsOn(false) goes back through Toggle::set, whose last-toggle rule lets it pass
    // because the new toggle already counts as on.
    for (Toggle* t : FindAllOfType<Toggle>(false))
        if (t != &on && t->group.get() == this && t->isOn()) t->setIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : FindAllOfType<Toggle>(false))
        if (t->group.get() == this && t->isOn()) return true;
    return false;
}

// With toggles A on and B off in a group that forbids switching off, turning A off returns here
// without an event. Turning B on switches A off, and A's event goes out before B's.
void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group.get();
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : FindAllOfType<Toggle>(false)) othersOn |= t != this && t->group.get() == g && t->isOn();
        if (!othersOn) return;  // the last toggle of a group stays on
    }
    // Must be stored before the group is told: the others look for another toggle that is on
    // before they agree to switch off.
    isOn_ = on;
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(*this);
    showGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::showGraphic() {
    // Hides the mark through its alpha only; the graphic's object and component stay as they are.
    if (Graphic* g = graphic.get()) g->SetCanvasRendererAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Click();
}

// ---------------- slider ----------------
float Slider::clampValue(float v) const {
    // Sorts the two ends, so a range given backwards, such as 10 to 0, still clamps properly.
    float lo = math::Min(minValue, maxValue), hi = math::Max(minValue, maxValue);
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = math::Round(v);
    return v;
}

// Clamps again on reading, so a later change of the range or of wholeNumbers shows at once, though
// value_ keeps what was last stored.
float Slider::value() const { return clampValue(value_); }
void Slider::setValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    // An empty range has no position to compute; it counts as the start.
    if (maxValue == minValue) return 0;
    return math::InverseLerp(minValue, maxValue, value());
}

// From 10 to 20, 0.3 gives 13; from 10 down to 0 it gives 7.
void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * math::Clamp01(n)); }

void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    bool changed = nv != value_;
    value_ = nv;
    // Runs even when the value is unchanged, since the range or the direction may have changed
    // since the last call.
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(nv);
}

// Moves the fill and the handle through their anchors, which are fractions of the parent, so they
// follow its size without another call. Directions 0 and 1 run along x, 2 and 3 along y, and the
// odd ones are reversed. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other
// axis is left alone.
void Slider::updateVisuals() {
    int axis = direction >= 2 ? 1 : 0;
    bool reverse = direction == 1 || direction == 3;
    float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        Vector2 amin = f->anchorMin(), amax = f->anchorMax();
        if (reverse) {
            amin[axis] = 1 - n;
            amax[axis] = 1;
        } else {
            amin[axis] = 0;
            amax[axis] = n;
        }
        f->setAnchors(amin, amax);
    }
    if (RectTransform* h = handleRect.get()) {
        Vector2 amin = h->anchorMin(), amax = h->anchorMax();
        // Both anchors meet at one point, so the handle moves without stretching.
        amin[axis] = amax[axis] = reverse ? 1 - n : n;
        h->setAnchors(amin, amax);
    }
}

void Slider::updateDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    // The area the value spans: the handle's or the fill's parent, else the slider itself.
    RectTransform* area = nullptr;
    // The parent is measured because the handle's and fill's anchors are fractions of it; the
    // handle's own rectangle moves with the value.
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera.get(), local))
        return;
    int axis = direction >= 2 ? 1 : 0;
    Rect r = area->rect();
    float span = axis ? r.height : r.width;
    // A collapsed area would divide by zero below, so the value stays as it is.
    if (span <= 0) return;
    // Local points are relative to the pivot, so the rectangle's near edge is subtracted first.
    // For a width of 200 with x at -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float n = math::Clamp01((local[axis] - (axis ? r.y : r.x)) / span);
    if (direction == 1 || direction == 3) n = 1 - n;
    setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    updateDrag(e);
}
void Slider::OnDrag(PointerEventData& e) {
    if (e.button != 0) return;
    updateDrag(e);
}

// ---------------- input field ----------------
void InputField::set(std::string t, bool notify) {
    // A limit of zero or less means no limit.
    if (characterLimit > 0) {
        // The limit counts characters (code points), not bytes.
        size_t i = 0;
        int count = 0;
        while (i < t.size() && count < characterLimit) {
            unsigned char c = static_cast<unsigned char>(t[i]);
            // The lead byte of a UTF-8 sequence tells its length; a byte that is no valid lead
            // counts as one character. With a limit of 2, "aé€" (1 + 2 + 3 bytes) is cut after
            // byte 3.
            i += c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
            ++count;
        }
        // A sequence broken off at the end can carry i past the size, so the text is only ever
        // shortened here, never grown.
        if (i < t.size()) t.resize(i);
    }
    // Compared after the cut, so typing past the limit changes nothing and sends no event.
    if (t == text_) return;
    text_ = std::move(t);
    show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::setText(std::string t) { set(std::move(t), true); }
void InputField::SetTextWithoutNotify(std::string t) { set(std::move(t), false); }

void InputField::show() {
    if (Graphic* g = textComponent.get()) {
        if (auto* tx = dynamic_cast<Text*>(g)) tx->setText(text_);
        else if (auto* lt = dynamic_cast<LegacyText*>(g)) lt->setText(text_);
    }
    // The placeholder shows only while the text is empty.
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::Submit(std::string typed) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Focus is set first because DeactivateInputField sends onEndEdit only for a focused field;
    // without it, submitting to a field nobody had clicked would never end the edit.
    focused_ = true;
    setText(std::move(typed));
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (isActiveAndEnabled() && IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not send
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    ActivateInputField();
}

// ---------------- clicks by path ----------------
bool ClickButtonAtPath(const std::string& path) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return false;
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    SceneObject* found = nullptr;
    for (SceneObject* root : rt->RootObjects(true)) {
        if (root->name() != head) continue;
        if (slash == std::string::npos) {
            found = root;
        } else if (Transform* t = root->transform().Find(path.substr(slash + 1))) {
            found = &t->sceneObject();
        }
        // Several roots can share a name. The search goes on until the path leads to an active
        // object; if none is active, the last match is used.
        if (found && found->activeInHierarchy()) break;
    }
    if (!found) {
        Log::Warning("Input script: no object at '" + path + "' to click");
        return false;
    }
    if (auto* b = found->GetComponent<Button>()) {
        b->Click();
        return true;
    }
    if (auto* t = found->GetComponent<Toggle>()) {
        t->Click();
        return true;
    }
    PointerEventData e;
    if (RectTransform* r = found->GetComponent<RectTransform>()) {
        Rect box = r->rect();
        // The click lands at the centre of the rectangle, converted without a camera. An object
        // without a rectangle keeps the event's default position.
        e.position = e.pressPosition =
            RectTransformUtility::WorldToScreenPoint(nullptr, r->transform().TransformPoint({box.center().x, box.center().y, 0}));
    }
    // A handler may destroy the object, so the reference is tested before the release and again
    // before the click.
    Ref<SceneObject> keep(found);
    if (found->GetComponent<PointerBindings>()) {
        // A tap in place: the press, the release, then the click.
        UIEventSystem::Execute<IPointerDownHandler>(found, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        if (keep) UIEventSystem::Execute<IPointerUpHandler>(found, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        if (keep) UIEventSystem::Execute<IPointerClickHandler>(found, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        return true;
    }
    if (UIEventSystem::Execute<IPointerClickHandler>(found, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }))
        return true;
    // Last resort, for an object with a collider and no click handler.
    if (found->GetComponent<Collider>() && UIEventSystem::SendClicked(*found)) return true;
    Log::Warning("Input script: '" + path + "' has nothing to click");
    return false;
}

}  // namespace engine
