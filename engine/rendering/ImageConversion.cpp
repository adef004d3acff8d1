/*
 * Turns a texture's float colours into the bytes of a PNG held in memory. The pixels are first
 * packed into one byte buffer, bottom row last, and libpng then compresses that buffer through a
 * callback that appends to the result. A libpng error jumps back into the encoder, which frees its
 * structs and returns an empty list.
 */
#include "engine/rendering/ImageConversion.h"

#include <png.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/rendering/RenderAssets.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    // Halves round away from zero, so 0.5 becomes 127.5 and then 128. The checks above keep the
    // result within a byte.
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

// The io pointer is the vector given to png_set_write_fn; libpng delivers the file in consecutive
// pieces, so each is appended.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void OnPngError(png_structp png, png_const_charp message) {
    Log::Error(std::string("PNG encoding failed: ") + message);
    // libpng does not allow an error handler to return, so control goes to the setjmp in
    // EncodeToPNG.
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}
}  // namespace

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    const bool alpha = texture.format() != TextureFormat::RGB24;
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * channels);
    const std::vector<Color>& pixels = texture.GetPixels();
    for (int y = 0; y < h; ++y) {
        // With h = 4, texture row 0 (the bottom) lands in image row 3.
        uint8_t* row = rows.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * channels;
        for (int x = 0; x < w; ++x) {
            const Color& c = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            uint8_t* p = row + static_cast<size_t>(x) * channels;
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            if (alpha) p[3] = ToByte(c.a);
        }
    }
    std::vector<png_bytep> rowPointers(static_cast<size_t>(h));
    const size_t stride = static_cast<size_t>(w) * channels;
    for (int y = 0; y < h; ++y) rowPointers[static_cast<size_t>(y)] = rows.data() + static_cast<size_t>(y) * stride;

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) {
        Log::Error("PNG encoding failed: no encoder");
        return {};
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first passed and 1 when OnPngError jumps here, so a missing info struct
    // and a later encoding error share this cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace engine
