// The ancestor is written out gene by gene so that its templates (runs of
// nop_0/nop_1 after a template-using instruction) pair up the way a
// self-copying program needs: each jump or address search looks for the
// complement of its template, which marks the start, the end, the
// reproduction loop and the copy procedure.
#include "demo/instruction_set.h"

#include <cstdio>
#include <initializer_list>

namespace demo {

const std::array<const char*, kInstructionCount> kMnemonics = {
    "nop_0", "nop_1", "clr",   "flip",  "shl",  "skpz", "minus", "plus", "incr",  "decr", "swap",
    "dup",   "push",  "pop",   "jmp",   "jmpb", "call", "back",  "load", "store", "copy", "adr",
    "adrb",  "adrf",  "claim", "split", "test", "andr", "xorr",  "notr", "rotl",  "idle",
};

std::string opcode_map_text() {
  std::string text;
  for (int op = 0; op < kInstructionCount; ++op) {
    char line[32];
    std::snprintf(line, sizeof line, "0x%02x \"%s\"\n", op, kMnemonics[op]);
    text += line;
  }
  return text;
}

namespace {

enum : std::uint8_t {
  kClr = 2,
  kFlip,
  kShl,
  kSkpz,
  kMinus,
  kPlus,
  kIncr,
  kDecr,
  kSwap,
  kDup,
  kPush,
  kPop,
  kJmp,
  kJmpb,
  kCallOp,
  kBack,
  kLoad,
  kStore,
  kCopy,
  kAdr,
  kAdrb,
  kAdrf,
  kClaim,
  kSplit,
  kTest,
  kAndr,
  kXorr,
  kNotr,
  kRotl,
  kIdle,
};
static_assert(int{kCallOp} == int{kCall} && kIdle == 31);

// Gene bits of the ancestor's parts, one bit per part.
constexpr std::uint8_t kSelfExam = 1, kReproLoop = 2, kCopyProc = 4, kTail = 8;

void add(Genome& g, std::uint8_t gene, std::initializer_list<std::uint8_t> ops) {
  for (std::uint8_t op : ops) {
    g.code.push_back(op);
    g.genes.push_back(gene);
  }
}

}  // namespace

Genome ancestor_genome() {
  constexpr std::uint8_t o = kNop0, l = kNop1;
  Genome g;
  // clang-format off
  // Start marker 1111; find it (adrb 0000) and the end marker 1110 (adrf 0001).
  add(g, kSelfExam, {l, l, l, l,
                     kClr, kAdrb, o, o, o, o,
                     kSwap, kAdrf, o, o, o, l,
                     kIncr, kMinus, kDup});
  // Reproduction loop 1101: claim room, call the copy procedure 1100, split, repeat.
  add(g, kReproLoop, {l, l, o, l,
                      kClaim, kCallOp, o, o, l, l,
                      kSplit, kJmpb, o, o, l, o,
                      kIdle});
  // Copy procedure 1100 with its loop 1010 and exit 1011.
  add(g, kCopyProc, {l, l, o, o,
                     kPush, kPush, kSwap,
                     l, o, l, o,
                     kCopy, kDecr, kSkpz, kJmp, o, l, o, o,
                     kIncr, kIncr, kJmpb, o, l, o, l,
                     kIdle,
                     l, o, l, l,
                     kPop, kPop, kBack, kXorr});
  // Spare code and the end marker 1110.
  add(g, kTail, {kRotl, kAndr, kLoad, kStore, kNotr,
                 l, l, l, o});
  // clang-format on
  return g;
}

Genome parasite_genome(const Genome& host) {
  Genome g;
  for (int i = 0; i < static_cast<int>(host.code.size()); ++i) {
    if (i < kCopyProcStart || i >= kCopyProcEnd) {
      g.code.push_back(host.code[i]);
      g.genes.push_back(host.genes[i]);
    }
  }
  return g;
}

}  // namespace demo
