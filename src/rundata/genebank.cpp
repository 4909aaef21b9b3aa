// Readers of genebank files and the opcode map. Bytes are read into small
// buffers and decoded with le16/le32, so a short file simply leaves zeros; a
// missing file or failed seek is fatal, as the commands' checks open every
// file before an analysis reads it.
#include "rundata/genebank.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/input_file.h"
#include "platform/files/paths.h"

namespace rundata {

GenebankState genebank;

namespace {

// Notes the failure of a step, with the error number it left.
void fail(GenebankStatus& status, GenebankFailure step) {
  status = GenebankStatus{step, errno};
}

std::int16_t le16(const unsigned char* b) {
  return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::uint32_t le32u(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t le32(const unsigned char* b) {
  return static_cast<std::int32_t>(le32u(b));
}

Event event_at(const unsigned char* b) {
  return Event{le32(b), le32(b + 4)};
}

Metabolism metabolism_at(const unsigned char* b) {
  return Metabolism{le32(b), le32(b + 4), le32(b + 8), static_cast<char>(b[12])};
}

indx_t indx_from(const unsigned char* b) {
  indx_t r;
  std::memcpy(r.gen, b, 3);
  std::memcpy(r.pgen, b + 3, 3);
  r.psize = le16(b + 6);
  r.bits = le32u(b + 8);
  r.originC = le32(b + 12);
  r.mpp = le16(b + 16);
  r.mpi = le16(b + 18);
  r.mppT = event_at(b + 20);
  r.ptr = le32(b + 28);
  r.originI = event_at(b + 32);
  r.d1 = metabolism_at(b + 40);
  r.d2 = metabolism_at(b + 53);
  r.pt = b[66];
  return r;
}

// Reads up to len bytes; what the file lacks stays zero.
void read_bytes(std::FILE* fp, unsigned char* buf, std::size_t len) {
  if (len == 0) {
    return;  // an empty genome has no buffer at all
  }
  std::memset(buf, 0, len);
  std::size_t got = std::fread(buf, 1, len, fp);
  (void)got;
}

}  // namespace

head_t read_head(std::FILE* fp, GenebankStatus& status) {
  head_t h;
  if (!status.ok()) {
    return h;
  }
  if (fp == nullptr || std::fseek(fp, 0, SEEK_SET) != 0) {
    fail(status, GenebankFailure::kHead);
    return h;
  }
  unsigned char b[kHeadBytes];
  read_bytes(fp, b, sizeof b);
  std::memcpy(h.magic, b, 4);
  h.g_off = le32(b + 4);
  h.size = le16(b + 8);
  h.n = le16(b + 10);
  h.n_alloc = le16(b + 12);
  return h;
}

std::vector<indx_t> read_indx(std::FILE* fp, const head_t& head, GenebankStatus& status) {
  if (!status.ok()) {
    return {};
  }
  if (std::fseek(fp, kHeadBytes, SEEK_SET) != 0) {
    fail(status, GenebankFailure::kIndex);
    return {};
  }
  // n may exceed n_alloc in a damaged file: the array then grows to n.
  int n = std::max<int>(head.n, 0);
  std::vector<indx_t> indx(static_cast<std::size_t>(std::max<int>(n, head.n_alloc)));
  unsigned char b[kIndxBytes];
  for (int k = 0; k < n; ++k) {
    if (std::fread(b, 1, sizeof b, fp) != sizeof b) {
      break;  // a short file: the records it lacks stay zero
    }
    indx[static_cast<std::size_t>(k)] = indx_from(b);
  }
  return indx;
}

long find_gen(const std::vector<indx_t>& indx, std::string_view gen, long n) {
  // Labels are three letters: an empty one would match the zero records of
  // a short file, and a longer one would match by its first three.
  if (gen.empty() || gen.size() > 3) {
    return n;
  }
  std::string label(gen);
  long limit = std::min<long>(n, static_cast<long>(indx.size()));
  for (long k = 0; k < limit; ++k) {
    if (std::strncmp(indx[static_cast<std::size_t>(k)].gen, label.c_str(), 3) == 0) {
      return k;
    }
  }
  return n;
}

std::unique_ptr<GList> get_gen(std::FILE* fp, const head_t& head, const indx_t& indxn, long n) {
  auto g = std::make_unique<GList>();
  std::size_t size = static_cast<std::size_t>(std::max<int>(head.size, 0));
  // The offset is computed in 32 bits as the file format defines it.
  std::uint32_t off = static_cast<std::uint32_t>(head.g_off) +
                      2u * static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(size);
  g->genome.assign(size, 0);
  g->gbits.assign(size, 0);
  if (static_cast<std::int32_t>(off) >= 0 &&
      std::fseek(fp, static_cast<long>(off), SEEK_SET) == 0) {
    read_bytes(fp, g->genome.data(), size);
    read_bytes(fp, g->gbits.data(), size);
  }
  g->gen.size = head.size;
  std::memcpy(g->gen.label, indxn.gen, 3);
  g->parent.size = indxn.psize;
  std::memcpy(g->parent.label, indxn.pgen, 3);
  g->bits = indxn.bits;
  g->d1 = indxn.d1;
  g->d2 = indxn.d2;
  g->originI = indxn.originI;
  g->originC = indxn.originC;
  g->MaxPropPop = static_cast<float>(indxn.mpp / 10000.0);
  g->MaxPropInst = static_cast<float>(indxn.mpi / 10000.0);
  g->mpp_time = indxn.mppT;
  g->ploidy = static_cast<char>(indxn.pt >> 4);
  g->track = static_cast<char>(indxn.pt & 0x0f);
  return g;
}

std::optional<std::vector<Instruction>> read_genotype(std::string_view genepath,
                                                      std::string_view genefile,
                                                      std::string_view genotype,
                                                      GenebankStatus& status) {
  std::string path = files::join(genepath, genefile);
  std::FILE* fp = files::fopen_input(path);
  head_t head = read_head(fp, status);
  std::vector<indx_t> indx = read_indx(fp, head, status);
  long k = find_gen(indx, genotype, head.n);
  if (!status.ok() || k < 0 || k >= head.n) {
    if (fp != nullptr) {
      std::fclose(fp);
    }
    return std::nullopt;
  }
  std::unique_ptr<GList> g = get_gen(fp, head, indx[static_cast<std::size_t>(k)], k);
  std::fclose(fp);
  return std::move(g->genome);
}

GenotypeLookup genebank_lookup(std::string_view dir,
                               std::string_view file,
                               std::string_view label) {
  std::string path = files::join(dir, file);
  std::FILE* fp = files::fopen_input(path);
  if (fp == nullptr) {
    return GenotypeLookup::kNoFile;
  }
  GenebankStatus status;
  head_t head = read_head(fp, status);
  std::vector<indx_t> indx = read_indx(fp, head, status);
  if (!status.ok()) {
    std::fclose(fp);
    return GenotypeLookup::kNoFile;  // open, but it cannot be read from its start
  }
  long k = find_gen(indx, label, head.n);
  if (k < 0 || k >= head.n) {
    std::fclose(fp);
    return GenotypeLookup::kAbsent;
  }
  // The reader fills a genome the file lacks with zeros; an analysis of
  // that would look complete, so the checks refuse it here.
  // A negative offset or size points outside the file as surely as a cut.
  std::int64_t end = std::int64_t{head.g_off} + 2 * std::int64_t{k} * head.size + head.size;
  bool whole = head.g_off >= 0 && head.size >= 0 && std::fseek(fp, 0, SEEK_END) == 0 &&
               std::ftell(fp) >= end;
  std::fclose(fp);
  return whole ? GenotypeLookup::kPresent : GenotypeLookup::kCut;
}

namespace {

// One map line by the classic input pattern  %*[^x]x%lx%*[^"]"%[^"]  :
// something before the first 'x', a hex number, something up to a quote,
// then a non-empty mnemonic up to the next quote (or the line's end).
bool parse_map_line(const char* s, unsigned long& number, std::string& mnemonic) {
  const char* c = s;
  if (*c == '\0' || *c == 'x') {
    return false;
  }
  while (*c != '\0' && *c != 'x') {
    ++c;
  }
  if (*c != 'x') {
    return false;
  }
  ++c;
  char* end = nullptr;
  number = std::strtoul(c, &end, 16);
  if (end == c) {
    return false;
  }
  c = end;
  if (*c == '\0' || *c == '"') {
    return false;
  }
  while (*c != '\0' && *c != '"') {
    ++c;
  }
  if (*c != '"') {
    return false;
  }
  ++c;
  const char* m = c;
  while (*c != '\0' && *c != '"') {
    ++c;
  }
  if (c == m) {
    return false;
  }
  mnemonic.assign(m, c);
  return true;
}

// Fills aid from the lines of an open map; see read_opcode_map.
void parse_map(std::FILE* fp) {
  char line[84];
  int next = 0;  // entries of aid filled by this map
  while (std::fgets(line, sizeof line, fp) != nullptr) {
    std::size_t len = std::strlen(line);
    // A map written under DOS ends its lines in CR LF; text mode read them as LF.
    if (len >= 2 && line[len - 2] == '\r' && line[len - 1] == '\n') {
      line[len - 2] = '\n';
      line[--len] = '\0';
    }
    if (len <= 3) {
      break;  // a blank or near-blank line ends the map
    }
    unsigned long number = 0;
    std::string mnemonic;
    if (!parse_map_line(line, number, mnemonic)) {
      continue;
    }
    auto op = static_cast<signed char>(number & 0xff);
    // Entries past the 32 the table holds are ignored.
    if (op < 0 || op > 31 || next >= 32) {
      continue;
    }
    ArgInstDef& e = genebank.aid[next++];
    e.op = op;
    // Mnemonics longer than the table's 8 characters are cut.
    std::memset(e.mn, 0, sizeof e.mn);
    mnemonic.copy(e.mn, 8);
    if (mnemonic == "nop0") {
      genebank.Nop0 = op;
    } else if (mnemonic == "nop1") {
      genebank.Nop1 = op;
    }
  }
  std::stable_sort(std::begin(genebank.aid), std::end(genebank.aid),
                   [](const ArgInstDef& a, const ArgInstDef& b) {
                     return static_cast<signed char>(a.op) < static_cast<signed char>(b.op);
                   });
}

}  // namespace

GenebankStatus read_opcode_map(std::string_view file) {
  GenebankStatus status;
  std::string path = files::resolve(file);
  std::FILE* fp = files::fopen_input(path);
  if (fp == nullptr) {
    fail(status, GenebankFailure::kMap);
    return status;
  }
  parse_map(fp);
  std::fclose(fp);
  return status;
}

std::string inst_name(int inst) {
  const ArgInstDef& e = genebank.aid[inst & 0x1f];
  return std::string(e.mn, strnlen(e.mn, 8));
}

char inst_letter(int inst) {
  return "0123456789abcdefghijklmnopqrstuv"[inst & 0x1f];
}

}  // namespace rundata
