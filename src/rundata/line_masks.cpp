// The tables of line shapes and roles, filled once at start-up: 32 Ki
// masks, a few instructions each.
#include "rundata/line_masks.h"

namespace rundata::line_masks {
namespace {

Shape shape_of(std::uint32_t text) {
  int start[4] = {0, 0, 0, 0};
  int length[4] = {0, 0, 0, 0};
  int n = 0;
  for (unsigned i = 0; i < kMaxBody; ++i) {
    const bool here = (text >> i) & 1;
    const bool before = i > 0 && ((text >> (i - 1)) & 1);
    if (here && !before) {
      if (n == 4) {
        return Shape{{}, 0, kOtherShape, 0, 0};
      }
      start[n++] = static_cast<int>(i);
    }
    if (here) {
      ++length[n - 1];
    }
  }
  Shape s{};
  for (int w = 0; w < 4; ++w) {
    if (length[w] > 8) {
      return Shape{{}, 0, kOtherShape, 0, 0};
    }
    s.start[w] = static_cast<std::uint8_t>(start[w]);
  }
  s.shift0 = static_cast<std::uint8_t>(64 - 8 * length[0]);
  s.key = static_cast<std::uint8_t>((n - 1) << 3 | (length[1] == 1 ? 4 : 0));
  s.word0 = static_cast<std::uint8_t>((1u << length[0]) - 1);
  return s;
}

}  // namespace

// Bit 0 of the mask, the first byte of the line, is set for every shape.
const Tables kTables = [] {
  Tables t{};
  for (std::uint32_t i = 0; i < t.shapes.size(); ++i) {
    t.shapes[i] = shape_of(i << 1 | 1);
  }
  t.roles = kRoles;
  return t;
}();

}  // namespace rundata::line_masks
