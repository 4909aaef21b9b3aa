// The fast way through a later line of a series, from the class masks of
// its bytes: one table, keyed by the line's non-blank mask, gives where its
// words start and how long they are, and a small table of roles, keyed by
// the shape and whether words 1 and 2 start with a digit, gives which word
// holds which field, so that nothing branches on the shape of the line.
// Only a good event of the plainest forms is decoded here; every other line
// (blank, bad, long, odd) is left to the general decoder, which gives the
// answer for it. Shared by the line reader, which classifies one line at a
// time, and the block decoder, which classifies whole blocks. Start at
// decode_masked.
#pragma once

#include <array>
#include <cstddef>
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

// A word that may give the size: where it starts, and what the size then
// needs. A size is decoded here only from a word of one to four digits
// (longer sizes, or digits followed by more, are the general decoder's).
struct SizeWord {
  std::uint8_t start;    // the start of the word
  std::uint8_t shift;    // 32 - 8 * its length, for a word of at most four bytes
  std::uint16_t digits;  // the bits its bytes take, which must all be digits; for a
                         // word of more than four bytes also the blank after it
};

// The shape of a short line that starts with its first word, from the mask
// of its non-blank bytes: where its words start, worked out once for every
// mask. Absent words "start" at byte 0, so that every load stays inside the
// line and its read-ahead.
struct Shape {
  std::uint8_t key2;    // twice the role key: (words - 1) << 3 | word 1 is one byte << 2
  std::uint8_t last;    // the start of the last word, which gives the label
  std::uint8_t word0;   // the bits of word 0, which must all be hexadecimal
  std::uint8_t dshift;  // 32 - 4 * the length of word 0
  SizeWord word[3];     // no size (needing nothing), then words 1 and 2
};
// A shape the general decoder must see: more than four words, a first word
// of more than seven bytes or another of more than eight. Its roles ask for
// a label at its `last`, which is past its words, where no label can start.
inline constexpr std::uint8_t kOtherWords = 5;

