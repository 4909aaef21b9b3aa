// Each genebank file is checked whole against its header before any of its
// records is taken: the index and the genome area the header promises must
// be in the file, so a cut file gives a refusal and not a table of zeros.
// Records are decoded by rundata's reader.
#include "history/genotype_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "history/messages.h"
#include "platform/files/input_file.h"
#include "platform/files/paths.h"
#include "rundata/break_line.h"

namespace history {
namespace {

// The size a genebank file's name gives ("0045.gen", "00123.GEN"), or -1.
long size_of_name(const std::string& name) {
  // The four characters from dot on are taken as the extension; a shorter name gets 0 here and is
  // refused by the length test, which also demands at least four digits.
  const std::size_t dot = name.size() >= 4 ? name.size() - 4 : 0;
  if (name.size() < 8 || name[dot] != '.') {
    return -1;
  }
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // At most nine digits pass, so the largest size, 999,999,999, fits a 32-bit long in the loop
  // below.
  if (ext != "gen" || dot > 9) {
    return -1;
  }
  long size = 0;
  for (std::size_t k = 0; k < dot; ++k) {
    if (std::isdigit(static_cast<unsigned char>(name[k])) == 0) {
      return -1;
    }
    size = size * 10 + (name[k] - '0');
  }
  return size;
}

// The genebank files of the directory, by size, then name.
bool genebank_files(const std::string& dir, std::vector<std::string>& names) {
  std::error_code ec;
  std::vector<std::pair<long, std::string>> found;
  // The error-code forms report a failure through ec instead of throwing, and ec is tested before
  // the iterator is used again.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    long size = size_of_name(name);
    if (size >= 0) {
      found.emplace_back(size, std::move(name));
    }
  }
  // Pairs compare by number first, so 9999.gen comes before 10000.gen, which plain text order
  // would reverse.
  std::sort(found.begin(), found.end());
  for (auto& f : found) {
    names.push_back(std::move(f.second));
  }
  return !ec;
}

// Reads at most three characters, so a label that fills its field needs no terminating zero.
std::string label_text(const char* text) {
  return std::string(text, strnlen(text, 3));
}

// Negative counts become 0 first, since converting them to unsigned would give an enormous time.
std::uint64_t instructions(const rundata::Event& e) {
  return rundata::clock_instant(static_cast<std::uint64_t>(std::max(e.m, 0)),
                                static_cast<std::uint64_t>(std::max(e.i, 0)));
}

// An open genebank file whose header the file bears out.
struct CheckedFile {
  std::FILE* fp = nullptr;
  rundata::head_t head;
  // Closes the file on every way out, so a refusal or the end of a loop pass needs no close of its
  // own.
  ~CheckedFile() {
    if (fp != nullptr) {
      std::fclose(fp);
    }
  }
};

bool open_checked(const std::string& path,
                  const std::string& name,
                  CheckedFile& f,
                  std::string& error) {
  f.fp = files::fopen_input(path);
  if (f.fp == nullptr || std::fseek(f.fp, 0, SEEK_END) != 0) {
    error = say(kCannotReadGenebank, name.c_str());
    return false;
  }
  // The position at the end of the file is its length, against which the header's promises are
  // measured.
  const long bytes = std::ftell(f.fp);
  if (bytes < rundata::kHeadBytes) {
    error = say(kGenebankCutHeader, name.c_str());
    return false;
  }
  rundata::GenebankStatus status;
  f.head = rundata::read_head(f.fp, status);
  if (!status.ok()) {
    error = say(kCannotReadGenebank, name.c_str());
    return false;
  }
  const rundata::head_t& h = f.head;
  // Negative values are refused before the room is computed, which divides by the size and
  // subtracts the offset.
  if (h.n < 0 || h.size < 0 || h.g_off < 0) {
    error = say(kGenebankDamaged, name.c_str());
    return false;
  }
  // How many records the file holds whole: index record and genome both.
  const std::int64_t index_room = (bytes - rundata::kHeadBytes) / rundata::kIndxBytes;
  // A genome takes 2 * size bytes: at size 45, 1000 bytes from g_off on hold 11 whole genomes, so
  // a header that counts 12 is refused. Size 0 needs no genome bytes and must not reach the
  // division; an offset past the end of the file counts as no room.
  const std::int64_t genome_room =
      h.size == 0 ? h.n : std::max<std::int64_t>(0, (bytes - std::int64_t{h.g_off})) / (2 * h.size);
  const std::int64_t held = std::min(index_room, genome_room);
  if (held < h.n) {
    error = say(kGenebankCut, name.c_str(), static_cast<int>(h.n), static_cast<long>(held));
    return false;
  }
  return true;
}

}  // namespace

