// The Template command: the form values, its field checks, and the search
// for template uses in one genome, which produces the listing's rows for
// the window (template_cmd.cpp) and for "quorin template" alike.
// Start at templat_search().
#pragma once

#include <string>
#include <vector>

#include "genome/genebank.h"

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

struct TemplateState {
  int first = 1;                  // the defaults are still to be applied
  std::string genepath;           // genebank directory, with opcode.map (40 wide)
  std::string genefile;           // genebank file name (12)
  std::string genotype;           // label of the genotype to scan (3)
  int min_temp_siz = 0;           // template instructions a use needs at least
  std::vector<ArgInstDef> templ;  // opcodes that take a template (Tnum = size)
  std::vector<Instruction> gene;  // the genome being scanned
  std::vector<use_template> t;    // the uses found
  void reset() { *this = TemplateState(); }
};
extern TemplateState templates;

// First use: "c:\ovrana\gb", "0080.gen", "aaa", 3.
void template_defaults();
// The message that refuses form field 0..3 as it stands, or nullptr.
const char* temp_field_error(int field);

// Loads the map and the genome and fills templates.t; false when the
// genotype is no longer in the file.
bool templat_search();
int find_next_use_template(int start, int tail_size, int* site);
int is_use_template(int locus);
int get_template_size(int locus, int tail_size);
// The listing's rows: "locus: %6d, %-6.6s %-15s".
std::vector<std::string> template_rows();

}  // namespace genome
