// The opcode-map reader read_opcode_map on a map file written from the input; every
// entry of the table must stay a terminated mnemonic of at most 8
// characters, of an opcode from 0 to 31, after any map.
#include <string>

#include "fuzz_input.h"
#include "rundata/genebank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz::write_file("opcode.map",
                        std::string_view(reinterpret_cast<const char*>(data), size))) {
    return 0;
  }
  rundata::genebank.reset();
  rundata::read_opcode_map(fuzz::work_dir() + "/opcode.map");
  for (int k = 0; k < 32; ++k) {
    const rundata::ArgInstDef& e = rundata::genebank.aid[k];
    if (e.mn[8] != '\0' || e.op < 0 || e.op > 31 || rundata::inst_name(k).size() > 8) {
      __builtin_trap();
    }
  }
  return 0;
}
