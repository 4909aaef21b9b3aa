// Three ways to the same masks. The vector ways compare signed bytes: SSE2
// so that bytes of 0x80 and more are negative and fall in no range, AVX2
// after moving a range to the smallest bytes, so that one comparison finds
// it; blanks are ' ' and the controls 0x09 to 0x0D, for which (c - 9)
// saturated down by 4 is 0, or which AVX2 looks up by their low four bits.
// The AVX2 and AVX-512 ways are compiled for their unit alone and only
// called when the CPU reports it; AVX-512 compares into masks of 64 bits
// directly, unsigned, so a range is one subtraction and one comparison.
#include "rundata/byte_classes.h"

#include <array>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace rundata {
namespace {

// Turns text into one bit mask per character class. classify_blocks picks a way by its simd
// argument and fills one 64-bit word per class for each 64-byte block: the AVX2 way joins two
// halves of 32 bytes, the SSE2 way four quarters of 16, and the scalar way looks bytes up in
// kClass. classify16 does a single 16-byte piece. The caller must pass a way for which
// simd_available holds, since an instruction the CPU lacks ends the program.
constexpr std::uint8_t kNewline = 1, kBlank = 2, kDigit = 4, kHex = 8, kLower = 16;
// Built at compile time. An entry is the sum of its class bits: '\n' holds 3 (newline and blank),
// '7' holds 12 (digit and hex), 'a' holds 24 (hex and lower) and 'F' holds 8.
constexpr auto kClass = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
    t[static_cast<std::size_t>(c)] |= kBlank;
  }
  t['\n'] |= kNewline;
  for (int c = '0'; c <= '9'; ++c) {
    t[static_cast<std::size_t>(c)] |= kDigit | kHex;
  }
  for (int c = 'a'; c <= 'z'; ++c) {
    t[static_cast<std::size_t>(c)] |= kLower;
  }
  for (int c = 0; c < 6; ++c) {
    t[static_cast<std::size_t>('a' + c)] |= kHex;
    t[static_cast<std::size_t>('A' + c)] |= kHex;
  }
  return t;
}();

// n bytes from p, n at most 64, their bits from bit 0.
ByteClasses classify_scalar(const char* p, int n) {
  ByteClasses m;
  for (int i = 0; i < n; ++i) {
    // The cast matters where char is signed: byte 0x80 would otherwise be index -128, outside the
    // table.
    const std::uint8_t k = kClass[static_cast<unsigned char>(p[i])];
    // The one is 64 bits wide because i reaches 63; shifting a plain int that far is undefined.
    const std::uint64_t bit = std::uint64_t{1} << i;
    m.newline |= k & kNewline ? bit : 0;
    m.blank |= k & kBlank ? bit : 0;
    m.digit |= k & kDigit ? bit : 0;
    m.hex |= k & kHex ? bit : 0;
    m.lower |= k & kLower ? bit : 0;
  }
  return m;
}

void store(const ByteClasses& m, const BlockMasks& out, std::size_t k) {
  out.newline[k] = m.newline;
  out.blank[k] = m.blank;
  out.digit[k] = m.digit;
  out.hex[k] = m.hex;
  out.lower[k] = m.lower;
}

#if defined(__x86_64__)

ByteClasses classify_sse2(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Both compares are strict, so the bounds are widened by one: for '0' to '9' a byte must be
  // above '/' and below ':'.
  auto in = [](__m128i x, char lo, char hi) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(lo - 1))),
                         _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(hi + 1))));
  };
  auto bits = [](__m128i x) { return static_cast<std::uint64_t>(_mm_movemask_epi8(x)); };
  const __m128i space = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
  // The first subtraction wraps and the second stops at 0: '\r' gives 4 and then 0, a match; 14
  // gives 5 and then 1; 8 gives 255 and then 251.
  const __m128i control = _mm_cmpeq_epi8(
      _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8(9)), _mm_set1_epi8(4)), _mm_setzero_si128());
  const __m128i digit = in(v, '0', '9');
  // Setting bit 0x20 folds 'A' (0x41) onto 'a' (0x61), so one range test serves both cases; no
  // byte but the letters A to F and a to f lands in the range.
  const __m128i hex_letter = in(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'f');
  ByteClasses m;
  m.newline = bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  m.blank = bits(_mm_or_si128(space, control));
  m.digit = bits(digit);
  m.hex = bits(_mm_or_si128(digit, hex_letter));
  // Tested on v itself, as the folded bytes would count capitals too.
  m.lower = bits(in(v, 'a', 'z'));
  return m;
}

