// The opcode-map reader through the stream entry that GetAMap reads with,
// over an input in memory; every entry of the table must stay a terminated
// mnemonic of at most 8 characters after any map.
#include <cstdio>
#include <cstring>

#include "genome/genebank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  genome::genebank.reset();
  std::FILE* fp = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  if (fp == nullptr) {
    return 0;
  }
  genome::genebank_parse_map(fp);
  std::fclose(fp);
  for (int k = 0; k < 32; ++k) {
    const genome::ArgInstDef& e = genome::genebank.aid[k];
    if (e.mn[8] != '\0' || e.op < 0 || e.op > 31 || genome::inst_name(k).size() > 8) {
      __builtin_trap();
    }
  }
  return 0;
}
