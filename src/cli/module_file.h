// What a figure module file must show before the program loads it: an ELF
// shared object of the program's kind, as long as its own headers say (the
// loader maps a file cut short, partly copied or written on a full disk, and
// the program dies of SIGBUS where a page is missing), carrying the build id
// of the module the program was built with. A pure function of the file's
// first bytes and its size, used by the loader and by the build, which
// records the id. Start at read_module_file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

// The bytes of a module that read_module_file needs: its program headers
// and notes come first in the file.
inline constexpr std::size_t kModuleHead = 64 * 1024;

struct ModuleFile {
  enum class Verdict {
    kSound,            // whole, with a build id
    kNotSharedObject,  // not an ELF shared object of this machine's kind
    kCutShort,         // shorter than its headers say
    kNoBuildId,        // whole, but without a GNU build id in its first bytes
  };
  Verdict verdict = Verdict::kNotSharedObject;
  std::uint64_t needed = 0;  // kCutShort: the bytes its headers say it holds
  std::string build_id;      // kSound: the build id in hexadecimal
};

// head: the file's first min(size, kModuleHead) bytes; size: its size.
ModuleFile read_module_file(std::string_view head, std::uint64_t size);

}  // namespace cli
