// The Template command: the form values, its field checks, and the search
// for template uses in one genome, which produces the listing's rows for
// the window (template_cmd.cpp) and for "quorin template" alike.
// Start at templat_search().
#pragma once

#include <string>
#include <vector>

#include "genome/genebank.h"
#include "platform/kit/refusal.h"

namespace genome {

// The Template menu command (template_cmd.cpp): the form loop; 1 back to the
// menu.
int template_cmd();

struct use_template {
  int locus = 0;          // position of the template-using instruction
  int compl_locus = 0;    // part of the record, not used by the search
  int size = 0;           // template instructions that follow it
  std::string inst;       // its mnemonic, at most 6 characters
  std::string template_;  // letters of the template, at most 14
};

// What the Template command runs with; the defaults are those of its first use.
struct TemplateValues {
  std::string genepath = "c:\\ovrana\\gb";  // genebank directory, with opcode.map
  std::string genefile = "0080.gen";        // genebank file name
  std::string genotype = "aaa";             // label of the genotype to scan
  int min_temp_siz = 3;                     // template instructions a use needs at least
};
inline constexpr int kTemplateFields = 4;
// The message that refuses field 0..3 of v, or none.
kit::Refusal template_check(const TemplateValues& v, int field);

// The form's values and the search's state.
struct TemplateState {
  int first = 1;                  // the defaults are still to be applied
  std::string genepath;           // the form's genebank directory (40 wide)
  std::string genefile;           // the form's genebank file name (12)
  std::string genotype;           // the form's genotype label (3)
  int min_temp_siz = 0;           // the form's minimum template size
  int search_min = 1;             // the minimum of the search under way, at least 1
  std::vector<ArgInstDef> templ;  // opcodes that take a template (Tnum = size)
  std::vector<Instruction> gene;  // the genome being scanned
  std::vector<use_template> t;    // the uses found
  void reset() { *this = TemplateState(); }
};
extern TemplateState templates;

// First use: the form takes the defaults of TemplateValues.
void template_defaults();
// The form's values as templates holds them.
TemplateValues template_values();

// Loads v's map and genome and fills templates.t; false when the genotype is
// no longer in the file.
bool templat_search(const TemplateValues& v);
int find_next_use_template(int start, int tail_size, int* site);
int is_use_template(int locus);
int get_template_size(int locus, int tail_size);
// The listing's rows: "locus: %6d, %-6.6s %-15s".
std::vector<std::string> template_rows();

}  // namespace genome
