// The ELF header, the program headers and the notes of a module, read from
// bytes with every length checked before it is used; the file is measured
// against the end of each loaded segment and of the section headers, which
// lie last.
#include "cli/module_file.h"

#include <elf.h>

#include <algorithm>
#include <cstring>

namespace cli {
namespace {

// The ELF machine of the program itself.
#if defined(__x86_64__)
constexpr std::uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kMachine = EM_AARCH64;
#else
#error "the figure module's machine is not known for this processor"
#endif

// A record of type T at offset at of head, when head holds it whole.
template <typename T>
bool record_at(std::string_view head, std::uint64_t at, T& out) {
  if (at > head.size() || head.size() - at < sizeof(T)) {
    return false;
  }
  std::memcpy(&out, head.data() + at, sizeof(T));
  return true;
}

// The end of offset + length, or UINT64_MAX past the 64 bits.
std::uint64_t end_of(std::uint64_t offset, std::uint64_t length) {
  return offset > UINT64_MAX - length ? UINT64_MAX : offset + length;
}

// The GNU build id among the notes of one note segment, in hexadecimal;
// empty when there is none.
std::string build_id_in(std::string_view notes) {
  std::uint64_t at = 0;
  for (;;) {
    Elf64_Nhdr note;
    if (!record_at(notes, at, note)) {
      return {};
    }
    // Name and description are each padded to 4 bytes.
    const std::uint64_t name = at + sizeof note;
    const std::uint64_t desc = end_of(name, (std::uint64_t{note.n_namesz} + 3) & ~3ull);
    const std::uint64_t next = end_of(desc, (std::uint64_t{note.n_descsz} + 3) & ~3ull);
    if (next > notes.size()) {
      return {};
    }
    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
        notes.substr(name, 4) == std::string_view("GNU\0", 4) && note.n_descsz > 0) {
      static constexpr char kHex[] = "0123456789abcdef";
      std::string id;
      for (char c : notes.substr(desc, note.n_descsz)) {
        id += kHex[static_cast<unsigned char>(c) >> 4];
        id += kHex[static_cast<unsigned char>(c) & 15];
      }
      return id;
    }
    at = next;
  }
}

}  // namespace

ModuleFile read_module_file(std::string_view head, std::uint64_t size) {
  ModuleFile file;
  head = head.substr(0, std::min<std::uint64_t>(head.size(), size));
  Elf64_Ehdr eh;
  if (!record_at(head, 0, eh)) {
    // A file shorter than an ELF header: cut short if what is there begins
    // like one.
    const std::string_view magic(ELFMAG, SELFMAG);
    const bool begins = head.size() < magic.size() ? magic.substr(0, head.size()) == head
                                                   : head.substr(0, SELFMAG) == magic;
    if (size < sizeof eh && begins) {
      file.verdict = ModuleFile::Verdict::kCutShort;
      file.needed = sizeof eh;
    }
    return file;
  }
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_type != ET_DYN || eh.e_machine != kMachine ||
      eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == 0) {
    return file;
  }
  // What the headers say the file holds: the program headers, every
  // segment's bytes, and the section headers.
  const std::uint64_t table_end =
      end_of(eh.e_phoff, std::uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr));
  std::uint64_t needed = table_end;
  if (eh.e_shoff != 0) {
    const std::uint64_t sections = eh.e_shnum != 0 ? eh.e_shnum : 1;
    needed = std::max(needed, end_of(eh.e_shoff, sections * eh.e_shentsize));
  }
  if (table_end > size) {
    file.verdict = ModuleFile::Verdict::kCutShort;
    file.needed = needed;
    return file;
  }
  if (table_end > head.size()) {
    return file;  // not laid out as a module is, its headers first
  }
  std::string build_id;
  for (std::uint16_t i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    record_at(head, eh.e_phoff + std::uint64_t{i} * sizeof ph, ph);
    needed = std::max(needed, end_of(ph.p_offset, ph.p_filesz));
    if (ph.p_type == PT_NOTE && build_id.empty() && ph.p_offset <= head.size()) {
      build_id = build_id_in(head.substr(ph.p_offset, ph.p_filesz));
    }
  }
  if (needed > size) {
    file.verdict = ModuleFile::Verdict::kCutShort;
    file.needed = needed;
    return file;
  }
  file.verdict = build_id.empty() ? ModuleFile::Verdict::kNoBuildId : ModuleFile::Verdict::kSound;
  file.build_id = build_id;
  return file;
}

}  // namespace cli
