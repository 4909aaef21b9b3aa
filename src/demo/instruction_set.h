// The demo run's instruction set and the two founding genomes. The names are
// this demo's own; what the other commands rely on is that nop_0 and nop_1
// are the template bits and that jmp, jmpb, call, adr, adrb and adrf take a
// template, as in the genomes below. Start reading at ancestor_genome().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// Opcodes the model and the genomes refer to by name.
enum Op : std::uint8_t {
  kNop0 = 0,
  kNop1 = 1,
  kCall = 16,
};

constexpr int kInstructionCount = 32;

// Mnemonic of each opcode, at most six characters so that every display
// shows it whole.
extern const std::array<const char*, kInstructionCount> kMnemonics;

// The opcode map: one line per opcode, `0x0e "jmp"`.
std::string opcode_map_text();

// A genome: opcodes in bits 0-4 (flag bits are added when it is saved) and,
// per instruction, the gene it belongs to.
struct Genome {
  std::vector<std::uint8_t> code;
  std::vector<std::uint8_t> genes;
};

// The self-copying ancestor of size 80: find own start and end, ask for room,
// call the copy procedure, split off the daughter, loop.
Genome ancestor_genome();

// The first parasite of size 45: the ancestor without its copy procedure,
// so that its call lands in a neighbour's copy procedure instead.
Genome parasite_genome(const Genome& host);

// Where the copy procedure of the ancestor lies; the parasite leaves out
// [kCopyProcStart, kCopyProcEnd).
constexpr int kCopyProcStart = 36;
constexpr int kCopyProcEnd = 71;

}  // namespace demo