std::string genotype_name(std::int32_t size, std::string_view label) {
  char digits[16];
  // Pads to four digits but does not cut longer sizes: 45 gives 0045, 12345 stays as it is.
  std::snprintf(digits, sizeof digits, "%04ld", static_cast<long>(size));
  return digits + std::string(label);
}

std::string parse_genotype_name(std::string_view text) {
  // Three letters leave one to nine digits, so the size fits 32 bits.
  if (text.size() < 4 || text.size() > 12) {
    return {};
  }
  const std::string_view digits = text.substr(0, text.size() - 3);
  const std::string_view label = text.substr(text.size() - 3);
  long size = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      return {};
    }
    size = size * 10 + (c - '0');
  }
  for (char c : label) {
    if (c < 'a' || c > 'z') {
      return {};
    }
  }
  // Building the name anew drops or adds leading zeros: 45aaa and 00045aaa both become 0045aaa,
  // the form the table's records use.
  return genotype_name(static_cast<std::int32_t>(size), label);
}

bool read_genotype_table(std::string_view directory,
                         bool genomes,
                         GenotypeTable& table,
                         std::string& error) {
  // Clears what an earlier read left, so a reused table does not mix two directories.
  table = GenotypeTable();
  table.directory = std::string(directory);
  const std::string dir = files::resolve(directory);
  std::vector<std::string> names;
  if (!genebank_files(dir, names) || names.empty()) {
    error = say(kNoGenebank, table.directory.c_str());
    return false;
  }
  std::unordered_set<std::string> seen;
  for (const std::string& name : names) {
    CheckedFile f;
    if (!open_checked(files::join(dir, name), name, f, error)) {
      // Records of earlier files go too, so a failure leaves none behind.
      table.records.clear();
      return false;
    }
    rundata::GenebankStatus status;
    std::vector<rundata::indx_t> index = rundata::read_indx(f.fp, f.head, status);
    if (!status.ok()) {
      error = say(kCannotReadGenebank, name.c_str());
      table.records.clear();
      return false;
    }
    for (long k = 0; k < f.head.n; ++k) {
      const rundata::indx_t& x = index[static_cast<std::size_t>(k)];
      GenotypeRecord r;
      r.size = f.head.size;
      r.label = label_text(x.gen);
      r.genotype = genotype_name(r.size, r.label);
      // The set spans all files, because 00045.gen and 0045.gen both give size 45; the first in
      // sort order, 00045.gen, wins.
      if (!seen.insert(r.genotype).second) {
        table.warnings.push_back(say(kDuplicateLabel, name.c_str(), r.genotype.c_str()));
        continue;
      }
      r.parent_size = x.psize;
      r.parent_label = label_text(x.pgen);
      if (x.psize > 0) {
        r.parent = genotype_name(x.psize, r.parent_label);
      }
      r.origin_time = instructions(x.originI);
      // Stored in ten-thousandths: 2500 becomes 0.25.
      r.max_prop_pop = x.mpp / 10000.0;
      r.max_prop_inst = x.mpi / 10000.0;
      r.max_prop_time = instructions(x.mppT);
      r.index = x;
      r.file = name;
      // Counts skipped duplicates as well, so it stays the record's place in the file and not in
      // the table.
      r.position = k;
      // trace_lineage aligns these genomes, so it needs a table read with genomes set.
      if (genomes) {
        r.genome = std::move(rundata::get_gen(f.fp, f.head, x, k)->genome);
      }
      table.records.push_back(std::move(r));
    }
  }
  return true;
}

}  // namespace history
