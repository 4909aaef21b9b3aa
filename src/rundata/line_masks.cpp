// The tables of line shapes and roles: 32 Ki masks, worked out word by word.
// The initializer is a constant expression, so a compiler that evaluates
// it within its limits (GCC does) builds the table into the program, and
// another fills it at start-up, in about half a millisecond.
#include "rundata/line_masks.h"

#include <bit>

namespace rundata::line_masks {
namespace {

// Word by word through the mask, not bit by bit, so that the compiler's
// evaluation of the whole table stays well inside its limits.
constexpr Shape shape_of(std::uint32_t text) {
  int start[4] = {0, 0, 0, 0};
  int length[4] = {0, 0, 0, 0};
  int n = 0;
  bool other = false;
  for (std::uint32_t rest = text; rest != 0 && !other; ++n) {
    const int at = std::countr_zero(rest);
    const int len = std::countr_one(rest >> at);
    // The delta of seven digits at most keeps the block decoder's time
    // within 32 bits.
    other = n == 4 || len > (n == 0 ? 7 : 8);
    if (!other) {
      start[n] = at;
      length[n] = len;
    }
    rest &= ~((std::uint32_t{1} << (at + len)) - 1);
  }
  Shape s{};
  if (other) {
    s.key2 = 2 * ((kOtherWords - 1) << 3);
    s.last = static_cast<std::uint8_t>(std::bit_width(text));
    return s;
  }
  s.key2 = static_cast<std::uint8_t>(2 * ((n - 1) << 3 | (length[1] == 1 ? 4 : 0)));
  s.last = static_cast<std::uint8_t>(start[n - 1]);
  s.word0 = static_cast<std::uint8_t>((1u << length[0]) - 1);
  s.dshift = static_cast<std::uint8_t>(32 - 4 * length[0]);
  for (int k = 1; k <= 2; ++k) {
    const int len = length[k];
    SizeWord& w = s.word[k];
    w.start = static_cast<std::uint8_t>(start[k]);
    w.shift = static_cast<std::uint8_t>(len >= 1 && len <= 4 ? 32 - 8 * len : 0);
    w.digits = static_cast<std::uint16_t>((1u << (len <= 4 ? len : len + 1)) - 1);
  }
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
const std::uint64_t kBmi2Masks[3] = {0x0F0F0F0F0F0F0F0Full, 0x0101010101010101ull,
                                     0x00FFFFFF00000000ull};
#endif

}  // namespace rundata::line_masks
