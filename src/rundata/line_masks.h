// The fast way through a later line of a series, from the class masks of
// its bytes: the words are read off the blank mask through a table of line
// shapes, the numbers folded from eight bytes at once, and a table of roles
// says which word gives which field, so that nothing branches on the shape
// of the line. Shared by the line reader, which classifies one line at a
// time, and the block decoder, which classifies whole blocks. Start at
// decode_masked.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "rundata/break_line.h"
#include "rundata/byte_classes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace rundata::line_masks {

// decode_masked leaves the line to the general path.
inline constexpr int kNotShort = -2;
// The longest line body decode_masked takes.
inline constexpr unsigned kMaxBody = 16;

// The shape of a short line that starts with its first word, from the mask
// of its non-blank bytes: where its words start, worked out once for every
// mask. Word 0 starts at byte 0; an absent word "starts" there too, so that
// every load stays inside the line and its read-ahead.
struct Shape {
  std::uint8_t start[4];  // the start of each word
  std::uint8_t shift0;    // 64 - 8 * the length of word 0
  std::uint8_t key;       // (words - 1) << 3 | word 1 is one byte << 2; kOtherShape
  std::uint8_t spare;     // 0: keeps an entry at eight bytes
  std::uint8_t word0;     // the bits of word 0
};
// A shape the general decoder must see: more than four words, or a word of
// more than eight bytes.
inline constexpr std::uint8_t kOtherShape = 0x80;

// Eight bytes at p as a little-endian word.
inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Digit values, one per byte of x, shifted up so that the last digit is in
// the top byte and the bytes before the first are zero, folded pairwise into
// one number of base b: three multiplications in place of a loop.
inline std::uint32_t fold_digits(std::uint64_t x, std::uint64_t b) {
  x = ((x * (1 + (b << 8))) >> 8) & 0x00FF00FF00FF00FFull;
  x = ((x * (1 + ((b * b) << 16))) >> 16) & 0x0000FFFF0000FFFFull;
  return static_cast<std::uint32_t>((x * (1 + ((b * b * b * b) << 32))) >> 32);
}

// The two numbers of a line, from the bytes of their words shifted up as
// fold_digits takes them: the delta in hexadecimal digits of either case,
// the size in decimal digits.
struct Numbers {
  std::uint32_t delta;
  std::uint32_t size;
};
inline Numbers fold_numbers(std::uint64_t hex, std::uint64_t decimal) {
  const std::uint64_t nibbles =
      (hex & 0x0F0F0F0F0F0F0F0Full) + ((hex >> 6) & 0x0101010101010101ull) * 9;
  return {fold_digits(nibbles, 16), fold_digits(decimal & 0x0F0F0F0F0F0F0F0Full, 10)};
}

#if defined(__x86_64__)
// The same with both numbers side by side in one vector: digit values by
// the letter bit, then pairs, quads and octets folded by multiply-adds.
// Its byte masks, read from memory: built in registers they took three
// instructions each for every line, where the compiler ran short of them.
extern const std::uint8_t kNibbleMasks[2][16];  // 0x0F, then 0x01 in every byte
[[gnu::target("avx2")]] inline Numbers fold_numbers_avx2(std::uint64_t hex, std::uint64_t decimal) {
  const __m128i bytes =
      _mm_set_epi64x(static_cast<long long>(decimal), static_cast<long long>(hex));
  const __m128i nibble = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kNibbleMasks[0]));
  const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kNibbleMasks[1]));
  const __m128i letter = _mm_and_si128(_mm_srli_epi16(bytes, 6), one);
  const __m128i values =
      _mm_add_epi8(_mm_and_si128(bytes, nibble), _mm_add_epi8(letter, _mm_slli_epi16(letter, 3)));
  const __m128i pairs = _mm_maddubs_epi16(
      values, _mm_set_epi8(1, 10, 1, 10, 1, 10, 1, 10, 1, 16, 1, 16, 1, 16, 1, 16));
  const __m128i quads = _mm_madd_epi16(pairs, _mm_set_epi16(1, 100, 1, 100, 1, 256, 1, 256));
  const __m128i octets = _mm_add_epi64(_mm_mul_epu32(quads, _mm_set_epi32(0, 10000, 0, 65536)),
                                       _mm_srli_epi64(quads, 32));
  return {static_cast<std::uint32_t>(_mm_cvtsi128_si64(octets)),
          static_cast<std::uint32_t>(_mm_extract_epi64(octets, 1))};
}
#endif

