/*
 * Lays out a tree of rectangles and digests the fields such a layout depends on. For an axis, calc
 * stores sizes in a Rebuild and set then writes rectangles from them. Widths are written before
 * heights are measured, since a flexible grid counts its rows from its width.
 * LayoutGroup::layoutChildren feeds both steps, so a group measures and places the same children.
 * The digests share no state with the rebuild.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {

// Treats a disabled or inactive component as absent, so switching one off drops it from measuring
// and placing alike.
template <class T>
T* Enabled(const SceneObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

bool Ignored(const SceneObject& o) {
    auto* le = Enabled<LayoutElement>(o);
    return le && le->ignoreLayout;
}

// Gives the share of spare room to leave before the content: 0 is left or top, 1 right or bottom.
// Alignment 5 is column 2, row 1, so 1 across and 0.5 down.
float AlignmentOnAxis(const LayoutGroup& g, int axis) {
    int a = math::Clamp(g.childAlignment, 0, 8);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

struct Rebuild {
    std::unordered_map<RectTransform*, std::array<LayoutSizes, 2>> sizes;

    // Measures afresh when calc did not reach the rectangle. A found entry answers for both axes
    // though calc fills just one, so asking for the other axis would return zeros.
    LayoutSizes own(RectTransform& r, int axis) {
        auto it = sizes.find(&r);
        if (it != sizes.end()) return it->second[static_cast<size_t>(axis)];
        return measure(r, axis);
    }

    // The element's own sizes from its components (children are measured first when it is a group).
    LayoutSizes measure(RectTransform& r, int axis) {
        SceneObject& o = r.sceneObject();
        LayoutSizes s;
        if (auto* g = Enabled<HorizontalOrVerticalLayoutGroup>(o)) {
            s = lineTotals(*g, r, axis);
        } else if (auto* g2 = Enabled<GridLayoutGroup>(o)) {
            s = gridTotals(*g2, r, axis);
        } else if (auto* t = Enabled<Text>(o)) {
            s.preferred = axis == 0 ? t->preferredWidth() : t->preferredHeight();
        } else if (auto* lt = Enabled<LegacyText>(o)) {
            s.preferred = axis == 0 ? lt->preferredWidth() : lt->preferredHeight();
        } else if (auto* img = Enabled<Image>(o)) {
            if (Sprite* sp = img->sprite.get()) s.preferred = sp->size[axis];
        }
        if (auto* le = Enabled<LayoutElement>(o)) {
            float mn = axis == 0 ? le->minWidth : le->minHeight;
            float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
            float fx = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
            // Negative means unset, while 0 is a real value that overrides: a preferredWidth of 0
            // cancels a text's own width.
            if (mn >= 0) s.min = mn;
            if (pr >= 0) s.preferred = pr;
            if (fx >= 0) s.flexible = fx;
        }
        // An element with min 80 and preferred 50 ends with 80 for both, as setLine interpolates
        // from min up to preferred.
        s.preferred = math::Max(s.min, s.preferred);
        return s;
    }

    void calc(RectTransform& r, int axis) {
        for (Transform* c : r.transform().children())
            if (c->sceneObject().activeInHierarchy())
                if (auto* cr = c->sceneObject().GetComponent<RectTransform>()) calc(*cr, axis);
        sizes[&r][static_cast<size_t>(axis)] = measure(r, axis);
    }

    // Without control the child keeps its present size, so min and preferred are equal.
    // Force-expand then still earns it a share of the surplus, which widens its slot but not the
    // child.
    LayoutSizes childSizes(RectTransform& child, int axis, bool control, bool forceExpand) {
        LayoutSizes s;
        if (!control) {
            s.min = s.preferred = child.sizeDelta()[axis];
        } else {
            s = own(child, axis);
        }
        if (forceExpand) s.flexible = math::Max(s.flexible, 1.f);
        return s;
    }

    std::vector<RectTransform*> ordered(const HorizontalOrVerticalLayoutGroup& g) {
        auto kids = g.layoutChildren();
        if (g.reverseArrangement) std::reverse(kids.begin(), kids.end());
        return kids;
    }

    LayoutSizes lineTotals(HorizontalOrVerticalLayoutGroup& g, RectTransform&, int axis) {
        float pad = static_cast<float>(axis == 0 ? g.padding.horizontal() : g.padding.vertical());
        bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
        bool expand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
        // True on the axis across the line: height for a horizontal group, width for a vertical
        // one.
        bool other = g.isVertical() ^ (axis == 1);
        LayoutSizes t{pad, pad, 0};
        auto kids = ordered(g);
        for (RectTransform* c : kids) {
            LayoutSizes s = childSizes(*c, axis, control, expand);
            if (other) {
                t.min = math::Max(s.min + pad, t.min);
                t.preferred = math::Max(s.preferred + pad, t.preferred);
                t.flexible = math::Max(s.flexible, t.flexible);
            } else {
                t.min += s.min + g.spacing;
                t.preferred += s.preferred + g.spacing;
                t.flexible += s.flexible;
            }
        }
        if (!other && !kids.empty()) {
            // The loop added a spacing after each child, the last included. Three children of 50
            // with spacing 10 and padding 5 on both sides give 10 + 180 - 10 = 180.
            t.min -= g.spacing;
            t.preferred -= g.spacing;
        }
        t.preferred = math::Max(t.min, t.preferred);
        return t;
    }

    LayoutSizes gridTotals(GridLayoutGroup& g, RectTransform& r, int axis) {
        int n = static_cast<int>(g.layoutChildren().size());
        int count = math::Max(1, g.constraintCount);
        LayoutSizes t;
        if (axis == 0) {
            int minCols, prefCols;
            if (g.constraint == 1) minCols = prefCols = count;
            else if (g.constraint == 2) minCols = prefCols = math::CeilToInt(static_cast<float>(n) / static_cast<float>(count) - 0.001f);
            else {
                // Without a constraint the grid aims for a square: 7 children prefer ceil(2.65) =
                // 3 columns, but it can go down to 1.
                minCols = 1;
                prefCols = math::CeilToInt(std::sqrt(static_cast<float>(n)));
            }
            float pad = static_cast<float>(g.padding.horizontal());
            t.min = pad + (g.cellSize.x + g.spacing.x) * static_cast<float>(minCols) - g.spacing.x;
            t.preferred = pad + (g.cellSize.x + g.spacing.x) * static_cast<float>(prefCols) - g.spacing.x;
        } else {
            int minRows;
            // The small subtraction keeps a rounding error from adding a row: 6 children in 3
            // columns give 2 rows, 7 give 3.
            if (g.constraint == 1) minRows = math::CeilToInt(static_cast<float>(n) / static_cast<float>(count) - 0.001f);
            else if (g.constraint == 2) minRows = count;
            else {
                float width = r.rect().width;
                int cellsX = math::Max(1, math::FloorToInt((width - static_cast<float>(g.padding.horizontal()) + g.spacing.x + 0.001f) /
                                                           (g.cellSize.x + g.spacing.x)));
                minRows = math::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsX));
            }
            t.min = t.preferred = static_cast<float>(g.padding.vertical()) + (g.cellSize.y + g.spacing.y) * static_cast<float>(minRows) - g.spacing.y;
        }
        t.preferred = math::Max(t.min, t.preferred);
        return t;
    }

    // Takes pos as the distance from the parent's left or top edge; y grows upwards, hence the
    // negation and the 1 - pivot. With pos 10, size 40 and pivot 0.25, x is 10 + 10 = 20 and y is
    // -10 - 30 = -40.
    static void place(RectTransform& child, int axis, float pos, float size) {
        child.setAnchors({0, 1}, {0, 1});
        Vector2 sd = child.sizeDelta();
        sd[axis] = size;
        child.setSizeDelta(sd);
        Vector2 ap = child.anchoredPosition();
        ap[axis] = axis == 0 ? pos + size * child.pivot()[axis] : -pos - size * (1 - child.pivot()[axis]);
        child.setAnchoredPosition(ap);
    }
    static void place(RectTransform& child, int axis, float pos) { place(child, axis, pos, child.sizeDelta()[axis]); }

    // The required size excludes padding. In a width of 200 with padding 10 on both sides, content
    // of 100 leaves 80, so centring starts it at 10 + 40 = 50. A negative surplus makes centred
    // content stick out on both sides.
    static float startOffset(const LayoutGroup& g, const RectTransform& r, int axis, float required) {
        float need = required + static_cast<float>(axis == 0 ? g.padding.horizontal() : g.padding.vertical());
        float surplus = r.rect().size()[axis] - need;
        return static_cast<float>(axis == 0 ? g.padding.left : g.padding.top) + surplus * AlignmentOnAxis(g, axis);
    }

    void setLine(HorizontalOrVerticalLayoutGroup& g, RectTransform& r, int axis) {
        float size = r.rect().size()[axis];
        bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
        bool expand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
        float align = AlignmentOnAxis(g, axis);
        bool other = g.isVertical() ^ (axis == 1);
        float pad = static_cast<float>(axis == 0 ? g.padding.horizontal() : g.padding.vertical());
        auto kids = ordered(g);
        if (other) {
            float inner = size - pad;
            for (RectTransform* c : kids) {
                LayoutSizes s = childSizes(*c, axis, control, expand);
                // With 180 inside the padding, a child of min 20 and preferred 50 gets 50, or the
                // full 180 if it is flexible; min wins when the room is smaller.
                float required = math::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
                float start = startOffset(g, r, axis, required);
                if (control) place(*c, axis, start, required);
                else place(*c, axis, start + (required - c->sizeDelta()[axis]) * align);
            }
            return;
        }
        LayoutSizes total = own(r, axis);
        float pos = static_cast<float>(axis == 0 ? g.padding.left : g.padding.top);
        float flexMul = 0;
        float surplus = size - total.preferred;
        if (surplus > 0) {
            // With no flexible child the whole run is shifted by the alignment; pad is subtracted
            // because startOffset adds it again. Otherwise a surplus of 60 over a flexible total
            // of 3 gives 20 a unit.
            if (total.flexible == 0) pos = startOffset(g, r, axis, total.preferred - pad);
            else if (total.flexible > 0) flexMul = surplus / total.flexible;
        }
        float lerp = 0;
        // With min 100, preferred 200 and a size of 150, each child lands halfway between its own
        // min and preferred. Equal totals would divide by zero, so lerp stays 0.
        if (total.min != total.preferred) lerp = math::Clamp01((size - total.min) / (total.preferred - total.min));
        for (RectTransform* c : kids) {
            LayoutSizes s = childSizes(*c, axis, control, expand);
            float childSize = math::Lerp(s.min, s.preferred, lerp) + s.flexible * flexMul;
            if (control) place(*c, axis, pos, childSize);
            else place(*c, axis, pos + (childSize - c->sizeDelta()[axis]) * align);
            pos += childSize + g.spacing;
        }
    }

    void setGrid(GridLayoutGroup& g, RectTransform& r, int axis) {
        auto kids = g.layoutChildren();
        if (axis == 0) {
            // The horizontal pass only sizes the cells. Positions wait for the vertical pass,
            // since wrapping and alignment need both the width and the height settled.
            for (RectTransform* c : kids) {
                c->setAnchors({0, 1}, {0, 1});
                c->setSizeDelta(g.cellSize);
            }
            return;
        }
        int n = static_cast<int>(kids.size());
        if (n == 0) return;
        Vector2 size = r.rect().size();
        int cellsX = 1, cellsY = 1;
        int count = math::Max(1, g.constraintCount);
        if (g.constraint == 1) {
            cellsX = count;
            if (n > cellsX) cellsY = n / cellsX + (n % cellsX > 0 ? 1 : 0);
        } else if (g.constraint == 2) {
            cellsY = count;
            if (n > cellsY) cellsX = n / cellsY + (n % cellsY > 0 ? 1 : 0);
        } else {
            // One spacing is added back because the last cell has none after it: a width of 320
            // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 guards such
            // an exact fit against rounding down.
            cellsX = g.cellSize.x + g.spacing.x <= 0 ? n
                     : math::Max(1, math::FloorToInt((size.x - static_cast<float>(g.padding.horizontal()) + g.spacing.x + 0.001f) /
                                                     (g.cellSize.x + g.spacing.x)));
            cellsY = g.cellSize.y + g.spacing.y <= 0 ? n
                     : math::Max(1, math::FloorToInt((size.y - static_cast<float>(g.padding.vertical()) + g.spacing.y + 0.001f) /
                                                     (g.cellSize.y + g.spacing.y)));
        }
        int cornerX = g.startCorner % 2, cornerY = g.startCorner / 2;
        int perMain, actualX, actualY;
        if (g.startAxis == 0) {
            perMain = cellsX;
            // Counts the columns and rows in use, not those that would fit, so two children in a
            // five-column grid are aligned as a block of two.
            actualX = math::Clamp(cellsX, 1, n);
            actualY = math::Clamp(cellsY, 1, math::CeilToInt(static_cast<float>(n) / static_cast<float>(perMain)));
        } else {
            perMain = cellsY;
            actualY = math::Clamp(cellsY, 1, n);
            actualX = math::Clamp(cellsX, 1, math::CeilToInt(static_cast<float>(n) / static_cast<float>(perMain)));
        }
        Vector2 required(static_cast<float>(actualX) * g.cellSize.x + static_cast<float>(actualX - 1) * g.spacing.x,
                         static_cast<float>(actualY) * g.cellSize.y + static_cast<float>(actualY - 1) * g.spacing.y);
        Vector2 start(startOffset(g, r, 0, required.x), startOffset(g, r, 1, required.y));
        for (int i = 0; i < n; ++i) {
            int px, py;
            if (g.startAxis == 0) {
                px = i % perMain;
                py = i / perMain;
            } else {
                px = i / perMain;
                py = i % perMain;
            }
            // Mirrors within the used columns and rows, so another start corner reorders the
            // children but leaves the block where it is: of 3 columns, 0 becomes 2.
            if (cornerX == 1) px = actualX - 1 - px;
            if (cornerY == 1) py = actualY - 1 - py;
            RectTransform* c = kids[static_cast<size_t>(i)];
            place(*c, 0, start.x + (g.cellSize.x + g.spacing.x) * static_cast<float>(px), g.cellSize.x);
            place(*c, 1, start.y + (g.cellSize.y + g.spacing.y) * static_cast<float>(py), g.cellSize.y);
        }
    }

    void set(RectTransform& r, int axis) {
        SceneObject& o = r.sceneObject();
        // The fitter must go before the group, which reads the rectangle's size to share it out.
        if (auto* f = Enabled<ContentSizeFitter>(o)) {
            int fit = axis == 0 ? f->horizontalFit : f->verticalFit;
            if (fit == 1 || fit == 2) {
                LayoutSizes s = own(r, axis);
                r.SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), fit == 1 ? s.min : s.preferred);
            }
        }
        if (auto* g = Enabled<HorizontalOrVerticalLayoutGroup>(o)) setLine(*g, r, axis);
        else if (auto* g2 = Enabled<GridLayoutGroup>(o)) setGrid(*g2, r, axis);
        // Children come after their group has sized them on this axis. Those with ignoreLayout are
        // visited too, for their own contents.
        for (Transform* c : r.transform().children())
            if (c->sceneObject().activeInHierarchy())
                if (auto* cr = c->sceneObject().GetComponent<RectTransform>()) set(*cr, axis);
    }
};

}  // namespace

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform().children()) {
        SceneObject& o = c->sceneObject();
        if (!o.activeInHierarchy() || Ignored(o)) continue;
        if (auto* r = o.GetComponent<RectTransform>()) out.push_back(r);
    }
    return out;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (!root.sceneObjectPtr()) return;
    for (int axis = 0; axis < 2; ++axis) {
        // A fresh one for each axis, since heights must be measured after widths have been
        // written.
        Rebuild b;
        b.calc(root, axis);
        b.set(root, axis);
    }
}

namespace {
// Word by word: a few instructions a field, as the pass digests these on every frame.
struct Digest {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    // Order matters, as each word is mixed into the result so far. Multiplying by an odd number
    // loses nothing, so lists differing in a single word always get different digests; larger
    // differences can collide.
    Digest& word(uint32_t w) {
        h = (h ^ w) * 0x100000001B3ull;
        return *this;
    }
    Digest& add(float v) { return word(std::bit_cast<uint32_t>(v)); }
    Digest& add(int v) { return word(static_cast<uint32_t>(v)); }
    Digest& add(bool v) { return word(v ? 1u : 0u); }
    Digest& add(const std::string& v) {
        // The length goes first, so the end of a text can't be confused with the fields that
        // follow it.
        word(static_cast<uint32_t>(v.size()));
        for (unsigned char ch : v) word(ch);
        return *this;
    }
    Digest& add(const LayoutPadding& p) { return add(p.left).add(p.right).add(p.top).add(p.bottom); }
};

// The cast is unchecked and relies on LayoutDigestOf to pair function and type. Any further field
// the rebuild reads must be added here, or changing it leaves the digest as it was.
uint64_t LineDigest(const Component& c) {
    auto& g = static_cast<const HorizontalOrVerticalLayoutGroup&>(c);
    uint32_t flags = (g.childForceExpandWidth ? 1u : 0u) | (g.childForceExpandHeight ? 2u : 0u) |
                     (g.childControlWidth ? 4u : 0u) | (g.childControlHeight ? 8u : 0u) | (g.reverseArrangement ? 16u : 0u);
    return Digest().add(g.padding).add(g.childAlignment).add(g.spacing).word(flags).h;
}
uint64_t GridDigest(const Component& c) {
    auto& g = static_cast<const GridLayoutGroup&>(c);
    return Digest()
        .add(g.padding).add(g.childAlignment).add(g.cellSize.x).add(g.cellSize.y).add(g.spacing.x).add(g.spacing.y)
        .add(g.startCorner).add(g.startAxis).add(g.constraint).add(g.constraintCount)
        .h;
}
uint64_t GroupDigest(const Component& c) {
    auto& g = static_cast<const LayoutGroup&>(c);
    return Digest().add(g.padding).add(g.childAlignment).h;
}
uint64_t ElementDigest(const Component& c) {
    auto& e = static_cast<const LayoutElement&>(c);
    return Digest()
        .add(e.ignoreLayout).add(e.minWidth).add(e.minHeight).add(e.preferredWidth).add(e.preferredHeight)
        .add(e.flexibleWidth).add(e.flexibleHeight)
        .h;
}
uint64_t FitterDigest(const Component& c) {
    auto& f = static_cast<const ContentSizeFitter&>(c);
    return Digest().add(f.horizontalFit).add(f.verticalFit).h;
}
uint64_t LegacyTextDigest(const Component& c) {
    auto& t = static_cast<const LegacyText&>(c);
    return Digest().add(t.text).add(t.fontSize).add(t.alignment).add(t.richText).h;
}
}  // namespace

// Derived groups are tested before LayoutGroup, whose digest covers padding and alignment alone
// and would miss their spacing and cells. Null means the component has no digest to compare.
LayoutDigest LayoutDigestOf(const Component& c, bool measured) {
    using detail::IsComponentOf;
    if (IsComponentOf<HorizontalOrVerticalLayoutGroup>(c)) return LineDigest;
    if (IsComponentOf<GridLayoutGroup>(c)) return GridDigest;
    if (IsComponentOf<LayoutGroup>(c)) return GroupDigest;
    if (IsComponentOf<LayoutElement>(c)) return ElementDigest;
    if (IsComponentOf<ContentSizeFitter>(c)) return FitterDigest;
    if (!measured) return nullptr;
    if (IsComponentOf<LegacyText>(c)) return LegacyTextDigest;
    return nullptr;
}

LayoutSizes GetLayoutSizes(RectTransform& element, int axis) {
    Rebuild b;
    b.calc(element, axis);
    return b.own(element, axis);
}

}  // namespace engine
