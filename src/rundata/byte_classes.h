// The bytes of break-file text sorted into the classes the decoder needs,
// as bit masks: bit i of a mask stands for byte i. Whole blocks are
// classified at once with the widest vector unit the CPU has (AVX-512,
// AVX2 or SSE2 on x86-64, chosen at run time), or byte by byte where there is none; every
// way gives the same bits. Start at classify_blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rundata {

// The classes of up to 64 bytes.
struct ByteClasses {
  std::uint64_t newline = 0;  // '\n'
  std::uint64_t blank = 0;    // the blanks that separate fields: ' ', '\t' to '\r'
  std::uint64_t digit = 0;    // '0' to '9'
  std::uint64_t hex = 0;      // hexadecimal digits of either case
  std::uint64_t lower = 0;    // 'a' to 'z'
};

// The ways of classifying; kScalar runs everywhere and is what the others
// are tested against. kAvx512 classifies with AVX-512BW and decodes as
// kAvx2 does.
enum class Simd { kScalar, kSse2, kAvx2, kAvx512 };

// Whether this CPU (and this build) can classify in that way; for AVX2 the
// CPU must also have the bit instructions of that generation (BMI1, BMI2)
// and MOVBE, which the decoder's AVX2 way uses, and for AVX-512 all of
// kAvx2's.
bool simd_available(Simd simd);
// The fastest way available, found once: the AVX ways only where the CPU's
// bit gathers (PEXT, PDEP) are quick, SSE2's where they are microcode.
Simd simd_best();

// The classes of the 16 bytes at p, in the lowest 16 bits; p needs 16
// readable bytes. For readers that look at one short line at a time.
ByteClasses classify16(const char* p);

// Masks of `blocks` blocks of 64 bytes from p, one array per class, word k
// for bytes 64k to 64k+63; p needs 64 * blocks readable bytes. The arrays
// are read back at any bit through mask_window.
struct BlockMasks {
  std::uint64_t* newline;
  std::uint64_t* blank;
  std::uint64_t* digit;
  std::uint64_t* hex;
  std::uint64_t* lower;
};
void classify_blocks(Simd simd, const char* p, std::size_t blocks, const BlockMasks& out);

// The bits of a mask array from bit `bit` on, in the low bits of the
// result; at least the lowest 56 are the mask's (kWindowBits). The array
// needs 8 readable bytes from bit / 8; the words are little-endian, so the
// bytes of the array are the mask's bits in order.
inline constexpr unsigned kWindowBits = 56;
static_assert(std::endian::native == std::endian::little);
inline std::uint64_t mask_window(const std::uint64_t* mask, std::size_t bit) {
  std::uint64_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(mask) + bit / 8, sizeof v);
  return v >> (bit % 8);
}

}  // namespace rundata
