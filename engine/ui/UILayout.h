#pragma once
// Layout groups (horizontal, vertical, grid), content size fitters, layout elements and the layout rebuild.
//
// A rebuild works per axis, horizontal first: sizes are gathered bottom-up (minimum, preferred, flexible),
// then set top-down (a fitter sizes its own rectangle, a group places its children). Children laid out by a
// group get anchors at the group's upper left, as placed elements do. An element's sizes: a LayoutElement's
// values where set (>= 0), else a group's totals, a text's preferred size or an image's sprite size; a group
// that does not control its children's size uses their size deltas. Inactive children and children with
// ignoreLayout are left alone. The UI pass rebuilds a canvas when something under it changed; LayoutRebuilder
// rebuilds one rectangle now.
#include "engine/core/Behaviour.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct LayoutPadding {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    static void Describe(TypeTable<LayoutPadding>& t) {
        t.Field("left", &LayoutPadding::left)
         .Field("right", &LayoutPadding::right)
         .Field("top", &LayoutPadding::top)
         .Field("bottom", &LayoutPadding::bottom);
    }
};

class LayoutElement : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }
    static constexpr const char* TypeName = "LayoutElement";
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    static void Describe(TypeTable<LayoutElement>& t) {
        t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
         .Field("minWidth", &LayoutElement::minWidth)
         .Field("minHeight", &LayoutElement::minHeight)
         .Field("preferredWidth", &LayoutElement::preferredWidth)
         .Field("preferredHeight", &LayoutElement::preferredHeight)
         .Field("flexibleWidth", &LayoutElement::flexibleWidth)
         .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }
};

class LayoutGroup : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }
    static constexpr const char* TypeName = "LayoutGroup";
    LayoutPadding padding;
    int childAlignment = 0;  // 0..8, upper left to lower right, row by row

    // The children the group lays out: active, with a rectangle, not ignoring layout, in order.
    std::vector<RectTransform*> layoutChildren() const;
    static void Describe(TypeTable<LayoutGroup>& t) {
        t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
    }
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* TypeName = "HorizontalOrVerticalLayoutGroup";
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = false, childControlHeight = false;
    bool reverseArrangement = false;
    virtual bool isVertical() const { return false; }
    static void Describe(TypeTable<HorizontalOrVerticalLayoutGroup>& t) {
        t.Base<LayoutGroup>()
         .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
         .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
         .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
         .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
         .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
         .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
    }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* TypeName = "HorizontalLayoutGroup";
    static void Describe(TypeTable<HorizontalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static constexpr const char* TypeName = "VerticalLayoutGroup";
    bool isVertical() const override { return true; }
    static void Describe(TypeTable<VerticalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    static constexpr const char* TypeName = "GridLayoutGroup";
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int startCorner = 0;      // 0 upper left, 1 upper right, 2 lower left, 3 lower right
    int startAxis = 0;        // 0 horizontal, 1 vertical
    int constraint = 0;       // 0 flexible, 1 fixed column count, 2 fixed row count
    int constraintCount = 2;
    static void Describe(TypeTable<GridLayoutGroup>& t) {
        t.Base<LayoutGroup>()
         .Field("cellSize", &GridLayoutGroup::cellSize)
         .Field("spacing", &GridLayoutGroup::spacing)
         .Field("startCorner", &GridLayoutGroup::startCorner)
         .Field("startAxis", &GridLayoutGroup::startAxis)
         .Field("constraint", &GridLayoutGroup::constraint)
         .Field("constraintCount", &GridLayoutGroup::constraintCount);
    }
};

class ContentSizeFitter : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }
    static constexpr const char* TypeName = "ContentSizeFitter";
    int horizontalFit = 0;  // 0 unconstrained, 1 minimum size, 2 preferred size
    int verticalFit = 0;
    static void Describe(TypeTable<ContentSizeFitter>& t) {
        t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
    }
};

class LayoutRebuilder {
public:
    // Lays out the rectangle and everything below it now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Has the UI pass lay out the rectangle's canvas again, changed or not.
    static void MarkLayoutForRebuild(RectTransform& r) {
        if (r.sceneObjectPtr()) r.sceneObject().notifyChanged();
    }
};

// Sizes an element offers a layout (as the rebuild sees them).
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes GetLayoutSizes(RectTransform& element, int axis);

// For a component whose public fields a rebuild reads (a layout group, element or fitter, or a legacy text
// that a layout measures): a digest of those fields, so a pass can tell they changed. (The sprite of a measured
// image is watched by the pass itself.)
using LayoutDigest = uint64_t (*)(const Component&);
LayoutDigest LayoutDigestOf(const Component& c, bool measured);

}  // namespace engine
