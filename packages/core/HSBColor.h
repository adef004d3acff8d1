#pragma once
// A colour as hue (a fraction of a full turn), saturation and brightness, each 0 to 1, with alpha; its
// conversions to and from the engine's colour, and a blend that turns the hue the short way round. The
// conversions compare channels exactly.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace zorv {

struct HSBColor {
    float h = 0;
    float s = 0;
    float b = 0;
    float a = 0;

    HSBColor() = default;
    HSBColor(float h_, float s_, float b_, float a_) : h(h_), s(s_), b(b_), a(a_) {}
    HSBColor(float h_, float s_, float b_) : h(h_), s(s_), b(b_), a(1.0f) {}
    explicit HSBColor(const engine::Color& color);

    static HSBColor FromColor(const engine::Color& color);
    static engine::Color ToColor(const HSBColor& hsbColor);
    engine::Color ToColor() const { return ToColor(*this); }
    // "H:<h> S:<s> B:<b>"; alpha is not shown.
    std::string ToString() const;

    // Brightness and alpha blend straight; hue and saturation come from the other colour when one is black
    // or grey, otherwise the hue turns the shorter way round the circle. t is clamped to [0, 1].
    static HSBColor Lerp(const HSBColor& x, const HSBColor& y, float t);
    static void Test();

    static void Describe(engine::TypeTable<HSBColor>& t) {
        t.Field("h", &HSBColor::h).Field("s", &HSBColor::s).Field("b", &HSBColor::b).Field("a", &HSBColor::a);
    }
};

}  // namespace zorv
