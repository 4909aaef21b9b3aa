// Where two frames of the graphics screen differ, as a few rectangles that
// cover every changed pixel: a replay's event moves the end of one bar and a
// counter, so a frame that sends only these sends a few hundred pixels
// instead of the whole screen. Pure, for the kitty frame edits.
#pragma once

#include <cstdint>
#include <vector>

namespace console {

struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelBox&) const = default;
};

// Rectangles covering every pixel where `before` and `after` (width x height
// colour indexes, row-major) differ, and few pixels that do not: changed
// rows close together form a band, changed columns close together within a
// band a box, each box trimmed to the rows that changed in its columns.
// Empty when the frames are equal (or their sizes do not fit).
std::vector<PixelBox> changed_boxes(const std::vector<std::uint8_t>& before,
                                    const std::vector<std::uint8_t>& after, int width, int height);

}  // namespace console