// The fields of a line as the bytes of a record from its bd on: bd in bits
// 0-7, size in bits 16-31, label in bits 32-63 (the layout of last_out).
inline constexpr std::uint64_t kBdBits = 0xFF, kSizeBits = 0xFFFF0000,
                               kLabelBits = 0xFFFFFFFF00000000;

// Which word gives the kind, the size and the label of a later line (0:
// none), from the label flag, the number of words, whether word 1 is one
// byte and whether words 1 and 2 start with a digit: the rules of the
// general decoder worked out once for a table.
struct Role {
  std::uint64_t bits;    // the bits of the fields the line gives
  std::uint8_t word[3];  // the words of bd, size and label
  std::uint8_t set;      // kSetBd | kSetSize | kSetLabel: the fields the line gives
  // kSetSize when the size's word does not start with a digit, which makes
  // the line bad (the shapes that give a size whatever its word holds).
  std::uint8_t bad;
};
constexpr unsigned role_key(bool labels, int n, bool one1, bool digit2, bool digit1) {
  return (labels ? 32u : 0u) | static_cast<unsigned>(n - 1) << 3 | (one1 ? 4u : 0u) |
         (digit2 ? 2u : 0u) | (digit1 ? 1u : 0u);
}
inline constexpr auto kRoles = [] {
  std::array<Role, 64> t{};
  auto role = [](std::uint8_t bd, std::uint8_t size, std::uint8_t label) {
    Role r{0, {bd, size, label}, 0, 0};
    r.set = static_cast<std::uint8_t>((bd ? kSetBd : 0u) | (size ? kSetSize : 0u) |
                                      (label ? kSetLabel : 0u));
    r.bits = (bd ? kBdBits : 0) | (size ? kSizeBits : 0) | (label ? kLabelBits : 0);
    return r;
  };
  for (int labels = 0; labels < 2; ++labels) {
    for (int n = 1; n <= 4; ++n) {
      for (int one1 = 0; one1 < 2; ++one1) {
        for (int d2 = 0; d2 < 2; ++d2) {
          for (int d1 = 0; d1 < 2; ++d1) {
            Role r = role(0, 0, 0);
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
            const bool digit[3] = {false, d1 != 0, d2 != 0};
            if (r.word[1] != 0 && !digit[r.word[1]]) {
              r.bad = kSetSize;
            }
            t[role_key(labels, n, one1, d2, d1)] = r;
          }
        }
      }
    }
  }
  return t;
}();

// Both tables in one object, so that the decoder holds one address for
// both. The shapes are indexed by the non-blank mask of a line less its bit
// 0, which must be set.
struct Tables {
  std::array<Shape, 1 << (kMaxBody - 1)> shapes;
  std::array<Role, 64> roles;
};
extern const Tables kTables;

// What decode_masked made of a line.
struct LineFields {
  int kind = kNotShort;      // t_read's result, or kNotShort
  std::uint32_t delta = 0;   // the time delta
  std::uint64_t fields = 0;  // the fields given, laid out as kBdBits etc.
  std::uint64_t bits = 0;    // the bits of fields that were given
};

// The classes decode_masked reads, bit i for byte i of a line: blank,
// digit and hex as in ByteClasses, and label where three lower-case letters
// start that the end of a word follows.
struct LineClasses {
  std::uint64_t blank;
  std::uint64_t digit;
  std::uint64_t hex;
  std::uint64_t label;
};
// Those of a line of body_len bytes from its ByteClasses; whatever follows
// the body ends a word.
inline LineClasses line_classes(const ByteClasses& m, unsigned body_len) {
  const std::uint64_t body = (std::uint64_t{1} << body_len) - 1;
  const std::uint64_t lower = m.lower & body;
  return {m.blank, m.digit, m.hex & body, lower & lower >> 1 & lower >> 2 & (m.blank | ~body) >> 3};
}

