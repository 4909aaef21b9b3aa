// The genebank as the genome analyses see it: the reader's names from
// rundata/genebank.h, the two loads the analyses make, which end the program
// on a file that cannot be read, and the checks that the Template and Probe
// forms and their batch commands share.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "rundata/genebank.h"
#include "shell/fields.h"

namespace genome {

using rundata::ArgInstDef;
using rundata::Event;
using rundata::find_gen;
using rundata::genebank;
using rundata::genebank_lookup;
using rundata::GenotypeLookup;
using rundata::get_gen;
using rundata::GList;
using rundata::head_t;
using rundata::indx_t;
using rundata::inst_letter;
using rundata::inst_name;
using rundata::inst_of;
using rundata::Instruction;

// The genome of one genotype of genepath/genefile; nothing when the label is
// not in the file. A file that cannot be read (it vanished after the form's
// check) ends the program: "read_head file access failed" (or read_index),
// with the system error number as the exit status.
std::optional<std::vector<Instruction>> get_gentype(std::string_view genepath,
                                                    std::string_view genefile,
                                                    std::string_view genotype);
// Fills the instruction table from an opcode map (full path); a map that
// does not open ends the program: "unable to open IMapFile  - FILE", status
// -666, which the system cuts to 102.
void GetAMap(std::string_view file);

// Whether dir/name opens for reading.
bool genebank_file_opens(std::string_view dir, std::string_view name);
// Null when dir/name opens; else the refusal with the form's message.
kit::Refusal genebank_file_refusal(std::string_view dir,
                                   std::string_view name,
                                   const char* missing);

// The rules that the Template and Probe forms share, as the message that
// refuses the field or nullptr. Each form names the missing directory and the
// missing genotype in its own words: missing_dir, not_contained.
// A genebank directory must exist and hold opcode.map.
kit::Refusal genebank_dir_error(std::string_view dir, const char* missing_dir);
// The genotype's whole genome must be in dir/file.
const char* genebank_label_error(std::string_view dir,
                                 std::string_view file,
                                 std::string_view label,
                                 const char* not_contained);

}  // namespace genome
