/*
 * Converts between the engine's red, green and blue colours and hue, saturation and brightness,
 * and blends two colours in the latter form. FromColor works from the largest and smallest
 * channel, and ToColor reverses it by choosing one of six 60-degree sectors of the hue circle. Hue
 * is stored as a fraction of a turn and becomes degrees only inside the calculations.
 */
#include "packages/core/HSBColor.h"

#include <cmath>

#include "engine/core/NumberText.h"

namespace zorv {

using engine::Color;
using engine::math::Clamp01;

HSBColor::HSBColor(const Color& color) : HSBColor(FromColor(color)) {}

HSBColor HSBColor::FromColor(const Color& color) {
    const float r = color.r, g = color.g, bl = color.b;
    const float max = std::fmax(r, std::fmax(g, bl));
    const float min = std::fmin(r, std::fmin(g, bl));
    // Black leaves here, since the saturation below divides by max.
    if (max <= 0.0f) return {0.0f, 0.0f, 0.0f, color.a};
    const float d = max - min;
    float hue = 0.0f;
    if (d != 0.0f) {
        if (max == g) {
            hue = 60.0f * (bl - r) / d + 120.0f;
        } else if (max == bl) {
            hue = 60.0f * (r - g) / d + 240.0f;
        } else {
            hue = 60.0f * (g - bl) / d;
            // Red with more blue than green gives a negative angle: red 1, green 0, blue 0.5 gives
            // -30, which becomes 330.
            if (g < bl) hue += 360.0f;
        }
        if (hue < 0.0f) hue += 360.0f;
    }
    return {hue * 0.0027777778f, d / max, max, color.a};
}

Color HSBColor::ToColor(const HSBColor& v) {
    float r = v.b, g = v.b, bl = v.b;
    // Without saturation all three channels stay at the brightness and the hue is ignored.
    if (v.s != 0.0f) {
        const float H = v.h * 360.0f;
        const float C = v.b * v.s;
        const float m = v.b - C;
        // In each sector one channel is the brightness, one is the low value m, and the third
        // ramps between them. Hue 0.25 with full saturation and brightness is 90 degrees: red 0.5,
        // green 1, blue 0.
        if (H < 60.0f) {
            r = v.b, g = m + C * H / 60.0f, bl = m;
        } else if (H < 120.0f) {
            r = m + C * (120.0f - H) / 60.0f, g = v.b, bl = m;
        } else if (H < 180.0f) {
            r = m, g = v.b, bl = m + C * (H - 120.0f) / 60.0f;
        } else if (H < 240.0f) {
            r = m, g = m + C * (240.0f - H) / 60.0f, bl = v.b;
        } else if (H < 300.0f) {
            r = m + C * (H - 240.0f) / 60.0f, g = m, bl = v.b;
        } else if (H <= 360.0f) {
            r = v.b, g = m, bl = m + C * (360.0f - H) / 60.0f;
        } else {
            // Reached by a hue above one full turn or NaN, which gives black.
            r = 0.0f, g = 0.0f, bl = 0.0f;
        }
    }
    return {Clamp01(r), Clamp01(g), Clamp01(bl), v.a};
}

std::string HSBColor::ToString() const {
    using engine::text::FloatToString;
    return "H:" + FloatToString(h) + " S:" + FloatToString(s) + " B:" + FloatToString(b);
}

HSBColor HSBColor::Lerp(const HSBColor& x, const HSBColor& y, float t) {
    t = Clamp01(t);
    float hue = 0.0f, sat = 0.0f;
    // Black has no hue or saturation of its own, so the other colour's are taken whole, whatever t
    // is.
    if (x.b == 0.0f) {
        hue = y.h;
        sat = y.s;
    } else if (y.b == 0.0f) {
        hue = x.h;
        sat = x.s;
    } else {
        sat = x.s + (y.s - x.s) * t;
        if (x.s == 0.0f) {
            hue = y.h;
        } else if (y.s == 0.0f) {
            hue = x.h;
        } else {
            const float h0 = x.h * 360.0f;
            float diff = y.h * 360.0f - h0;
            // Brings the difference into [0, 360), and the next line into (-180, 180]. From 350 to
            // 10 degrees, -340 becomes 20, so t = 0.75 gives 365, which ends as 5.
            diff -= 360.0f * std::floor(diff / 360.0f);
            if (diff > 180.0f) diff -= 360.0f;
            float degrees = h0 + diff * t;
            // A hue far outside a turn is brought near it in one step first: stepping by 360 alone would
            // never end on a value too large for 360 to change it.
            if (std::fabs(degrees) > 720.0f) degrees = std::fmod(degrees, 360.0f);
            // A NaN skips the loops and is passed on as the hue.
            if (std::isfinite(degrees)) {
                while (degrees < 0.0f) degrees += 360.0f;
                while (degrees > 360.0f) degrees -= 360.0f;
            }
            hue = degrees / 360.0f;
        }
    }
    return {hue, sat, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

void HSBColor::Test() {
    // Reads the engine's grey and nothing else.
    [[maybe_unused]] const Color grey = Color::grey();
}

}  // namespace zorv
