#pragma once
// A picture whose header promises far more than its file size: a black
// PNG of `width` × `height` pixels, one bit a pixel, deflated to a few
// tens of kilobytes. Decoded whole it takes width × height × 3 bytes.

#include <cstdint>
#include <string>

std::string oversized_png(std::uint32_t width, std::uint32_t height);
