// Genebank files and the opcode map. A genebank file holds one genome size:
// a 14-byte header, 67-byte index records, then each genotype's instructions
// and gene bits. Every record is decoded field by field from little-endian
// bytes, so the layout never depends on this compiler's struct packing.
// The readers end nothing: a file that cannot be read is a GenebankStatus,
// which the genome analyses turn into their message and exit
// (genome/genebank.h). Start at read_genotype(), the one call they make.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rundata {

// One genome byte: opcode in bits 0-4, the exec/write/read flags above it.
using Instruction = std::uint8_t;

// The opcode of a genome byte; comparisons of instructions look at this only.
constexpr int inst_of(Instruction b) {
  return b & 0x1f;
}

struct head_t {
  char magic[4] = {};        // file tag, not checked
  std::int32_t g_off = 0;    // file offset of the genome data of index position 0
  std::int16_t size = 0;     // genome length of every genotype in the file
  std::int16_t n = 0;        // index records present
  std::int16_t n_alloc = 0;  // index records to make room for
};
inline constexpr long kHeadBytes = 14;

struct Event {
  std::int32_t m = 0;  // millions of instructions
  std::int32_t i = 0;  // instructions within the million
};

struct Metabolism {
  std::int32_t inst = 0;
  std::int32_t flags = 0;
  std::int32_t mov_daught = 0;
  char BreedTrue = 0;
};

struct indx_t {
  char gen[3] = {};          // label, no terminator
  char pgen[3] = {};         // parent's label, no terminator
  std::int16_t psize = 0;    // parent's genome size
  std::uint32_t bits = 0;    // carried along unchanged
  std::int32_t originC = 0;  // carried along unchanged
  std::int16_t mpp = 0;      // max proportion of the population, 1/10000
  std::int16_t mpi = 0;      // max proportion of instructions, 1/10000
  Event mppT;                // when mpp was reached
  std::int32_t ptr = 0;      // not used by this program
  Event originI;             // time of origin
  Metabolism d1;
  Metabolism d2;
  std::uint8_t pt = 0;  // ploidy in the high nibble, track in the low one
};
inline constexpr long kIndxBytes = 67;

struct Genotype {
  std::int32_t size = 0;
  char label[4] = {};
};

struct GList {
  std::int32_t pop = 0;  // left 0 by the reader
  Genotype gen;
  Genotype parent;
  std::uint32_t bits = 0;
  Metabolism d1;
  Metabolism d2;
  Event originI;
  std::int32_t originC = 0;
  float MaxPropPop = 0;
  float MaxPropInst = 0;
  Event mpp_time;
  char ploidy = 0;
  char track = 0;
  std::vector<Instruction> genome;  // header size instructions
  std::vector<std::uint8_t> gbits;  // one gene-bit byte per instruction
  GList* b = nullptr;               // links of the classic record; left null
  GList* a = nullptr;
};

// How a read of a genebank file or an opcode map went: which step failed,
// if one did, and the system error number it left (0 when it left none).
// The readers that take a status read nothing once it holds a failure, so a
// chain of reads is checked once at its end.
enum class GenebankFailure { kNone, kHead, kIndex, kMap };
struct GenebankStatus {
  GenebankFailure failure = GenebankFailure::kNone;  // the first step that failed
  int error = 0;                                     // errno at that step
  bool ok() const { return failure == GenebankFailure::kNone; }
};

struct ArgInstDef {
  char op = 0;      // the opcode
  char mn[9] = {};  // mnemonic: at most 8 characters and a terminator
};

struct GenebankState {
  ArgInstDef aid[32] = {};  // instruction table; entry k is opcode k after a full map
  long Nop0 = 0;            // opcode of the 0-bit template instruction
  long Nop1 = 1;            // opcode of the 1-bit template instruction
  void reset() { *this = GenebankState(); }
};
extern GenebankState genebank;

// The header of an open genebank file; a short file leaves fields zero.
// No file, or a failed seek: kHead in status and a zero header.
head_t read_head(std::FILE* fp, GenebankStatus& status);
// Room for max(n, n_alloc) records, the first n read from the file; records
// the file does not hold stay zero. A failed seek: kIndex in status and no
// records.
std::vector<indx_t> read_indx(std::FILE* fp, const head_t& head, GenebankStatus& status);
// Index position of the first record labelled gen (first three characters),
// or n when none is.
long find_gen(const std::vector<indx_t>& indx, std::string_view gen, long n);
// The genotype at index position n, genome and gene bits read from the file.
std::unique_ptr<GList> get_gen(std::FILE* fp, const head_t& head, const indx_t& indxn, long n);
// The genome of one genotype of genepath/genefile; nothing when the label is
// not in the file, or when the file cannot be read (status says so then).
std::optional<std::vector<Instruction>> read_genotype(std::string_view genepath,
                                                      std::string_view genefile,
                                                      std::string_view genotype,
                                                      GenebankStatus& status);

// Whether dir/file opens as a genebank and holds label with its whole
// genome (kCut: the file ends before it); the form checks use it.
enum class GenotypeLookup { kNoFile, kAbsent, kCut, kPresent };
GenotypeLookup genebank_lookup(std::string_view dir, std::string_view file, std::string_view label);
// Fills the instruction table from an opcode map (full path); a map that
// does not open is kMap, the table left as it was.
GenebankStatus read_opcode_map(std::string_view file);

std::string inst_name(int inst);
char inst_letter(int inst);

}  // namespace rundata
