// The fast way through a later line of a series, from the class masks of
// its bytes: the words are read off the edges of the blank mask, the numbers
// folded from eight bytes at once, and a table says which word gives which
// field, so that nothing branches on the shape of the line. Shared by the
// line reader, which classifies one line at a time, and the block decoder,
// which classifies whole blocks. Start at decode_masked.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "rundata/break_reader.h"
#include "rundata/byte_classes.h"

namespace rundata::line_masks {

// decode_masked leaves the line to the general path.
inline constexpr int kNotShort = -2;
// The longest line body decode_masked takes.
inline constexpr unsigned kMaxBody = 16;

// The shape of a short line, from the mask of its non-blank bytes (bit i
// for byte i, 16 bits): where its words start and how long they are, worked
// out once for every mask. Bits 0-3: the start of word 0; 4-7: its length;
// 8-12, 13-17, 18-22: the starts of words 1 to 3 (31 when absent); 23-24:
// the number of words less one; 25: word 1 is one byte; 26-28: word 1, 2,
// 3 is three bytes. kShapeBlank: no word; kShapeOther: a shape the general
// decoder must see (more than four words, a word of more than eight bytes).
inline constexpr std::uint32_t kShapeBlank = 1u << 30, kShapeOther = 1u << 31;
extern const std::array<std::uint32_t, 1 << 16> kShapes;

// Eight bytes at p as a little-endian word.
inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Digit values, one per byte of x with the first digit in the lowest byte,
// len of them (1 to 8), right-aligned to the top and folded pairwise into
// one number of base b: three multiplications in place of a loop.
inline std::uint32_t fold_digits(std::uint64_t x, int len, std::uint64_t b) {
  x <<= 8 * (8 - len);  // the bytes past the number fall off the top
  x = ((x * (1 + (b << 8))) >> 8) & 0x00FF00FF00FF00FFull;
  x = ((x * (1 + ((b * b) << 16))) >> 16) & 0x0000FFFF0000FFFFull;
  return static_cast<std::uint32_t>((x * (1 + ((b * b * b * b) << 32))) >> 32);
}

// Which word gives the kind, the size and the label of a later line (0:
// none), from the label flag, the number of words and the form of words 2
// and 3: the rules of the general decoder worked out once for a table.
// Bits 0-1: the kind's word, 2-3: the size's, 4-5: the label's; bits 6-8
// the fields given (kSetBd, kSetSize, kSetLabel).
constexpr unsigned role_key(bool labels, int n, bool digit1, bool digit2, bool one1) {
  return (labels ? 32u : 0u) | static_cast<unsigned>(n - 1) << 3 | (digit1 ? 4u : 0u) |
         (digit2 ? 2u : 0u) | (one1 ? 1u : 0u);
}
inline constexpr auto kRoles = [] {
  std::array<std::uint16_t, 64> t{};
  auto role = [](unsigned bd, unsigned size, unsigned label) {
    const unsigned set = (bd ? kSetBd : 0u) | (size ? kSetSize : 0u) | (label ? kSetLabel : 0u);
    return static_cast<std::uint16_t>(bd | size << 2 | label << 4 | set << 6);
  };
  for (int labels = 0; labels < 2; ++labels) {
    for (int n = 1; n <= 4; ++n) {
      for (int d1 = 0; d1 < 2; ++d1) {
        for (int d2 = 0; d2 < 2; ++d2) {
          for (int one1 = 0; one1 < 2; ++one1) {
            std::uint16_t r = 0;
            if (labels) {
              if (n == 2) {
                r = d1 ? role(0, 1, 0) : one1 ? role(1, 0, 0) : role(0, 0, 1);
              } else if (n == 3) {
                r = d1 ? role(0, 1, 2) : d2 ? role(1, 2, 0) : role(1, 0, 2);
              } else if (n == 4) {
                r = role(1, 2, 3);
              }
            } else if (n == 2) {
              r = d1 ? role(0, 1, 0) : role(1, 0, 0);
            } else if (n == 3) {
              r = role(1, 2, 0);
            }
            t[role_key(labels, n, d1, d2, one1)] = r;
          }
        }
      }
    }
  }
  return t;
}();

// A later line of body_len bytes (newline not counted, at most kMaxBody) at
// p, whose byte classes m holds from bit 0 (bits past the line are ignored).
// Needs 8 readable bytes past the line's 16th byte. The result is the
// general decoder's, or kNotShort for a line it must see: a first word that
// is not a short hexadecimal number, or a shape of kShapeOther.
inline int decode_masked(const char* p,
                         unsigned body_len,
                         const ByteClasses& m,
                         int genotypes,
                         EventFields& ev) {
  const std::uint32_t text = static_cast<std::uint32_t>(~m.blank) & ((1u << body_len) - 1);
  const std::uint32_t shape = kShapes[text];
  if (shape >= kShapeBlank) {
    return shape == kShapeBlank ? kBlankLine : kNotShort;
  }
  const int s0 = shape & 15, len0 = (shape >> 4) & 15;
  const std::uint32_t word0 = ((1u << len0) - 1) << s0;
  if ((static_cast<std::uint32_t>(m.hex) & word0) != word0) {
    return kNotShort;
  }
  const std::uint64_t v0 = load8(p + s0);
  const std::uint64_t nibbles =
      (v0 & 0x0F0F0F0F0F0F0F0Full) + ((v0 >> 6) & 0x0101010101010101ull) * 9;
  ev.delta = fold_digits(nibbles, len0, 16);

  // Word 0 (no role) packs as start 0, so that every load below is inside
  // the line or its read-ahead; an absent word starts at 31, past the line.
  const std::uint32_t at = (shape >> 3) & (0x7FFFu << 5);
  auto start_of = [at](unsigned word) { return static_cast<int>((at >> (5 * word)) & 31); };
  const std::uint32_t digits_mask = static_cast<std::uint32_t>(m.digit) & text;
  const unsigned key = (genotypes == 1 ? 32u : 0u) | ((shape >> 20) & 0x18) |
                       ((digits_mask >> start_of(1)) & 1) << 2 |
                       ((digits_mask >> start_of(2)) & 1) << 1 | ((shape >> 25) & 1);
  const unsigned role = kRoles[key];
  const unsigned ws = (role >> 2) & 3, wl = (role >> 4) & 3;
  const int sb = start_of(role & 3), ss = start_of(ws), sl = start_of(wl);
  ev.set = role >> 6;
  ev.bd = p[sb];
  // The size is the leading digits of its word, as "%u" reads them.
  const int digits = __builtin_ctz(~digits_mask >> ss);
  const std::uint32_t size =
      fold_digits(load8(p + ss) & 0x0F0F0F0F0F0F0F0Full, digits > 0 ? digits : 1, 10);
  ev.size = static_cast<std::uint16_t>(size);
  std::uint32_t label;
  std::memcpy(&label, p + sl, sizeof label);
  label &= 0x00FFFFFF;
  std::memcpy(ev.label, &label, sizeof label);
  const bool size_ok = (ws == 0) | ((digits > 0) & (size <= 0xFFFF));
  const bool label_ok =
      (wl == 0) | (((shape >> (25 + wl)) & 1) & (((m.lower >> sl) & 7) == 7));
  return (size_ok & label_ok) ? kEventLine : kBadLine;
}

}  // namespace rundata::line_masks
