#pragma once
// UI rectangles: the 2D layout of a UI element, kept beside the object's plain Transform.
//
// A RectTransform holds anchors, pivot and size delta; the anchored position is the pivot's offset from the
// anchor reference point, and is stored in the Transform's local x and y (z is the anchored depth):
//   parent rect P (in the parent's local space), rect size S = P.size x (anchorMax - anchorMin) + sizeDelta,
//   reference point R = P.min + P.size x (anchorMin + (anchorMax - anchorMin) x pivot),
//   local position = R + anchoredPosition, own rect = (-pivot x S, S).
// The parent rectangle is the parent object's RectTransform (none: a zero rectangle at the origin).
// Resizing a rectangle keeps its children's anchored positions; moving the Transform directly (world position,
// local position) moves the anchored position with it; re-parenting keeping local values keeps the anchored
// position, as a UI element dropped into a new parent would.
//
// Content adds it as the component "RectTransform" with fields anchorMin, anchorMax, pivot, sizeDelta and
// anchoredPosition (the latter wins over the object's "position" x and y).
#include <array>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class RectTransform;

namespace detail {
// The anchored position as a field: content and copies hand their value over until the element is placed.
struct AnchoredPositionField {
    RectTransform* owner = nullptr;
    Vector2 value;
    bool pending = false;
    bool fromCopy = false;
    Vector3 copiedLocal;  // the source's local position when copied
};
}  // namespace detail

template <>
struct FieldCodec<detail::AnchoredPositionField> {
    static constexpr bool hasRefs = false;
    static void read(const Json& v, detail::AnchoredPositionField& out, LoadContext& ctx);
    static void write(const detail::AnchoredPositionField& v, Json& out);
    static void copy(const detail::AnchoredPositionField& s, detail::AnchoredPositionField& d);
    static void remap(detail::AnchoredPositionField&, const RefMapper&) {}
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    uint32_t kindBits() const override { return kKindUI; }

public:
    static constexpr const char* TypeName = "RectTransform";
    RectTransform();

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const { return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2(1, 1) - pivot_); }

    void setAnchorMin(const Vector2& v);
    void setAnchorMax(const Vector2& v);
    void setAnchors(const Vector2& min, const Vector2& max);
    void setPivot(const Vector2& v);
    void setSizeDelta(const Vector2& v);
    void setAnchoredPosition(const Vector2& v);
    void setAnchoredPosition3D(const Vector3& v);
    void setOffsetMin(const Vector2& v);
    void setOffsetMax(const Vector2& v);
    // Sets the size along one axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Pins the rectangle at an inset from one parent edge with a size (anchors move to that edge).
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The rectangle in its own local space (x, y = its lower-left corner relative to the pivot).
    Rect rect() const;
    Vector2 size() const;
    // Lower left, upper left, upper right, lower right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // The parent's rectangle, none when the parent is not a UI rectangle.
    RectTransform* parentRect() const;
    bool parentIsRect() const { return parentRect() != nullptr; }

    // World position of the pivot (the canvas mapping places root canvases, see UICanvas.h).
    Vector3 position() const { return transform().position(); }
    void setPosition(const Vector3& p) { transform().setPosition(p); }
    Vector3 localScale() const { return transform().localScale(); }
    void setLocalScale(const Vector3& s) { transform().setLocalScale(s); }

    // Brings this element's and its descendants' local positions in line with their rectangles.
    void ForceUpdateRectTransforms();

    void Awake() override;
    void OnAddedToObject() override;
    void OnLocalTransformChanged(bool reparented) override;

    // Forgets the cached sizes of this rectangle and of the rectangles below it.
    void InvalidateSize() const;
    void InvalidateChildSizes() const;

    static void Describe(TypeTable<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin_)
         .Field("anchorMax", &RectTransform::anchorMax_)
         .Field("pivot", &RectTransform::pivot_)
         .Field("sizeDelta", &RectTransform::sizeDelta_)
         .Field("anchoredPosition", &RectTransform::anchored_);
    }

    // Internal: the reference point for a given parent rectangle.
    Vector2 referencePoint(const Rect& parent) const;
    Vector2 sizeIn(const Rect& parent) const;
    Vector2 anchoredForCopy() const;

private:
    friend struct FieldCodec<detail::AnchoredPositionField>;
    Rect parentRectValue() const;
    // Reconciles the stored layout with the Transform (see the header comment).
    void sync() const;
    void record(const Vector2& ref) const;
    template <class F>
    void editRect(F&& change);
    void syncDescendants() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable detail::AnchoredPositionField anchored_;

    // The size, kept until this rectangle or one above it changes (an unknown size means every rectangle
    // below is unknown too, so invalidation stops where it finds one).
    mutable Vector2 size_;
    mutable bool sizeKnown_ = false;
    mutable bool synced_ = false;
    mutable Vector2 lastLocal_;
    mutable Vector2 lastRef_;
    mutable Vector2 lastAnchored_;
};

// What a camera looks like to the UI: enough to place camera-space canvases and cast pointer rays.
struct UICameraView {
    Vector3 position;
    Quaternion rotation;
    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;  // vertical, degrees
};

// The screen the UI lays out against (pixels) and the view of a camera object, from the UI system's sources.
Vector2 UIScreenSize();
bool UICameraViewOf(const SceneObject* camera, UICameraView& out);

// A ray through a screen point: with no camera (or one without a view) straight along +z from (x, y, 0),
// as overlay canvases map screen pixels to world x and y.
struct UIRay {
    Vector3 origin, direction;
    bool overlay = true;
};
UIRay ScreenPointToUIRay(const SceneObject* camera, const Vector2& screen);

class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen,
                                             const SceneObject* camera = nullptr);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const SceneObject* camera, Vector2& local);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen,
                                                   const SceneObject* camera, Vector3& world);
    static Vector2 WorldToScreenPoint(const SceneObject* camera, const Vector3& world);
};

}  // namespace engine
