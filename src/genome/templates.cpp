// Template search. A use is a template-taking instruction followed by at
// least min_temp_siz nop_0/nop_1 instructions; the scan restarts at the last
// instruction of each template found. The genome's length is the number of
// instructions read, so the scan never leaves the genome whatever the file
// name says.
#include "genome/templates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "genome/messages.h"
#include "platform/files/paths.h"

namespace genome {

TemplateState templates;

namespace {

// A minimum below 1 would find the same position forever; it counts as 1
// (search_min).
int min_size() {
  return templates.search_min;
}

bool is_nop(int locus) {
  int op = inst_of(templates.gene[static_cast<std::size_t>(locus)]);
  return op == genebank.Nop0 || op == genebank.Nop1;
}

constexpr const char* kTemplateUsers[] = {"jmp", "jmpb", "call", "adr", "adrb", "adrf"};

}  // namespace

void template_defaults() {
  const TemplateValues v;
  templates.genepath = v.genepath;
  templates.genefile = v.genefile;
  templates.genotype = v.genotype;
  templates.min_temp_siz = v.min_temp_siz;
}

TemplateValues template_values() {
  return {templates.genepath, templates.genefile, templates.genotype, templates.min_temp_siz};
}

kit::Refusal template_check(const TemplateValues& v, int field) {
  switch (field) {
    case 0:
      return genebank_dir_error(v.genepath, msg::kDirectoryNotFound);
    case 1:
      return genebank_file_refusal(v.genepath, v.genefile, msg::kFileNotFound);
    case 2:
      return genebank_label_error(v.genepath, v.genefile, v.genotype, msg::kGenotypeNotInFile);
    default:
      return {};
  }
}

int is_use_template(int locus) {
  int op = inst_of(templates.gene[static_cast<std::size_t>(locus)]);
  bool user = std::any_of(templates.templ.begin(), templates.templ.end(),
                          [op](const ArgInstDef& e) { return e.op == op; });
  if (!user) {
    return 0;
  }
  for (int i = 1; i <= min_size(); ++i) {
    if (!is_nop(locus + i)) {
      return 0;
    }
  }
  return 1;
}

int find_next_use_template(int start, int tail_size, int* site) {
  // The bound keeps every instruction the test reads inside the genome.
  for (int i = 0; i < tail_size - min_size(); ++i) {
    if (is_use_template(start + i)) {
      *site = start + i;
      return 1;
    }
  }
  return 0;
}

int get_template_size(int locus, int tail_size) {
  int n = 0;
  while (n < tail_size && is_nop(locus + n)) {
    ++n;
  }
  return n;
}

bool templat_search(const TemplateValues& v) {
  templates.search_min = std::max(1, v.min_temp_siz);
  templates.templ.clear();
  templates.templ.reserve(6);
  GetAMap(files::join(v.genepath, "opcode.map"));
  for (int k = 0; k < 32; ++k) {
    const ArgInstDef& e = genebank.aid[k];
    std::string mn(e.mn, strnlen(e.mn, 8));
    if (std::find(std::begin(kTemplateUsers), std::end(kTemplateUsers), mn) !=
        std::end(kTemplateUsers)) {
      templates.templ.push_back(e);
    }
    if (mn == "nop_0") {
      genebank.Nop0 = k;
    } else if (mn == "nop_1") {
      genebank.Nop1 = k;
    }
  }
  templates.t.clear();
  auto gene = get_gentype(v.genepath, v.genefile, v.genotype);
  if (!gene) {
    templates.gene.clear();
    return false;
  }
  templates.gene = std::move(*gene);
  const int gsize = static_cast<int>(templates.gene.size());
  int start = 0;
  int tail_size = gsize;
  int site = 0;
  while (find_next_use_template(start, tail_size, &site)) {
    use_template u;
    u.locus = site;
    u.inst = inst_name(inst_of(templates.gene[static_cast<std::size_t>(site)])).substr(0, 6);
    u.size = get_template_size(site + 1, gsize - site - 1);
    // The record holds 14 letters; a longer template keeps its full size.
    for (int i = 1; i <= u.size && i <= 14; ++i) {
      u.template_ += inst_letter(inst_of(templates.gene[static_cast<std::size_t>(site + i)]));
    }
    templates.t.push_back(std::move(u));
    start = site + templates.t.back().size;
    tail_size = gsize - start;
  }
  return true;
}

std::vector<std::string> template_rows() {
  std::vector<std::string> rows;
  for (const use_template& u : templates.t) {
    char line[80];
    std::snprintf(line, sizeof line, "locus: %6d, %-6.6s %-15s", u.locus, u.inst.c_str(),
                  u.template_.c_str());
    rows.emplace_back(line);
  }
  return rows;
}

}  // namespace genome
