// The genome analyses as tables: the template uses Template lists, and the
// placements Probe finds, with (in JSON) the match window of each placement
// shown. Also "pair", Probe's alignment laid out for reading: both names,
// each shown placement in blocks of genome letters, a line marking the
// columns that agree, the probe's letters, positions at both ends of each
// line, and the identity. Start at write_placements.
#pragma once

#include <cstdio>

#include "genome/templates.h"
#include "tables/table_writer.h"

namespace tables {

// After templat_search(v): genome (its name from the size and v's label),
// file (as v gives it), locus, mnemonic, template (as nop0011, so that it
// stays a text).
void write_templates(std::FILE* out, Format format, const genome::TemplateValues& v);

// After prob_load, with align.num_match set: every placement of the list
// (genome, probe, position, fit, indel, indel_index) in its order; JSON adds to
// each of the first num_match placements its window of the match page.
// Prepares the placements for display as the match window does.
void write_placements(std::FILE* out, Format format);

// The same placements as the pair view. color: agreeing letters bright, as
// the match window shows them, through terminal colour codes.
void write_pair(std::FILE* out, bool color);

}  // namespace tables
