/*
 * Builds and compares colours by value: the edits return a changed copy and leave the caller's
 * colour alone. The integer constructors meet in FromArgb, and the two random functions draw from
 * the engine's shared generator, so each call advances it for other users too. Only CreateImage
 * makes an engine object, a texture it fills and returns.
 */
#include "packages/core/ColorExtension.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/rendering/RenderAssets.h"

namespace zorv {

using engine::Color;

Color ColorExtension::SetRed(Color c, float f) { return {f, c.g, c.b, c.a}; }
Color ColorExtension::SetGreen(Color c, float f) { return {c.r, f, c.b, c.a}; }
Color ColorExtension::SetBlue(Color c, float f) { return {c.r, c.g, f, c.a}; }
Color ColorExtension::SetAlpha(Color c, float f) { return {c.r, c.g, c.b, f}; }
Color ColorExtension::AddRed(Color c, float f) { return {c.r + f, c.g, c.b, c.a}; }
Color ColorExtension::AddGreen(Color c, float f) { return {c.r, c.g + f, c.b, c.a}; }
Color ColorExtension::AddBlue(Color c, float f) { return {c.r, c.g, c.b + f, c.a}; }
Color ColorExtension::AddAlpha(Color c, float f) { return {c.r, c.g, c.b, c.a + f}; }
engine::Color32 ColorExtension::SetAlpha32(engine::Color32 c, uint8_t f) { return {c.r, c.g, c.b, f}; }

Color ColorExtension::FromArgb(int A, int R, int G, int B) {
    // Alpha comes first in the parameters but last in the colour, so the order changes here.
    return {static_cast<float>(R) / 255.0f, static_cast<float>(G) / 255.0f, static_cast<float>(B) / 255.0f,
            static_cast<float>(A) / 255.0f};
}
Color ColorExtension::FromRGB(int r, int g, int b) { return FromArgb(255, r, g, b); }

engine::Texture2D* ColorExtension::CreateImage(const Color& c, int width, int height) {
    engine::Texture2D* texture = engine::Texture2D::Create(width, height);
    for (int y = 0; y < texture->height(); ++y)
        for (int x = 0; x < texture->width(); ++x) texture->SetPixel(x, y, c);
    // Called once after the whole fill, not per pixel.
    texture->Apply();
    return texture;
}

Color ColorExtension::Random() {
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float g = engine::Random::Range(0.0f, 1.0f);
    const float b = engine::Random::Range(0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

Color ColorExtension::RandomWithAlpha() {
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float g = engine::Random::Range(0.0f, 1.0f);
    const float b = engine::Random::Range(0.0f, 1.0f);
    // A fourth draw: swapping this function for Random changes what later users of the generator
    // receive.
    const float a = engine::Random::Range(0.0f, 1.0f);
    return {r, g, b, a};
}

std::string ColorExtension::ToHex(const Color& c) {
    std::string text;
    for (float channel : {c.r, c.g, c.b}) {
        // Truncated and saturated (NaN gives 0): a value past the int range has no defined conversion.
        const int value = engine::math::TruncToInt(channel * 255.0f);
        // Room for the longest result, eight digits and the terminator.
        char digits[12];
        // The width is a minimum: 0.5 becomes 127 and prints 7F, while -1 becomes -255 and prints
        // FFFFFF01.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(value));
        text += digits;
    }
    return text;
}

Color ColorExtension::LerpThroughWhite(const Color& a, const Color& b, float t) {
    const Color white = Color::white();
    // Each half of t is stretched to a full 0 to 1 weight: t = 0.25 is halfway from a to white, t
    // = 0.75 halfway from white to b. The clamp holds t below 0 at a and t above 1 at b.
    if (t < 0.5f) return Color::LerpUnclamped(a, white, engine::math::Clamp01(2.0f * t));
    return Color::LerpUnclamped(white, b, engine::math::Clamp01(2.0f * t - 1.0f));
}

bool ColorExtension::IsSameAs(const Color& c, const Color& rhs) {
    // NaN never equals itself, so it needs its own test. There is no tolerance.
    auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return same(c.r, rhs.r) && same(c.g, rhs.g) && same(c.b, rhs.b) && same(c.a, rhs.a);
}

}  // namespace zorv
