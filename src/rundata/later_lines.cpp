// The chunk loop: masks of 2 KiB of text (and one block more, for the line
// that runs over) are made at once and stay in the first-level cache while
// the chunk's lines are decoded from them straight into the output's chunk
// of events. The running record stays in two registers; nothing is
// allocated or called per line but for the odd line.
// The AVX2 way runs a copy of the loop compiled for that CPU's bit
// instructions.
#include "rundata/later_lines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rundata/line_masks.h"

namespace rundata {
namespace {

constexpr std::size_t kChunkBlocks = 32;           // blocks of 64 bytes classified at once
constexpr std::size_t kChunk = kChunkBlocks * 64;  // bytes whose lines start in a chunk
static_assert(kLaterLinesPadding >= 2 * 64, "the block past a chunk may start past the text");
static_assert(sizeof(last_out) == 16 && offsetof(last_out, bd) == 8 &&
                  offsetof(last_out, size) == 10 && offsetof(last_out, label) == 12,
              "the record is built as two words");

// The masks of one chunk and the block after it, and zeros past them: for
// the window of the last bits, and for the window of a line that starts as
// far past the chunk as a line of an event reaches.
constexpr std::size_t kMaskWords = kChunkBlocks + 4;
static_assert((kMaskWords - kChunkBlocks) * 64 >= kMaxLineLength + 1 + 64);
struct ChunkMasks {
  std::uint64_t newline[kMaskWords];
  std::uint64_t blank[kMaskWords];
  std::uint64_t digit[kMaskWords];
  std::uint64_t hex[kMaskWords];
  std::uint64_t label[kMaskWords];  // lower-case letters, then label starts
};

// The lower-case masks of a chunk turned into label starts, in place: three
// lower-case letters and then a blank (a newline ends the lines decoded
// from masks). The bits past a word come from the next.
void find_labels(ChunkMasks& m, std::size_t blocks) {
  auto from = [](const std::uint64_t* a, std::size_t k, int i) {
    return a[k] >> i | a[k + 1] << (64 - i);
  };
  for (std::size_t k = 0; k < blocks; ++k) {
    m.label[k] &= from(m.label, k, 1) & from(m.label, k, 2) & from(m.blank, k, 3);
  }
}

// A line the masks do not decode: too long, not an event, or of a form left
// to the general decoder. Kept out of the loop, which it would crowd.
struct OddLine {
  line_masks::LineFields f;
  std::size_t len;
};
[[gnu::noinline, gnu::cold]] OddLine odd_line(const char* p,
                                              const char* end,
                                              std::size_t len,
                                              int genotypes) {
  if (len == 0) {
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    len = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - p + 1)
                           : static_cast<std::size_t>(end - p);
  }
  EventFields ev;
  const int kind = read_later_event(p, len, genotypes, ev);
  return {line_masks::from_event_fields(kind, ev), len};
}

// The running record as the two words of a last_out, and the fields no
// line has given yet.
struct Running {
  std::uint64_t clock =
      0;  // ctime in the high half, time in the low (below a million after an event)
  std::uint64_t fields = 0;  // the fields from bd on, laid out as kBdBits etc.
  std::uint64_t unseen = line_masks::kBdBits | line_masks::kSizeBits | line_masks::kLabelBits;
};

// The running clock moved on by delta instructions: the time stays within
// its million, whole millions carried.
std::uint64_t advanced(std::uint64_t clock, std::uint64_t delta) {
  const std::uint64_t t = (clock & 0xFFFFFFFF) + delta;
  return ((clock >> 32) + t / kMillion) << 32 | t % kMillion;
}

// The record a text is decoded on from. A time of a million or more (a
// fragment header may leave one) is carried by the first event, as by the
// plain reader; it is carried at once, which gives the first event the
// same clock, so that the time is always below a million.
Running running_from(const last_out& lo) {
  std::uint32_t label;
  std::memcpy(&label, lo.label, sizeof label);
  Running r;
  r.clock = advanced(std::uint64_t{lo.ctime} << 32 | lo.time, 0);
  r.fields =
      static_cast<unsigned char>(lo.bd) | std::uint64_t{lo.size} << 16 | std::uint64_t{label} << 32;
  r.unseen = 0;
  return r;
}

// The chunks of text from p on, p and the record kept up to date: to the
// end of the text, or with kUnseen only while some field has not been given
// yet, so that the loop that takes nearly every line does not look for them.
template <bool kLabels, bool kBmi2, bool kUnseen>
[[gnu::always_inline]] inline bool decode_chunks(const char*& cursor,
                                                 const char* const end,
                                                 LaterLines& out,
                                                 Simd simd,
                                                 Running& run) {
  constexpr int genotypes = kLabels ? 1 : 0;
  ChunkMasks m;
  const BlockMasks masks{m.newline, m.blank, m.digit, m.hex, m.label};
  std::uint64_t clock = run.clock, fields = run.fields, unseen = run.unseen;
  const char* p = cursor;
  bool ok = true;
  while (p < end && ok && (!kUnseen || unseen != 0)) {
    const char* const chunk = p;
    // The events go straight into the free slots of the output: lines that
    // start in 2n - 1 bytes are at most n events, since an event line takes
    // two bytes but for the last line of the text. The block after those
    // bytes is classified too, for the line that runs over.
    const std::span<last_out> room = out.events.room();
    const std::size_t left = static_cast<std::size_t>(end - p);
    const std::size_t span = std::min({left, kChunk, 2 * room.size() - 1});
    const std::size_t blocks = std::min((span + 63) / 64 + 1, (left + 63) / 64);
    classify_blocks(simd, chunk, blocks, masks);
    for (std::uint64_t* a : {m.newline, m.blank, m.digit, m.hex, m.label}) {
      std::fill(a + blocks, a + kMaskWords, 0);
    }
    find_labels(m, blocks);
    // A line that starts past the span is not the chunk's: its first byte
    // is made no hexadecimal digit, which sends it to the odd path, where
    // the chunk ends, so that the loop needs no other test of its end.
    m.hex[span / 64] &= (std::uint64_t{1} << (span % 64)) - 1;
    std::fill(m.hex + span / 64 + 1, m.hex + kMaskWords, 0);
    const char* const chunk_end = chunk + span;
    last_out* const first = room.data();
    last_out* dst = first;
    for (;;) {
      const std::size_t bit = static_cast<std::size_t>(p - chunk);
      const std::uint64_t nl =
          mask_window(m.newline, bit) & ((1u << (line_masks::kMaxBody + 1)) - 1);
      line_masks::LineFields f;
      std::size_t len = 0;
      if (__builtin_expect_with_probability(nl != 0, 1, 0.999)) {
        const unsigned body = static_cast<unsigned>(__builtin_ctzll(nl));
        len = body + 1;
        const line_masks::LineClasses classes{mask_window(m.blank, bit), mask_window(m.digit, bit),
                                              mask_window(m.hex, bit), mask_window(m.label, bit)};
        f = line_masks::decode_masked<kBmi2>(p, body, classes, genotypes);
      }
      // One test for every line but a plain event; the general decoder
      // tells blank, bad and long lines apart.
      if (__builtin_expect_with_probability(f.kind != kEventLine, 0, 0.999)) {
        if (p >= chunk_end) {
          break;
        }
        const OddLine odd = odd_line(p, end, len, genotypes);
        f = odd.f;
        len = odd.len;
        if (f.kind != kEventLine) {
          p += len;
          if (f.kind != kBlankLine) {
            ok = false;
            break;
          }
          // A blank line may run on far past the masks.
          if (p >= chunk_end) {
            break;
          }
          continue;
        }
        // Its delta may take the time past 32 bits.
        clock = advanced(clock, f.delta);
        f.delta = 0;
      }
      p += len;
      if (kUnseen && (f.bits & unseen) != 0) {
        const std::size_t n = out.events.size() + static_cast<std::size_t>(dst - first);
        const std::uint64_t field_bits[3] = {line_masks::kBdBits, line_masks::kSizeBits,
                                             line_masks::kLabelBits};
        for (int k = 0; k < 3; ++k) {
          if (f.bits & unseen & field_bits[k]) {
            out.known[k] = n;
          }
        }
        unseen &= ~f.bits;
      }
      // A delta of the masks has at most seven digits, so that the time,
      // below a million before it, stays within 32 bits.
      clock += f.delta;
      if (__builtin_expect_with_probability(static_cast<std::uint32_t>(clock) >= kMillion, 0,
                                            0.001)) {
        clock = advanced(clock, 0);
      }
      fields = (fields & ~f.bits) | (f.fields & f.bits);
      const std::array<std::uint64_t, 2> record{clock, fields};
      std::memcpy(static_cast<void*>(dst), record.data(), sizeof record);
      ++dst;
    }
    out.events.grow(static_cast<std::size_t>(dst - first));
  }
  cursor = p;
  run = {clock, fields, unseen};
  return ok;
}

template <bool kLabels, bool kBmi2>
[[gnu::always_inline]] inline bool decode_text(const char* text,
                                               std::size_t size,
                                               LaterLines& out,
                                               Simd simd,
                                               const Running& from) {
  Running run = from;
  const char* p = text;
  const char* const end = text + size;
  if (run.unseen != 0 && !decode_chunks<kLabels, kBmi2, true>(p, end, out, simd, run)) {
    return false;
  }
  return decode_chunks<kLabels, kBmi2, false>(p, end, out, simd, run);
}

#if defined(__x86_64__)
// The AVX2 and AVX-512 ways, which differ only in how blocks are classified.
[[gnu::target("avx2,bmi,bmi2,movbe"), gnu::flatten]] bool decode_bmi2(const char* text,
                                                                      std::size_t size,
                                                                      int genotypes,
                                                                      LaterLines& out,
                                                                      Simd simd,
                                                                      const Running& from) {
  return genotypes == 1 ? decode_text<true, true>(text, size, out, simd, from)
                        : decode_text<false, true>(text, size, out, simd, from);
}
#endif

[[gnu::flatten]] bool decode_plain(const char* text,
                                   std::size_t size,
                                   int genotypes,
                                   LaterLines& out,
                                   Simd simd,
                                   const Running& from) {
  return genotypes == 1 ? decode_text<true, false>(text, size, out, simd, from)
                        : decode_text<false, false>(text, size, out, simd, from);
}

}  // namespace

bool decode_later_lines(const char* text,
                        std::size_t size,
                        int genotypes,
                        LaterLines& out,
                        Simd simd,
                        const last_out* before) {
  out.events.clear();
  const Running from = before != nullptr ? running_from(*before) : Running();
  out.whole = before != nullptr;
  std::fill(std::begin(out.known), std::end(out.known), out.whole ? 0 : SIZE_MAX);
#if defined(__x86_64__)
  const bool ok = simd == Simd::kAvx2 || simd == Simd::kAvx512
                      ? decode_bmi2(text, size, genotypes, out, simd, from)
                      : decode_plain(text, size, genotypes, out, simd, from);
#else
  const bool ok = decode_plain(text, size, genotypes, out, simd, from);
#endif
  for (std::size_t& k : out.known) {
    k = std::min(k, out.events.size());
  }
  return ok;
}

}  // namespace rundata