// The bytes of x from lo to hi: moved so that the range is the smallest
// signed bytes, one comparison finds them.
__attribute__((target("avx2"))) inline __m256i in_avx2(__m256i x, char lo, char hi) {
  const int shift = 0x80 - static_cast<unsigned char>(lo);
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + (hi - lo) + 1)),
                           _mm256_add_epi8(x, _mm256_set1_epi8(static_cast<char>(shift))));
}

__attribute__((target("avx2"))) inline std::uint64_t bits_avx2(__m256i x) {
  // movemask returns an int that is negative when byte 31 matches. Going through 32 unsigned bits
  // keeps the upper half zero; sign extension would set bits 32 to 63 and spoil the OR with the
  // other half in blocks_avx2.
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(x));
}

// A blank is the byte its low four bits look up in a table of the blanks
// (a byte of 0x80 and more looks up 0, which it is not).
__attribute__((target("avx2"))) ByteClasses classify_avx2(const char* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  constexpr char no = -1;  // a byte of 0x80 or more, which no lookup gives
  const __m256i blanks =
      _mm256_setr_epi8(' ', no, no, no, no, no, no, no, no, '\t', '\n', '\v', '\f', '\r', no, no,
                       ' ', no, no, no, no, no, no, no, no, '\t', '\n', '\v', '\f', '\r', no, no);
  const __m256i digit = in_avx2(v, '0', '9');
  const __m256i hex_letter = in_avx2(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), 'a', 'f');
  ByteClasses m;
  m.newline = bits_avx2(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')));
  m.blank = bits_avx2(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(blanks, v), v));
  m.digit = bits_avx2(digit);
  m.hex = bits_avx2(_mm256_or_si256(digit, hex_letter));
  m.lower = bits_avx2(in_avx2(v, 'a', 'z'));
  return m;
}

__attribute__((target("avx2"))) void blocks_avx2(const char* p,
                                                 std::size_t blocks,
                                                 const BlockMasks& out) {
  for (std::size_t k = 0; k < blocks; ++k, p += 64) {
    const ByteClasses lo = classify_avx2(p);
    const ByteClasses hi = classify_avx2(p + 32);
    // Byte 40 of a block is bit 8 of hi and so lands at bit 40.
    out.newline[k] = lo.newline | hi.newline << 32;
    out.blank[k] = lo.blank | hi.blank << 32;
    out.digit[k] = lo.digit | hi.digit << 32;
    out.hex[k] = lo.hex | hi.hex << 32;
    out.lower[k] = lo.lower | hi.lower << 32;
  }
}

// The bytes of x from lo to lo + span.
__attribute__((target("avx512f,avx512bw"))) inline __mmask64 in_avx512(__m512i x,
                                                                       char lo,
                                                                       char span) {
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(x, _mm512_set1_epi8(lo)), _mm512_set1_epi8(span));
}

__attribute__((target("avx512f,avx512bw"))) void blocks_avx512(const char* p,
                                                               std::size_t blocks,
                                                               const BlockMasks& out) {
  for (std::size_t k = 0; k < blocks; ++k, p += 64) {
    const __m512i v = _mm512_loadu_si512(p);
    const __mmask64 digit = in_avx512(v, '0', 9);
    out.newline[k] = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
    out.blank[k] = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' ')) | in_avx512(v, '\t', 4);
    out.digit[k] = digit;
    out.hex[k] = digit | in_avx512(_mm512_or_si512(v, _mm512_set1_epi8(0x20)), 'a', 5);
    out.lower[k] = in_avx512(v, 'a', 25);
  }
}

