#pragma once
// Buttons, toggles, sliders and input fields, and the callback lists that content binds to methods by name.
//
// A bound call in content: {"target": "Canvas/Menu", "method": "Loadlevel", "arg": 3}
//   target     a path inside the same file (or {"resource": ...}); the method is looked up on the target's
//              components in order, or only on "component" when given ({"component": "main_menu_controller"})
//   method     a method in the component's reflection table (Message entries)
//   arg        optional: an int, float, string or bool; without it the control's own value is passed
//              (a toggle's state, a slider's value, an input field's text) when the method takes one
// A missing target or method, or an argument of the wrong kind, is a content error naming file, object,
// component and key. Calls run in list order, then the listeners added in code; each is guarded.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Message.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIText.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;
    std::string component;  // type name, or empty for the first component that has the method
    std::string method;
    MessageArg arg;         // monostate: pass the control's value (or nothing)

    // Calls it; false (with a warning) when the target is gone or has no such method.
    bool Invoke(const MessageArg& dynamicArg) const;
};

template <>
struct FieldCodec<PersistentCall> {
    static constexpr bool hasRefs = true;
    static void read(const Json& v, PersistentCall& out, LoadContext& ctx);
    static void write(const PersistentCall& c, Json& out);
    static void copy(const PersistentCall& s, PersistentCall& d) { d = s; }
    static void remap(PersistentCall& c, const RefMapper& map) {
        if (Object* o = c.target.get()) c.target = map(o);
    }
};

namespace detail {
template <class A>
MessageArg ToMessageArg(const A& a) {
    if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                  std::is_same_v<A, std::string>)
        return MessageArg(a);
    else return MessageArg();
}
void GuardCallback(const std::function<void()>& fn);
}  // namespace detail

// Calls bound in content plus listeners added in code.
template <class... A>
class UICallbacks {
public:
    std::vector<PersistentCall> persistent;
    Event<A...> listeners;

    uint64_t AddListener(std::function<void(A...)> fn) { return listeners.Add(std::move(fn)); }
    void RemoveListener(uint64_t token) { listeners.Remove(token); }
    void RemoveAllListeners() { listeners.Clear(); }

    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
    void AddPersistentListener() { persistent.emplace_back(); }
    // Points the stored call at index to (target, method [, argument]); out of range appends.
    void SetPersistentListener(int index, Object* target, std::string method, MessageArg arg = {}) {
        if (index < 0) return;
        if (index >= static_cast<int>(persistent.size())) persistent.resize(static_cast<size_t>(index) + 1);
        PersistentCall& c = persistent[static_cast<size_t>(index)];
        c.target = target;
        c.component.clear();
        c.method = std::move(method);
        c.arg = std::move(arg);
    }

    void Invoke(A... args) {
        MessageArg dynamicArg;
        if constexpr (sizeof...(A) > 0) dynamicArg = detail::ToMessageArg(std::get<0>(std::tie(args...)));
        auto calls = persistent;  // a call may edit the list
        for (const PersistentCall& c : calls)
            detail::GuardCallback([&] { c.Invoke(dynamicArg); });
        detail::GuardCallback([&] { listeners.Raise(args...); });
    }
};

template <class... A>
struct FieldCodec<UICallbacks<A...>> {
    using V = std::vector<PersistentCall>;
    static constexpr bool hasRefs = true;
    static void read(const Json& v, UICallbacks<A...>& out, LoadContext& ctx) { FieldCodec<V>::read(v, out.persistent, ctx); }
    static void write(const UICallbacks<A...>& e, Json& out) { FieldCodec<V>::write(e.persistent, out); }
    static void copy(const UICallbacks<A...>& s, UICallbacks<A...>& d) { FieldCodec<V>::copy(s.persistent, d.persistent); }
    static void remap(UICallbacks<A...>& e, const RefMapper& m) { FieldCodec<V>::remap(e.persistent, m); }
};

// What every control shares: the interactable switch and the canvas groups above it.
class Selectable : public Behaviour {
public:
    static constexpr const char* TypeName = "Selectable";
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    void setInteractable(bool on) { interactable = on; }

    static void Describe(TypeTable<Selectable>& t) {
        t.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
    }
};

class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "Button";
    UICallbacks<> onClick;

    // Presses the button as a tap would: nothing while inactive, disabled or not interactable.
    void Click();
    void OnPointerClick(PointerEventData& e) override;

    static void Describe(TypeTable<Button>& t) { t.Base<Selectable>().Field("onClick", &Button::onClick).Message("Click", &Button::Click); }
};

