// The chunk loop: masks of 4 KiB of text (and one block more, for the line
// that runs over) are made at once and stay in the first-level cache while
// the chunk's lines are decoded from them. The running record and the
// output stay in registers and one vector; nothing is allocated per line.
#include "rundata/later_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "rundata/line_masks.h"

namespace rundata {
namespace {

constexpr std::uint32_t kMillion = 1000000;
constexpr std::size_t kChunkBlocks = 64;              // blocks of 64 bytes classified at once
constexpr std::size_t kChunk = kChunkBlocks * 64;     // bytes whose lines start in a chunk
static_assert(kLaterLinesPadding >= 2 * 64, "the block past a chunk may start past the text");

// The masks of one chunk and the block after it, and 8 bytes of zeros past
// them for the window of the last bits.
struct ChunkMasks {
  std::uint64_t newline[kChunkBlocks + 2];
  std::uint64_t blank[kChunkBlocks + 2];
  std::uint64_t digit[kChunkBlocks + 2];
  std::uint64_t hex[kChunkBlocks + 2];
  std::uint64_t lower[kChunkBlocks + 2];
};

}  // namespace

bool decode_later_lines(const char* text,
                        std::size_t size,
                        int genotypes,
                        LaterLines& out,
                        Simd simd) {
  out.events.clear();
  // An event line takes at least two bytes: this never reallocates, and the
  // part never written is never touched, so it costs no memory. Rounded up,
  // so that a reused vector seldom grows again for a file a little larger.
  out.events.reserve(std::bit_ceil(size / 2 + 1));
  std::fill(std::begin(out.known), std::end(out.known), SIZE_MAX);
  ChunkMasks m;
  const BlockMasks masks{m.newline, m.blank, m.digit, m.hex, m.lower};
  last_out lo;
  unsigned unseen = kSetBd | kSetSize | kSetLabel;
  const char* const end = text + size;
  const char* p = text;
  bool ok = true;
  while (p < end && ok) {
    const char* const chunk = p;
    const std::size_t left = static_cast<std::size_t>(end - p);
    const std::size_t blocks = std::min(kChunkBlocks + 1, (left + 63) / 64);
    classify_blocks(simd, chunk, blocks, masks);
    for (std::uint64_t* a : {m.newline, m.blank, m.digit, m.hex, m.lower}) {
      std::fill(a + blocks, a + kChunkBlocks + 2, 0);
    }
    const char* const chunk_end = chunk + std::min(left, kChunk);
    while (p < chunk_end) {
      const std::size_t bit = static_cast<std::size_t>(p - chunk);
      const std::uint64_t nl =
          mask_window(m.newline, bit) & ((1u << (line_masks::kMaxBody + 1)) - 1);
      EventFields ev;
      int kind = line_masks::kNotShort;
      std::size_t len;
      if (nl != 0) {
        const unsigned body = static_cast<unsigned>(__builtin_ctzll(nl));
        len = body + 1;
        const ByteClasses classes{0, mask_window(m.blank, bit), mask_window(m.digit, bit),
                                  mask_window(m.hex, bit), mask_window(m.lower, bit)};
        kind = line_masks::decode_masked(p, body, classes, genotypes, ev);
      } else {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        len = found != nullptr ? static_cast<const char*>(found) - p + 1 : end - p;
      }
      if (kind == line_masks::kNotShort) {
        kind = read_later_event(p, len, genotypes, ev);
      }
      p += len;
      if (kind == kBlankLine) {
        continue;
      }
      if (kind != kEventLine) {
        ok = false;
        break;
      }
      if (ev.set & unseen) {
        for (int f = 0; f < 3; ++f) {
          if (ev.set & unseen & (1u << f)) {
            out.known[f] = out.events.size();
          }
        }
        unseen &= ~ev.set;
      }
      std::uint32_t t = lo.time + ev.delta;
      if (t >= kMillion || t < ev.delta) {
        const std::uint64_t wide = std::uint64_t{lo.time} + ev.delta;
        lo.ctime += static_cast<std::uint32_t>(wide / kMillion);
        t = static_cast<std::uint32_t>(wide % kMillion);
      }
      lo.time = t;
      lo.bd = ev.set & kSetBd ? ev.bd : lo.bd;
      lo.size = ev.set & kSetSize ? ev.size : lo.size;
      std::uint32_t label, given;
      std::memcpy(&label, lo.label, sizeof label);
      std::memcpy(&given, ev.label, sizeof given);
      label = ev.set & kSetLabel ? given : label;
      std::memcpy(lo.label, &label, sizeof label);
      out.events.push_back(lo);
    }
  }
  for (std::size_t& k : out.known) {
    k = std::min(k, out.events.size());
  }
  return ok;
}

}  // namespace rundata