// Eight bytes at p as a little-endian word.
inline std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline std::uint32_t load4(const char* p) {
  std::uint32_t v;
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

// The values of hexadecimal digits of either case, one per byte: a letter
// has bit 6 set and its value is its low four bits and nine. A byte that is
// no digit only ever carries into the byte above it.
inline std::uint64_t hex_values(std::uint64_t x) {
  return x + ((x >> 6) & 0x0101010101010101ull) * 9;
}

// The delta of a line: its first word, of hexadecimal digits, of length
// 8 - dshift / 4. The BMI2 way packs the digit values' low nibbles, the
// first digit in the top byte, without a multiplication.
inline std::uint32_t fold_delta(const char* p, unsigned dshift) {
  return fold_digits(hex_values(load8(p) << 2 * dshift) & 0x0F0F0F0F0F0F0F0Full, 16);
}
#if defined(__x86_64__)
// The BMI2 way's masks, read from memory: as constants the compiler keeps
// them in registers, which the decoder's loop runs short of. 0x0F, then
// 0x01 in every byte; then the bytes of a record's label but its last.
extern const std::uint64_t kBmi2Masks[3];
[[gnu::target("bmi2,movbe")]] inline std::uint32_t fold_delta_bmi2(const char* p, unsigned dshift) {
  const std::uint64_t x = __builtin_bswap64(load8(p));
  const std::uint64_t values = x + ((x >> 6) & kBmi2Masks[1]) * 9;
  return static_cast<std::uint32_t>(_pext_u64(values, kBmi2Masks[0])) >> dshift;
}
// A label's three bytes where a record's fields hold them, the byte after
// them cleared.
[[gnu::target("bmi2")]] inline std::uint64_t label_bmi2(const char* p) {
  return _pdep_u64(load4(p), kBmi2Masks[2]);
}
// The non-blank bytes of a line's body, and the first bit of each of its
// words gathered (bit k for word k), by the bit instructions.
[[gnu::target("bmi,bmi2")]] inline std::uint32_t line_text_bmi2(std::uint64_t blank,
                                                                unsigned body_len) {
  return _bzhi_u32(~static_cast<std::uint32_t>(blank), body_len);
}
[[gnu::target("bmi,bmi2")]] inline unsigned word_starts_bmi2(std::uint32_t bits,
                                                             std::uint32_t text) {
  return _pext_u32(bits, _andn_u32(text << 1, text));
}
#endif

// The size of a line: four bytes shifted up to end with its last digit,
// the bytes before its first zero, folded by two multiplications.
inline std::uint32_t fold_size(std::uint32_t x) {
  x = (((x & 0x0F0F0F0F) * (1 + (10 << 8))) >> 8) & 0x00FF00FF;
  return (x * (1 + (100 << 16))) >> 16;
}

// The fields of a line as the bytes of a record from its bd on: bd in bits
// 0-7, size in bits 16-31, label in bits 32-63 (the layout of last_out).
inline constexpr std::uint64_t kBdBits = 0xFF, kSizeBits = 0xFFFF0000,
                               kLabelBits = 0xFFFFFFFF00000000;

// Which fields a later line gives, from the label flag, the number of
// words, whether word 1 is one byte and whether words 1 and 2 start with a
// digit: the rules of the general decoder worked out once for a table. The
// kind is always word 1 and the label the last word; the size is word 1 or
// 2, whose first byte must then be a digit.
struct Role {
  std::uint64_t bits;   // the bits of the fields the line gives
  std::uint32_t label;  // 1 when the last word gives the label
  std::uint8_t size;    // the size's word in Shape::word: 0 none, 1 or 2
  std::uint8_t spare[3];
};
constexpr unsigned role_key(bool labels, int n, bool one1, bool digit2, bool digit1) {
  return (labels ? 64u : 0u) | static_cast<unsigned>(n - 1) << 3 | (one1 ? 4u : 0u) |
         (digit2 ? 2u : 0u) | (digit1 ? 1u : 0u);
}
inline constexpr auto kRoles = [] {
  std::array<Role, 128> t{};
  auto role = [](bool bd, std::uint8_t size, bool label) {
    return Role{(bd ? kBdBits : 0) | (size ? kSizeBits : 0) | (label ? kLabelBits : 0),
                label ? 1u : 0u,
                size,
                {}};
  };
  for (int labels = 0; labels < 2; ++labels) {
    for (int n = 1; n <= kOtherWords; ++n) {
      for (int one1 = 0; one1 < 2; ++one1) {
        for (int d2 = 0; d2 < 2; ++d2) {
          for (int d1 = 0; d1 < 2; ++d1) {
            Role r = role(false, 0, false);
            if (n == kOtherWords) {
              r = role(false, 0, true);
            } else if (labels) {
              if (n == 2) {
                r = d1 ? role(false, 1, false) : one1 ? role(true, 0, false) : role(false, 0, true);
              } else if (n == 3) {
                r = d1 ? role(false, 1, true) : d2 ? role(true, 2, false) : role(true, 0, true);
              } else if (n == 4) {
                r = role(true, 2, true);
              }
            } else if (n == 2) {
              r = d1 ? role(false, 1, false) : role(true, 0, false);
            } else if (n == 3) {
              r = role(true, 2, false);
            }
            t[role_key(labels != 0, n, one1 != 0, d2 != 0, d1 != 0)] = r;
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
  std::array<Role, 128> roles;
};
extern const Tables kTables;

// What decode_masked made of a line.
struct LineFields {
  int kind = kNotShort;      // kEventLine, or kNotShort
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
  return {m.blank, m.digit & body, m.hex & body,
          lower & lower >> 1 & lower >> 2 & (m.blank | ~body) >> 3};
}

// A later line of body_len bytes (newline not counted, at most kMaxBody) at
// p, whose classes m holds from bit 0 (bits past the line are ignored, but
// for the hex and digit bits past it, which must be clear: the newline's,
// or none).
// Needs 8 readable bytes past the line's 16th byte. kEventLine for an event
// of the plainest forms: a first word of at most seven hexadecimal digits,
// at most three more words of at most eight bytes, a size of one to four
// digits; kNotShort for every other line, which the general decoder must
// see. The BMI2 way finds whether words 1 and 2 start with a digit, and
// folds the delta, by the bit instructions of that generation.
// Always inlined, so that the BMI2 way's helpers are inlined into the
// caller compiled for them.
template <bool kBmi2 = false>
[[gnu::always_inline]] inline LineFields decode_masked(const char* p,
                                                       unsigned body_len,
                                                       const LineClasses& m,
                                                       int genotypes) {
  LineFields f;
  std::uint32_t text;
  // Bits 1 and 2: whether words 1 and 2 start with a digit.
  unsigned digits12 = 0;
#if defined(__x86_64__)
  if constexpr (kBmi2) {
    text = line_text_bmi2(m.blank, body_len);
    digits12 = word_starts_bmi2(static_cast<std::uint32_t>(m.digit), text) & 6;
  } else
#endif
  {
    text = static_cast<std::uint32_t>(~m.blank) & ((1u << body_len) - 1);
  }
  // The shape's address in bytes: (text >> 1) * 16 as one masking.
  static_assert(sizeof(Shape) == 16 && sizeof(Role) == 16);
  const Shape& s = *reinterpret_cast<const Shape*>(
      reinterpret_cast<const unsigned char*>(kTables.shapes.data()) + std::size_t{text & ~1u} * 8);
  if constexpr (!kBmi2) {
    digits12 = static_cast<unsigned>((m.digit >> s.word[1].start) & 1) << 1 |
               static_cast<unsigned>((m.digit >> s.word[2].start) & 1) << 2;
  }
  // The role's address in bytes: digits12 * 8 is a Role's size times the
  // digit bits of the key, and key2 * 8 its size times the rest, so that no
  // shift is needed.
  const std::size_t roles = offsetof(Tables, roles) + (genotypes == 1 ? 64 * sizeof(Role) : 0);
  const Role& role =
      *reinterpret_cast<const Role*>(reinterpret_cast<const unsigned char*>(&kTables) + roles +
                                     (std::size_t{s.key2} + digits12) * 8);
  const SizeWord& size_word = s.word[role.size];
  // A line that starts with a blank fails the test of its first word, whose
  // bit 0 is always set, since a blank is no hexadecimal digit.
  const std::uint64_t bad = (s.word0 & ~m.hex) |
                            (size_word.digits & ~(m.digit >> size_word.start)) |
                            (role.label & ~(m.label >> s.last));
  if (bad != 0) {
    return f;
  }
  const std::uint32_t size = fold_size(load4(p + size_word.start) << size_word.shift);
  // The label's three bytes, the byte after them cleared.
  std::uint64_t label = std::uint64_t{load4(p + s.last) << 8} << 24;
  f.delta = fold_delta(p, s.dshift);
#if defined(__x86_64__)
  if constexpr (kBmi2) {
    label = label_bmi2(p + s.last);
    f.delta = fold_delta_bmi2(p, s.dshift);
  }
#endif
  f.kind = kEventLine;
  f.bits = role.bits;
  f.fields = static_cast<unsigned char>(p[s.word[1].start]) | std::uint64_t{size} << 16 | label;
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
