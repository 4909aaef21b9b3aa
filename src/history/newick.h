// A phylogeny as Newick text: one tree per root, each ending in ';', nodes
// named by their genotype, branch lengths in millions of instructions
// written exactly (the origins are whole instructions). Written by a loop,
// not a recursion, so a line of descent as long as the genebank is fine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "history/phylogeny.h"

namespace history {

// The Newick text of the tree under root, ";" and a newline included.
std::string newick_tree(const Phylogeny& tree, int root);
// Instructions as millions, exactly: 1500000 is "1.5", 7 is "0.000007".
std::string millions_text(std::uint64_t instructions);
// A name as Newick writes it: bare when it holds only letters, digits, '.'
// and '-', else in single quotes with quotes doubled.
std::string newick_name(std::string_view name);

}  // namespace history
