// The device's 8x8 bitmap font, generated at build time from a console font
// (see font_embed.cpp). One byte a row, top row first, bit 7 the left pixel.
#pragma once

#include <cstdint>

namespace device {

// Glyphs indexed by code page 437 byte.
extern const std::uint8_t kFont8x8[256][8];

}  // namespace device
