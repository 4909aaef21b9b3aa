// The genebank reader as Template and Probe use it: the input is a genebank
// file 0080.gen; its header and index are read, every genotype of the first
// records is fetched, and read_genotype loads the first record's label and
// "aaa". The index must hold the records the header says are present.
// Then the genotype table of the history commands reads the directory: when
// it takes the file, it holds each record of the header's count once.
#include <algorithm>
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "history/genotype_table.h"
#include "rundata/genebank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_work_dir();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!fuzz::write_file("0080.gen", bytes)) {
    return 0;
  }
  const std::string& dir = fuzz::work_dir();
  std::FILE* fp = std::fopen((dir + "/0080.gen").c_str(), "rb");
  if (fp == nullptr) {
    return 0;
  }
  rundata::GenebankStatus status;
  rundata::head_t head = rundata::read_head(fp, status);
  std::vector<rundata::indx_t> indx = rundata::read_indx(fp, head, status);
  if (!status.ok()) {
    __builtin_trap();  // an open regular file always reads from its start
  }
  if (static_cast<long>(indx.size()) < head.n) {
    __builtin_trap();
  }
  long records = std::min<long>(std::max<int>(head.n, 0), 16);
  for (long k = 0; k < records; ++k) {
    const rundata::indx_t& r = indx[static_cast<std::size_t>(k)];
    std::string label(r.gen, 3);
    if (rundata::find_gen(indx, label, head.n) > k) {
      __builtin_trap();
    }
    auto g = rundata::get_gen(fp, head, r, k);
    if (g->genome.size() != static_cast<std::size_t>(std::max<int>(head.size, 0))) {
      __builtin_trap();
    }
  }
  std::fclose(fp);
  std::string first = head.n > 0 ? std::string(indx[0].gen, 3) : std::string("aaa");
  rundata::read_genotype(dir, "0080.gen", first, status);
  rundata::read_genotype(dir, "0080.gen", "aaa", status);
  rundata::genebank_lookup(dir, "0080.gen", "aab");
  history::GenotypeTable table;
  std::string error;
  if (history::read_genotype_table(dir, true, table, error)) {
    if (table.records.size() + table.warnings.size() != static_cast<std::size_t>(head.n)) {
      __builtin_trap();
    }
    for (const history::GenotypeRecord& r : table.records) {
      if (r.genome.size() != static_cast<std::size_t>(head.size)) {
        __builtin_trap();
      }
    }
  } else if (error.empty() || !table.records.empty()) {
    __builtin_trap();
  }
  return 0;
}
