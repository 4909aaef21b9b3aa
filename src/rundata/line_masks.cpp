// The table of line shapes, filled once at start-up: 64 Ki masks, a few
// instructions each.
#include "rundata/line_masks.h"

namespace rundata::line_masks {
namespace {

std::uint32_t shape_of(std::uint32_t text) {
  int start[4] = {31, 31, 31, 31};
  int length[4] = {0, 0, 0, 0};
  int n = 0;
  for (int i = 0; i < 16; ++i) {
    const bool here = (text >> i) & 1;
    const bool before = i > 0 && ((text >> (i - 1)) & 1);
    if (here && !before) {
      if (n == 4) {
        return kShapeOther;
      }
      start[n++] = i;
    }
    if (here) {
      ++length[n - 1];
    }
  }
  if (n == 0) {
    return kShapeBlank;
  }
  for (int len : length) {
    if (len > 8) {
      return kShapeOther;
    }
  }
  std::uint32_t shape = static_cast<std::uint32_t>(start[0] | length[0] << 4 | start[1] << 8 |
                                                   start[2] << 13 | start[3] << 18 | (n - 1) << 23);
  shape |= length[1] == 1 ? 1u << 25 : 0;
  for (int w = 1; w < 4; ++w) {
    shape |= length[w] == 3 ? 1u << (25 + w) : 0;
  }
  return shape;
}

}  // namespace

const std::array<std::uint32_t, 1 << 16> kShapes = [] {
  std::array<std::uint32_t, 1 << 16> t{};
  for (std::uint32_t text = 0; text < t.size(); ++text) {
    t[text] = shape_of(text);
  }
  return t;
}();

}  // namespace rundata::line_masks
