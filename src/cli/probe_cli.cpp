// "quorin probe": the Probe command without its windows. The arguments fill
// the form and pass its checks; then the placement list (every record), an
// empty line, and the match window's rows are printed.
#include <cstdio>

#include "cli/args.h"
#include "cli/subcommands.h"
#include "genome/align.h"
#include "genome/messages.h"
#include "genome/probe.h"
#include "genome/rows.h"

namespace cli {

namespace {
constexpr const char* kUsage = "quorin probe [--matches N] GDIR GFILE GLABEL PDIR PFILE PLABEL";
}

const CommandSpec& probe_spec() {
  static const CommandSpec spec{
      .name = "probe",
      .usage = kUsage,
      .summary = "align one genome against another",
      .options = {{"--matches", "N",
                   "the fewest matching instructions a placement shows; by default one for "
                   "every 80 instructions of the genome"}},
      .operands = {{"GDIR", "the genebank directory of the genome"},
                   {"GFILE", "the genome's genebank file"},
                   {"GLABEL", "the genome's three-letter label"},
                   {"PDIR", "the genebank directory of the probe"},
                   {"PFILE", "the probe's genebank file"},
                   {"PLABEL", "the probe's three-letter label"}},
      .example = "quorin probe ovrana/gb 0080.gen aaa ovrana/gb 0045.gen aaa",
  };
  return spec;
}

int probe_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, probe_spec(), error);
  if (!args) {
    return usage_error("probe", error, kUsage);
  }
  std::optional<long> matches;
  if (args->has("--matches")) {
    matches = parse_long(args->value_or("--matches", ""));
    if (!matches || *matches < -999 || *matches > 9999) {
      return usage_error("probe", "--matches needs a whole number of at most four digits", kUsage);
    }
  }
  genome::probe_defaults();
  const auto& pos = args->positional;
  genome::ProbeState& s = genome::probes;
  s.genomepath = pos[0];
  s.genomefile = pos[1];
  s.genome = pos[2];
  s.probepath = pos[3];
  s.probefile = pos[4];
  s.proben = pos[5];
  for (int field = 0; field < 6; ++field) {
    if (const char* message = genome::prob_field_error(field).message) {
      return input_error("probe", message);
    }
  }
  genome::ProbeLoad load = genome::prob_load();
  if (load.maps_differ) {
    std::fprintf(stderr, "quorin probe: %s\n", genome::msg::kIncompatibleMaps);
  }
  if (load.failure != nullptr) {
    return input_error("probe", load.failure);
  }
  for (const std::string& row : genome::probe_placement_rows(genome::align.asize)) {
    std::printf("%s\n", row.c_str());
  }
  std::printf("\n");
  genome::align.num_match =
      matches ? static_cast<int>(*matches) : genome::probe_default_matches(genome::align.gsize);
  genome::align_prepare_display();
  for (const std::string& row : genome::probe_match_grid().text) {
    std::printf("%s\n", genome::trim_right(row).c_str());
  }
  return 0;
}

}  // namespace cli