class Toggle;

// Keeps at most one of its toggles on (none when switching off is allowed).
class ToggleGroup : public Behaviour {
public:
    static constexpr const char* TypeName = "ToggleGroup";
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle& t);
    bool AnyTogglesOn() const;
    static void Describe(TypeTable<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "Toggle";
    Ref<Graphic> graphic;  // shown while on
    Ref<ToggleGroup> group;
    UICallbacks<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void Click();
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override { showGraphic(); }

    static void Describe(TypeTable<Toggle>& t) {
        t.Base<Selectable>()
         .Field("isOn", &Toggle::isOn_)
         .Field("graphic", &Toggle::graphic)
         .Field("group", &Toggle::group)
         .Field("onValueChanged", &Toggle::onValueChanged)
         .Message("Click", &Toggle::Click);
    }

private:
    void set(bool on, bool notify);
    void showGraphic();
    bool isOn_ = true;
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
inline EnumNameList EnumNames(SliderDirection) {
    static constexpr EnumName names[] = {
        {"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}};
    return names;
}

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    static constexpr const char* TypeName = "Slider";
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    int direction = 0;  // SliderDirection
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UICallbacks<float> onValueChanged;

    float value() const;
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnEnable() override { updateVisuals(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    static void Describe(TypeTable<Slider>& t) {
        t.Base<Selectable>()
         .Field("minValue", &Slider::minValue)
         .Field("maxValue", &Slider::maxValue)
         .Field("wholeNumbers", &Slider::wholeNumbers)
         .Field("value", &Slider::value_)
         .Field("direction", &Slider::direction)
         .Field("fillRect", &Slider::fillRect)
         .Field("handleRect", &Slider::handleRect)
         .Field("onValueChanged", &Slider::onValueChanged);
    }

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void updateDrag(PointerEventData& e);
    float value_ = 0;
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "InputField";
    int characterLimit = 0;  // 0: none
    Ref<Graphic> textComponent;  // a Text or LegacyText showing the text
    Ref<Graphic> placeholder;
    UICallbacks<std::string> onValueChanged;
    UICallbacks<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    void SetTextWithoutNotify(std::string t);
    // The player typed this and confirmed: the text changes, then editing ends.
    void Submit(std::string typed);
    void ActivateInputField();
    void DeactivateInputField();
    bool isFocused() const { return focused_; }
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override { show(); }

    static void Describe(TypeTable<InputField>& t) {
        t.Base<Selectable>()
         .Field("text", &InputField::text_)
         .Field("characterLimit", &InputField::characterLimit)
         .Field("textComponent", &InputField::textComponent)
         .Field("placeholder", &InputField::placeholder)
         .Field("onValueChanged", &InputField::onValueChanged)
         .Field("onEndEdit", &InputField::onEndEdit);
    }

private:
    void set(std::string t, bool notify);
    void show();
    std::string text_;
    bool focused_ = false;
};

// Pointer events bound to calls in content, for a control that acts on press and release as well as on click
// (a button held to charge, a button held to block):
//   {"type": "PointerBindings", "fields": {"onPointerDown": [{"target": "Player", "method": "DefendButtonDown"}],
//                                           "onPointerUp": [{"target": "Player", "method": "DefendButtonUp"}]}}
// Each list is bound like a button's onClick (see the top of this file); the calls take no pointer data, only a
// stored "arg". The object takes every pointer event it sits under, bound or not, as any handler does: a press
// on it is its press, a drag from it is its drag. A release that follows a drag from it is still a release.
class PointerBindings : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    static constexpr const char* TypeName = "PointerBindings";
    UICallbacks<> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(); }
    void OnBeginDrag(PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.Invoke(); }

    static void Describe(TypeTable<PointerBindings>& t) {
        t.Field("onPointerDown", &PointerBindings::onPointerDown)
         .Field("onPointerUp", &PointerBindings::onPointerUp)
         .Field("onPointerClick", &PointerBindings::onPointerClick)
         .Field("onBeginDrag", &PointerBindings::onBeginDrag)
         .Field("onDrag", &PointerBindings::onDrag)
         .Field("onEndDrag", &PointerBindings::onEndDrag);
    }
};

// Clicks what is at an object path of the loaded scenes ("Canvas/Panel/Ok") as a tap in place would: a button
// or toggle clicks; pointer bindings get down, up and click; another click handler its click; a world object
// with a collider its click step (Behaviour::OnClicked). False with a warning when there is nothing to click.
// Input scripts use it.
bool ClickButtonAtPath(const std::string& path);

}  // namespace engine
