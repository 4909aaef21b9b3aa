// Tables read back: a TSV or CSV file through the tables' reader, and two
// files (the input cut at @@next@@) through quorin merge, TSV, CSV and
// JSON. The reader must hand back every byte once, in order, in records
// that start on increasing lines, only the last of them cut; a merge must
// write nothing when it refuses, and when it accepts a table merged with
// itself, its header once and its rows twice.
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "tables/table_merge.h"
#include "tables/table_reader.h"

namespace {

void check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

std::FILE* memory_file(std::string_view bytes) {
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

std::string contents(std::FILE* f) {
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) {
    text += static_cast<char>(c);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = fuzz::split_files(data, size, 2);
  for (tables::Format format : {tables::Format::kTsv, tables::Format::kCsv}) {
    std::FILE* f = memory_file(parts[0]);
    tables::TextTableReader reader(f, format);
    std::string again;
    std::size_t line = 0;
    bool was_cut = false;
    while (reader.next()) {
      check(!was_cut && reader.line() > line && !reader.raw().empty());
      line = reader.line();
      was_cut = reader.cut();
      again += reader.raw();
    }
    check(again == parts[0]);
    std::fclose(f);
  }
  fuzz::clear_work_dir();
  const std::string dir = fuzz::work_dir() + "/";
  for (const char* ext : {"tsv", "csv", "json"}) {
    const std::string a = std::string("a.") + ext;
    const std::string b = std::string("b.") + ext;
    fuzz::write_file(a, parts[0]);
    fuzz::write_file(b, parts.size() > 1 ? parts[1] : parts[0]);
    const tables::Format format = *tables::format_of_path(a);
    std::FILE* out = std::tmpfile();
    std::string refused = tables::merge_tables({dir + a, dir + b}, format, false, out);
    const std::string merged = contents(out);
    std::fclose(out);
    check(refused.empty() || merged.empty());
    if (refused.empty() && format != tables::Format::kJson && parts.size() == 1) {
      std::FILE* in = memory_file(parts[0]);
      tables::TextTableReader reader(in, format);
      reader.next();
      std::string header = reader.raw();
      check(merged.size() == 2 * parts[0].size() - header.size());
      std::fclose(in);
    }
  }
  return 0;
}
