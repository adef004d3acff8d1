#pragma once
// Texture images as files: PNG through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class ImageConversion {
public:
    // 8 bits a channel, RGB for an RGB24 texture, else RGBA; the top row first, as PNG stores it. Empty, with
    // an error line, when the encoder fails.
    static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
};

}  // namespace engine
