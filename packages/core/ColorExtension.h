#pragma once
// Colour component edits, colours from 0-255 integers, a solid-colour texture, random colours, hexadecimal
// text, a blend through white and an exact comparison. Nothing is clamped unless a member says so.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Texture2D;
}

namespace zorv {

class ColorExtension {
public:
    using Color = engine::Color;

    static Color SetRed(Color c, float f);
    static Color SetGreen(Color c, float f);
    static Color SetBlue(Color c, float f);
    static Color SetAlpha(Color c, float f);
    static Color AddRed(Color c, float f);
    static Color AddGreen(Color c, float f);
    static Color AddBlue(Color c, float f);
    static Color AddAlpha(Color c, float f);
    static engine::Color32 SetAlpha32(engine::Color32 c, uint8_t f);

    // Each channel over 255, not clamped.
    static Color FromArgb(int A, int R, int G, int B);
    static Color FromRGB(int r, int g, int b);

    // A new texture of the run, every pixel `c`, uploaded.
    static engine::Texture2D* CreateImage(const Color& c, int width, int height);

    // r, g, b drawn in that order, alpha 1.
    static Color Random();
    // r, g, b, a drawn in that order.
    static Color RandomWithAlpha();

    // RRGGBB in upper case: each channel times 255, truncated. A channel past 1 can give three digits, a
    // negative one the eight digits of its two's complement.
    static std::string ToHex(const Color& c);

    // From a to white over the first half of t, from white to b over the second.
    static Color LerpThroughWhite(const Color& a, const Color& b, float t);

    // Every channel equal, two NaN channels counting as equal.
    static bool IsSameAs(const Color& c, const Color& rhs);
};

}  // namespace zorv
