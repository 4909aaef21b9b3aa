// Genebank files of the demo run: one file per genome size ("0080.gen"),
// a 14-byte header, one 67-byte index record per saved genotype and then,
// per genotype, its instructions followed by its gene bits. All numbers are
// little-endian and written byte by byte.
#pragma once

#include <string>
#include <vector>

#include "demo/model.h"

namespace demo {

// The bytes of the genebank file holding these genotypes, all of one size,
// in this order.
std::string genebank_bytes(const std::vector<SavedGenotype>& genotypes);

// "0080.gen" for size 80.
std::string genebank_name(int size);

}  // namespace demo
