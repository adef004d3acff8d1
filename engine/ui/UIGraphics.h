#pragma once
// Sprites and the UI graphics: the common graphic (colour, raycast target, alpha cross-fade), images, raw
// images and masks.
//
// Sprites are assets: {"sprite": {"size": [64, 64], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "atlas": "UI"}}
// under content/Resources, or {"asset": {"type": "Sprite", "fields": {...}}}.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/content/Resources.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Sprite : public Asset {
public:
    static constexpr const char* TypeName = "Sprite";
    Vector2 size{100, 100};  // pixels
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string atlas;  // tag of the atlas holding it, if any

    static void Describe(TypeTable<Sprite>& t) {
        t.Field("size", &Sprite::size)
         .Field("pivot", &Sprite::pivot)
         .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
         .Field("atlas", &Sprite::atlas);
    }
};

class Graphic : public Behaviour, public UIAnimated {
public:
    uint32_t kindBits() const override { return kKindUI; }

public:
    static constexpr const char* TypeName = "Graphic";
    Color color = Color::white();
    bool raycastTarget = true;

    Color getColor() const { return color; }
    void setColor(const Color& c) { color = c; }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    Canvas* canvas() const { return GetComponentInParent<Canvas>(true); }

    // The renderer-side alpha that cross-fades animate (the colour is left alone), 1 at rest.
    float canvasRendererAlpha() const { return rendererAlpha_; }
    void SetCanvasRendererAlpha(float a) { rendererAlpha_ = a; fade_.active = false; }
    // Fades the renderer alpha to `alpha` over `duration` seconds; a new fade replaces a running one.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fade_.active; }
    // What the player sees: colour alpha x renderer alpha x the canvas groups' alpha.
    float visibleAlpha() const;

    // Marks the graphic for redraw; the stand-in has no mesh, so this only exists to be called.
    void SetAllDirty() {}
    void SetVerticesDirty() {}

    bool StepUI(float unscaledDt) override;

    static void Describe(TypeTable<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

private:
    float rendererAlpha_ = 1;
    struct Fade {
        bool active = false;
        float from = 1, to = 1, duration = 0, elapsed = 0;
        bool ignoreTimeScale = true;
    } fade_;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
inline EnumNameList EnumNames(ImageType) {
    static constexpr EnumName names[] = {
        {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
        {"Filled", ImageType::Filled}};
    return names;
}
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
inline EnumNameList EnumNames(FillMethod) {
    static constexpr EnumName names[] = {
        {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
        {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
        {"Radial360", FillMethod::Radial360}};
    return names;
}

class Image : public Graphic {
public:
    static constexpr const char* TypeName = "Image";
    Ref<Sprite> sprite;
    int type = 0;        // ImageType
    int fillMethod = 4;  // FillMethod
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = math::Clamp01(f); }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    static void Describe(TypeTable<Image>& t) {
        t.Base<Graphic>()
         .Field("sprite", &Image::sprite)
         .Field("type", &Image::type)
         .Field("fillMethod", &Image::fillMethod)
         .Field("fillAmount", &Image::fillAmount_)
         .Field("fillOrigin", &Image::fillOrigin)
         .Field("fillClockwise", &Image::fillClockwise)
         .Field("preserveAspect", &Image::preserveAspect);
    }

private:
    float fillAmount_ = 1;
};

class RawImage : public Graphic {
public:
    static constexpr const char* TypeName = "RawImage";
    Ref<Object> texture;
    Rect uvRect{0, 0, 1, 1};

    static void Describe(TypeTable<RawImage>& t) {
        t.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
    }
};

// Clips its children's pointer hits to its own rectangle.
class Mask : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }
    static constexpr const char* TypeName = "Mask";
    bool showMaskGraphic = true;
    static void Describe(TypeTable<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

class RectMask2D : public Behaviour {
public:
    uint32_t kindBits() const override { return kKindUI; }
    static constexpr const char* TypeName = "RectMask2D";
};

}  // namespace engine