// A later line of body_len bytes (newline not counted, at most kMaxBody) at
// p, whose classes m holds from bit 0 (bits past the line are ignored, but
// for the hex bit past it, which must be clear: the newline's, or none).
// Needs 8 readable bytes past the line's 16th byte. The kind is the general
// decoder's, or kNotShort for a line it must see: one that starts with a
// blank or is blank, a first word that is not a short hexadecimal number,
// or a shape of kOtherShape.
template <Numbers (*kFold)(std::uint64_t, std::uint64_t) = fold_numbers>
inline LineFields decode_masked(const char* p,
                                unsigned body_len,
                                const LineClasses& m,
                                int genotypes) {
  LineFields f;
  const std::uint32_t text = static_cast<std::uint32_t>(~m.blank) & ((1u << body_len) - 1);
  const Shape& s = kTables.shapes[text >> 1];
  const std::uint32_t word0 = s.word0;
  // A line that starts with a blank fails the test of its first word, whose
  // bit 0 is always set, since a blank is no hexadecimal digit.
  if (((s.key & kOtherShape) != 0) | ((word0 & ~static_cast<std::uint32_t>(m.hex)) != 0)) {
    return f;
  }
  const std::uint32_t digit = static_cast<std::uint32_t>(m.digit) & text;
  // The bits of the key are apart, so it is summed: the label flag, a
  // constant in the decoders, then goes into the table's address.
  const unsigned key = s.key + ((digit >> s.start[1]) & 1) + (((digit >> s.start[2]) & 1) << 1);
  const Role& role = kTables.roles[(genotypes == 1 ? 32u : 0u) + key];
  const unsigned sb = s.start[role.word[0]], ss = s.start[role.word[1]];
  const unsigned sl = s.start[role.word[2]];
  f.bits = role.bits;
  // The size is the leading digits of its word, as "%u" reads them: none
  // makes the line bad, and the shift is then only kept in range.
  const unsigned digits = static_cast<unsigned>(__builtin_ctz(~(digit >> ss)));
  const Numbers numbers = kFold(load8(p) << s.shift0, load8(p + ss) << ((0 - 8 * digits) & 63));
  f.delta = numbers.delta;
  const std::uint32_t size = numbers.size;
  std::uint32_t label;
  std::memcpy(&label, p + sl, sizeof label);
  // The label's three bytes, the byte after them cleared.
  f.fields = static_cast<unsigned char>(p[sb]) | std::uint64_t{size & 0xFFFF} << 16 |
             std::uint64_t{label << 8} << 24;
  // No digits at all is known from the shape (role.bad).
  const unsigned size_bad = size > 0xFFFF;
  const unsigned label_bad = static_cast<unsigned>(~m.label >> sl) & 1;
  const unsigned bad = ((size_bad << 1 | label_bad << 2) & role.set) | role.bad;
  static_assert(kSetSize == 2 && kSetLabel == 4);
  f.kind = bad != 0 ? kBadLine : kEventLine;
  return f;
}

// The same fields as EventFields, and back.
inline void to_event_fields(const LineFields& f, EventFields& ev) {
  ev.delta = f.delta;
  ev.set = (f.bits & kBdBits ? kSetBd : 0u) | (f.bits & kSizeBits ? kSetSize : 0u) |
           (f.bits & kLabelBits ? kSetLabel : 0u);
  ev.bd = static_cast<char>(f.fields & 0xFF);
  ev.size = static_cast<std::uint16_t>(f.fields >> 16);
  const std::uint32_t label = static_cast<std::uint32_t>(f.fields >> 32);
  std::memcpy(ev.label, &label, sizeof label);
}
inline LineFields from_event_fields(int kind, const EventFields& ev) {
  std::uint32_t label;
  std::memcpy(&label, ev.label, sizeof label);
  LineFields f;
  f.kind = kind;
  f.delta = ev.delta;
  f.fields =
      static_cast<unsigned char>(ev.bd) | std::uint64_t{ev.size} << 16 | std::uint64_t{label} << 32;
  f.bits = (ev.set & kSetBd ? kBdBits : 0) | (ev.set & kSetSize ? kSizeBits : 0) |
           (ev.set & kSetLabel ? kLabelBits : 0);
  return f;
}

}  // namespace rundata::line_masks
