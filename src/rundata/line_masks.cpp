// The tables of line shapes and roles: 32 Ki masks, worked out word by word.
// The initializer is a constant expression, so a compiler that evaluates
// it within its limits (GCC does) builds the table into the program, and
// another fills it at start-up, in about half a millisecond.
#include "rundata/line_masks.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace rundata::line_masks {
namespace {

// Word by word through the mask, not bit by bit, so that the compiler's
// evaluation of the whole table stays well inside its limits.
constexpr Shape shape_of(std::uint32_t text) {
  constexpr Shape other{{}, 0, kOtherShape, 0, 0};
  std::uint8_t start[4] = {0, 0, 0, 0};
  int length[4] = {0, 0, 0, 0};
  int n = 0;
  for (std::uint32_t rest = text; rest != 0; ++n) {
    if (n == 4) {
      return other;
    }
    const int at = std::countr_zero(rest);
    const int len = std::countr_one(rest >> at);
    if (len > 8) {
      return other;
    }
    start[n] = static_cast<std::uint8_t>(at);
    length[n] = len;
    rest &= ~((std::uint32_t{1} << (at + len)) - 1);
  }
  Shape s{};
  std::copy(std::begin(start), std::end(start), s.start);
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

#if defined(__x86_64__)
// In this file, apart from the decoder, so that the decoder reads them.
const std::uint8_t kNibbleMasks[2][16] = {{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F,
                                           0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F},
                                          {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
#endif

}  // namespace rundata::line_masks
