// The genotypes of a command line in their two spellings: the short one of
// the run summaries ("0080aaa"), or the file and label as the forms ask
// them ("0080.gen aaa"). Template and Probe take either.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

struct GenotypeFile {
  std::string file;   // "0080.gen"
  std::string label;  // "aaa"
};

// The genebank file and label of a genotype named "0080aaa" (or "80aaa"):
// the file from the size; nothing when name is not a genotype's name.
std::optional<GenotypeFile> genotype_file(std::string_view name);

// "NAME is no genotype's name: ...", the refusal of a short form's name.
std::string not_a_genotype(std::string_view name);

}  // namespace cli
