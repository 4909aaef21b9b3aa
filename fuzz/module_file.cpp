// The figure module's check before it is loaded: the input is the file's
// first bytes, and the file is taken to be as long, or longer by the first
// byte times 4 KiB (the head the loader reads being shorter than the file).
// A verdict of cut short must name more bytes than the file holds.
#include <string_view>

#include "cli/module_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  const std::uint64_t longer = size + std::uint64_t{size > 0 ? data[0] : 0u} * 4096;
  for (const std::uint64_t file : {std::uint64_t{size}, longer}) {
    const cli::ModuleFile m = cli::read_module_file(head, file);
    if (m.verdict == cli::ModuleFile::Verdict::kCutShort && m.needed <= file) {
      __builtin_trap();
    }
    if (m.verdict == cli::ModuleFile::Verdict::kSound && m.build_id.empty()) {
      __builtin_trap();
    }
  }
  return 0;
}
