#pragma once
// Scroll views: content moved inside a viewport by drags, with elastic or clamped edges and inertia.
//
// Normalized positions run from 0 (content's left or bottom edge at the viewport's) to 1 (right or top edge);
// content no larger than the viewport reads 0 (or 1 when pushed past its start). Movement is stepped on
// unscaled time after the per-frame steps, so it runs while the game is paused.
#include "engine/core/Behaviour.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIEvents.h"

namespace engine {

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };
inline EnumNameList EnumNames(ScrollMovement) {
    static constexpr EnumName names[] = {
        {"Unrestricted", ScrollMovement::Unrestricted}, {"Elastic", ScrollMovement::Elastic},
        {"Clamped", ScrollMovement::Clamped}};
    return names;
}

class ScrollView : public Behaviour,
                   public UIAnimated,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr const char* TypeName = "ScrollView";
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    int movementType = 1;  // ScrollMovement
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Vector2 velocity;
    UICallbacks<Vector2> onValueChanged;

    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float v) { setNormalized(v, 0); }
    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float v) { setNormalized(v, 1); }
    Vector2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(const Vector2& v) {
        setNormalized(v.x, 0);
        setNormalized(v.y, 1);
    }
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void OnEnable() override;
    void OnDisable() override { dragging_ = false; velocity = {}; }
    bool StepUI(float unscaledDt) override;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    static void Describe(TypeTable<ScrollView>& t) {
        t.Field("content", &ScrollView::content)
         .Field("viewport", &ScrollView::viewport)
         .Field("horizontal", &ScrollView::horizontal)
         .Field("vertical", &ScrollView::vertical)
         .Field("movementType", &ScrollView::movementType)
         .Field("elasticity", &ScrollView::elasticity)
         .Field("inertia", &ScrollView::inertia)
         .Field("decelerationRate", &ScrollView::decelerationRate)
         .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
         .Field("onValueChanged", &ScrollView::onValueChanged);
    }

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Box& o) const { return min == o.min && max == o.max; }
    };
    RectTransform* viewRect() const;
    void updateBounds();
    Vector2 calculateOffset(const Vector2& delta) const;
    void setContentAnchoredPosition(Vector2 p);
    void setNormalized(float v, int axis);
    void updatePrevious();

    Box view_, content_, prevView_, prevContent_;
    Vector2 prevPosition_;
    Vector2 pointerStart_, contentStart_;
    bool dragging_ = false;
    bool registered_ = false;
};

}  // namespace engine
