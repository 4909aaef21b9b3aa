// The name goes through the genotype tables' own reading of a name, so
// "80aaa" and "0080aaa" open the same file there and here.
#include "cli/genotype_operands.h"

#include "history/genotype_table.h"

namespace cli {

std::optional<GenotypeFile> genotype_file(std::string_view name) {
  const std::string canonical = history::parse_genotype_name(name);
  if (canonical.empty()) {
    return std::nullopt;
  }
  const std::size_t digits = canonical.size() - 3;
  return GenotypeFile{canonical.substr(0, digits) + ".gen", canonical.substr(digits)};
}

std::string not_a_genotype(std::string_view name) {
  return std::string(name) +
         " is no genotype's name: digits and a three-letter label, such as "
         "0080aaa";
}

}  // namespace cli
