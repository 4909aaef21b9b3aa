// Genebank files of the demo run, written by rundata's genebank writer from
// the genotypes the model saved.
#pragma once

#include <string>
#include <vector>

#include "demo/model.h"
#include "rundata/genebank_writer.h"

namespace demo {

// The bytes of the genebank file holding these genotypes, all of one size,
// in this order.
std::string genebank_bytes(const std::vector<SavedGenotype>& genotypes);

using rundata::genebank_name;

}  // namespace demo
