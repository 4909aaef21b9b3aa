// "quorin probe": the Probe command without its windows. The arguments fill
// the form and pass its checks; then the placement list (every record), an
// empty line, and the match window's rows are printed; or, with --format or
// --output, the placements as a table or (--format pair) an alignment view.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "cli/args.h"
#include "cli/genotype_operands.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "genome/align.h"
#include "genome/messages.h"
#include "genome/probe.h"
#include "genome/rows.h"
#include "platform/files/paths.h"
#include "tables/genome_tables.h"

namespace cli {

namespace {
// The command works in stages: arguments are parsed and checked, both operand forms are brought to
// the same six strings, output paths are vetted, the form's check runs, and then prob_load does
// the work. The result is left in the shared genome::align rather than returned, and the code that
// prints reads it from there. The number of matches is therefore stored in genome::align after
// loading and before anything is written. Command-line mistakes leave through usage_error, refused
// values and failed loads through input_error.
constexpr const char* kUsage =
    "quorin probe [--matches N] [--format tsv|csv|json|pair] [--color auto|always|never] "
    "[--output FILE] [--tag KEY=VALUE]... [--provenance FILE.json] "
    "GDIR (GENOME PROBE | GFILE GLABEL PDIR PFILE PLABEL)";

// Whether the pair view is coloured: always, never, or (auto) on a terminal
// when NO_COLOR is not set to a text.
std::optional<bool> pair_color(const std::string& when, const std::string& output) {
  // The result has three states: true, false, and nullopt for an unknown word, which probe_main
  // turns into a usage error.
  if (when == "always" || when == "never") {
    return when == "always";
  }
  if (when != "auto") {
    return std::nullopt;
  }
  const char* no_color = std::getenv("NO_COLOR");
  // Both an empty name and "-" mean standard output, so with auto, --output view.txt is uncoloured
  // even when the command is run from a terminal. An empty NO_COLOR counts as unset.
  return (output.empty() || output == "-") && isatty(STDOUT_FILENO) != 0 &&
         (no_color == nullptr || *no_color == '\0');
}
}  // namespace

const CommandDescription& probe_description() {
  // Built on the first call and kept until the program ends, so command_lines can store its
  // address.
  static const CommandDescription description{
      .name = "probe",
      .usage = kUsage,
      .summary = "align one genome against another",
      .options = with_stamp_options(
          {{"--matches", "N",
            "the number of placements shown: the match rows, the pair view and the JSON "
            "windows show the first N of the list, best fit first; by default one for "
            "every 80 instructions of the genome, at least one"},
           {"--format",
            "FORMAT",
            "the placements as a table, or (pair) the alignment of the two genomes; "
            "without --format or --output, the placement list and the match rows",
            "",
            {"tsv", "csv", "json", "pair"}},
           {"--color",
            "WHEN",
            "colour the pair view: auto colours it on a terminal unless NO_COLOR is set",
            "auto",
            {"auto", "always", "never"}},
           {"--output", "FILE", "where the table goes; standard output without it"}}),
      .operands = {{"GDIR", "the genebank directory of the genome (and of the probe, named short)"},
                   {"GFILE",
                    "the genome's genebank file, 0080.gen; or, named short, the genome: 0080aaa"},
                   {"GLABEL",
                    "the genome's three-letter label; or, named short, the probe: 0045aaa"},
                   {"PDIR", "the genebank directory of the probe", true},
                   {"PFILE", "the probe's genebank file", true},
                   {"PLABEL", "the probe's three-letter label", true}},
      .example = "quorin probe ovrana/gb 0080aaa 0045aaa",
  };
  return description;
}

int probe_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, probe_description(), error);
  if (!args) {
    return usage_error("probe", error, kUsage);
  }
  const bool pair = args->value_or("--format", "") == "pair";
  std::optional<TableArgs> table = table_or_view_args(*args, "pair", error);
  if (!table) {
    return usage_error("probe", error, kUsage);
  }
  // Checked whatever the format, so a bad word is refused for a table too, although only the pair
  // view uses the value.
  std::optional<bool> color = pair_color(args->value("--color"), table->output);
  if (!color) {
    return usage_error("probe", "--color must be auto, always or never", kUsage);
  }
  std::optional<long> matches;
  if (args->has("--matches")) {
    matches = parse_long(args->value_or("--matches", ""));
    // The limit is four characters with the sign counted: -999 and 9999 pass, -1000 and 10000 do
    // not. It also keeps the later cast to int in range.
    if (!matches || *matches < -999 || *matches > 9999) {
      return usage_error("probe", "--matches needs a whole number of at most four digits", kUsage);
    }
  }
  std::vector<std::string> pos = args->positional;
  if (pos.size() == 3) {
    const std::optional<GenotypeFile> genome = genotype_file(pos[1]);
    const std::optional<GenotypeFile> probe = genotype_file(pos[2]);
    if (!genome || !probe) {
      // The genome is tested first, so when both names are bad the message is about the genome.
      return usage_error("probe", not_a_genotype(genome ? pos[2] : pos[1]), kUsage);
    }
    // The short form names one genebank, so pos[0] serves as the probe's directory too. "ovrana/gb
    // 0080aaa 0045aaa" becomes ovrana/gb with the file and label of 0080aaa, then ovrana/gb with
    // those of 0045aaa, and the code below can index pos[0] to pos[5] for either form.
    pos = {pos[0], genome->file, genome->label, pos[0], probe->file, probe->label};
  } else if (pos.size() != 6) {
    return usage_error("probe", "give GDIR GENOME PROBE, or all six of the long form", kUsage);
  }
  const genome::ProbeValues v{pos[0], pos[1], pos[2], pos[3], pos[4], pos[5]};
  const rundata::RunInputs inputs{
      {pos[0], pos[3]}, {}, {files::join(pos[0], pos[1]), files::join(pos[3], pos[4])}, {}};
  if (std::optional<int> refused = refuse_outputs("probe", kUsage, table_outputs(*table), inputs)) {
    return *refused;
  }
  if (kit::Refusal refused = kit::first_refusal(v, genome::probe_check, genome::kProbeFields)) {
    return input_error("probe", refused.batch_text());
  }
  genome::ProbeLoad load = genome::prob_load(v);
  // Differing maps alone only draw a warning on stderr, and the run goes on; load.failure is what
  // stops it.
  if (load.maps_differ) {
    std::fprintf(stderr, "quorin probe: %s\n", genome::msg::kIncompatibleMaps);
  }
  if (load.failure != nullptr) {
    return input_error("probe", load.failure);
  }
  // Has to follow prob_load, because the default is worked out from the size of the loaded genome.
  genome::align.num_match =
      matches ? static_cast<int>(*matches) : genome::probe_default_matches(genome::align.gsize);
  if (pair || wants_table(*args)) {
    return write_table("probe", *table, [&](std::FILE* out) {
      if (pair) {
        tables::write_pair(out, *color);
      } else {
        tables::write_placements(out, table->format);
      }
      return summary::Result{};
    });
  }
  // The count passed is asize, not num_match, so --matches 3 does not shorten this list.
  for (const std::string& row : genome::probe_placement_rows(genome::align.asize)) {
    std::printf("%s\n", row.c_str());
  }
  std::printf("\n");
  genome::align_prepare_display();
  for (const std::string& row : genome::probe_match_grid().text) {
    std::printf("%s\n", genome::trim_right(row).c_str());
  }
  return 0;
}

}  // namespace cli