void blocks_sse2(const char* p, std::size_t blocks, const BlockMasks& out) {
  for (std::size_t k = 0; k < blocks; ++k, p += 64) {
    ByteClasses m;
    for (int q = 0; q < 4; ++q) {
      const ByteClasses part = classify_sse2(p + 16 * q);
      m.newline |= part.newline << (16 * q);
      m.blank |= part.blank << (16 * q);
      m.digit |= part.digit << (16 * q);
      m.hex |= part.hex << (16 * q);
      m.lower |= part.lower << (16 * q);
    }
    store(m, out, k);
  }
}

#endif

#if defined(__x86_64__)
bool has_movbe() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_MOVBE) != 0;
}

// Whether PEXT and PDEP, which the decoder's AVX2 way takes on every line,
// run in a few cycles. AMD's processors before family 19h (Zen 3), and
// Hygon's, which are of family 18h, have them in microcode, at hundreds of
// cycles each, which would make that way several times slower than SSE2's.
bool fast_bit_gather() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d) == 0) {
    return false;
  }
  const bool amd = b == 0x68747541 && d == 0x69746e65 && c == 0x444d4163;    // "AuthenticAMD"
  const bool hygon = b == 0x6f677948 && d == 0x6e65476e && c == 0x656e6975;  // "HygonGenuine"
  if (hygon) {
    return false;
  }
  if (!amd || __get_cpuid(1, &a, &b, &c, &d) == 0) {
    return true;
  }
  const unsigned family = ((a >> 8) & 0xF) + ((a >> 8 & 0xF) == 0xF ? (a >> 20) & 0xFF : 0);
  return family >= 0x19;
}
#endif

}  // namespace

bool simd_available(Simd simd) {
  switch (simd) {
    case Simd::kScalar:
      return true;
#if defined(__x86_64__)
    case Simd::kSse2:
      return true;  // part of x86-64 itself
    case Simd::kAvx2:
      // The decoder's AVX2 way also uses the bit instructions of that
      // generation and the byte-swapping load (every CPU with AVX2 has it;
      // not every compiler's feature test names it).
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
             __builtin_cpu_supports("bmi2") && has_movbe();
    case Simd::kAvx512:
      return simd_available(Simd::kAvx2) && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw");
#endif
    default:
      return false;
  }
}

Simd simd_best() {
#if defined(__x86_64__)
  static const bool gathers = fast_bit_gather();
#else
  static const bool gathers = false;
#endif
  static const Simd best = gathers && simd_available(Simd::kAvx512) ? Simd::kAvx512
                           : gathers && simd_available(Simd::kAvx2) ? Simd::kAvx2
                           : simd_available(Simd::kSse2)            ? Simd::kSse2
                                                                    : Simd::kScalar;
  return best;
}

ByteClasses classify16(const char* p) {
#if defined(__x86_64__)
  return classify_sse2(p);
#else
  return classify_scalar(p, 16);
#endif
}

void classify_blocks(Simd simd, const char* p, std::size_t blocks, const BlockMasks& out) {
#if defined(__x86_64__)
  if (simd == Simd::kAvx512) {
    blocks_avx512(p, blocks, out);
    return;
  }
  if (simd == Simd::kAvx2) {
    blocks_avx2(p, blocks, out);
    return;
  }
  if (simd == Simd::kSse2) {
    blocks_sse2(p, blocks, out);
    return;
  }
#endif
  for (std::size_t k = 0; k < blocks; ++k, p += 64) {
    store(classify_scalar(p, 64), out, k);
  }
}

}  // namespace rundata
