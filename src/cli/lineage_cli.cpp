// "quorin lineage": the line of descent of one genotype (named, or the
// dominant one of a run at its end or at --at T) back to its root, each step
// with the mutations of one optimal alignment, as a table or (--format
// pair) the alignments laid out.
#include "cli/args.h"
#include "cli/history_args.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "genome/messages.h"
#include "history/lineage.h"
#include "history/messages.h"
#include "history/newick.h"
#include "platform/files/input_file.h"
#include "platform/files/paths.h"
#include "rundata/genebank_writer.h"
#include "summary/genotype_counts.h"
#include "tables/history_tables.h"

namespace cli {
namespace {

// Traces one genotype's ancestry through a genebank and prints the steps. lineage_main first
// settles what the command line alone can decide, then fills one HistoryInput: the genebank
// always, the run only with --run. chosen_node turns the operand or the run's dominant genotype
// into a tree node, trace_lineage walks from that node, and the callback given to write_table
// prints the result. The order matters because chosen_node reads both the tree and, for
// --dominant, the loaded run.
constexpr const char* kUsage =
    "quorin lineage [--run RUNDIR] [--dominant] [--at T] [--format tsv|csv|json|pair] "
    "[--output FILE] [--tag KEY=VALUE]... [--provenance FILE.json] GBDIR [GENOTYPE]";

// The opcode map of the genebank, for the pair view's mnemonics.
bool read_map(std::string_view directory) {
  return rundata::read_opcode_map(files::join(directory, "opcode.map")).ok();
}

// The node whose line is wanted, or -1 after a message.
int chosen_node(const ParsedArgs& args,
                const std::string& directory,
                const HistoryInput& in,
                std::optional<std::uint64_t> at) {
  // Both ways of choosing end in a genotype name, so the lookup and the saved check below serve
  // the two alike.
  std::string name;
  if (args.positional.size() > 1) {
    name = history::parse_genotype_name(args.positional[1]);
    if (name.empty()) {
      input_error("lineage", history::say(history::kBadGenotypeName, args.positional[1].c_str()));
      return -1;
    }
  } else {
    // in.run is dereferenced untested: this branch is reached only with --dominant, for which
    // lineage_main has required --run and a load_run that succeeded.
    const history::GenotypeRun* d = in.run->dominant();
    if (d == nullptr) {
      const std::string when =
          at ? history::millions_text(*at) + " million instructions" : "the end of the run";
      input_error("lineage", history::say(history::kNoDominant, when.c_str()));
      return -1;
    }
    // Room for the three label letters and the terminating null.
    char label[4];
    summary::Int2Lbl(d->label, label);
    name = history::genotype_name(d->size, label);
  }
  const int node = in.tree.find(name);
  // The tree can also hold genotypes that are not saved, so being found is not enough. The
  // negative test must come first, since -1 is no node to look up.
  if (node < 0 || !in.tree.node(node).saved) {
    // The last three characters are the label and the digits before them the size: 0045aaa gives
    // "0045", then 45, from which the genebank file named in the message is derived.
    const std::string size = name.substr(0, name.size() - 3);
    const std::string file =
        files::join(directory, rundata::genebank_name(static_cast<int>(std::stol(size))));
    input_error("lineage", history::say(history::kGenotypeAbsent, name.c_str(), file.c_str()));
    return -1;
  }
  return node;
}

}  // namespace

const CommandDescription& lineage_description() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const CommandDescription description{
      .name = "lineage",
      .usage = kUsage,
      .summary = "a genotype's line of descent with the mutations of each step",
      .options = with_stamp_options(
          {run_option(),
           {"--dominant", "",
            "follow the genotype with the most creatures at the end of the --run"},
           {"--at", "T",
            "with --dominant: the dominant genotype at T million instructions instead"},
           {"--format",
            "FORMAT",
            "the steps as a table, or (pair) each step's alignment with its mutations",
            "tsv",
            {"tsv", "csv", "json", "pair"}},
           {"--output", "FILE", "where the line goes; standard output without it"}}),
      .operands = {{"GBDIR", "the genebank directory holding the NNNN.gen files"},
                   {"GENOTYPE", "the genotype to start from, as 0045aaa; not with --dominant",
                    true}},
      .example = "quorin lineage ovrana/gb 0045aaa",
  };
  return description;
}

int lineage_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, lineage_description(), error);
  if (!args) {
    return usage_error("lineage", error, kUsage);
  }
  // pair is a layout and not a table format, so it is kept as a flag of its own and named to
  // table_or_view_args as the one extra word to accept.
  const bool pair = args->value_or("--format", "") == "pair";
  std::optional<TableArgs> table = table_or_view_args(*args, "pair", error);
  if (!table) {
    return usage_error("lineage", error, kUsage);
  }
  const bool named = args->positional.size() > 1;
  const bool dominant = args->has("--dominant");
  // Equal flags mean both were given or neither was; either way there is no single starting
  // genotype.
  if (named == dominant) {
    return usage_error("lineage", "name a GENOTYPE or ask for --dominant, not both", kUsage);
  }
  if (dominant && !args->has("--run")) {
    return usage_error("lineage", "--dominant needs --run", kUsage);
  }
  // Left empty, it stands for the end of the run, both in load_run and in chosen_node's message.
  std::optional<std::uint64_t> at;
  if (args->has("--at")) {
    auto t = parse_double(args->value_or("--at", ""));
    // The upper bound keeps the conversion below in range: 1e12 millions are 1e18 instructions,
    // which fit in 64 bits.
    if (!dominant || !t || *t < 0 || *t > 1e12) {
      return usage_error("lineage", "--at needs --dominant and a time in millions of instructions",
                         kUsage);
    }
    // Millions become single instructions, with any fraction dropped: --at 2.5 gives 2500000.
    at = static_cast<std::uint64_t>(*t * 1e6);
  }
  const std::string directory = args->positional[0];
  if (std::optional<int> refused = refuse_outputs("lineage", kUsage, table_outputs(*table),
                                                  history_inputs(directory, *args))) {
    return *refused;
  }
  HistoryInput in;
  if (int status = load_genebank("lineage", directory, true, in)) {
    return status;
  }
  if (pair && !read_map(directory)) {
    return input_error("lineage", genome::msg::kMapNotFound);
  }
  // A run may also accompany a named GENOTYPE; it then plays no part in the choice and serves only
  // the table written at the end.
  if (args->has("--run")) {
    if (int status = load_run("lineage", args->value_or("--run", ""), at, in)) {
      return status;
    }
  }
  const int node = chosen_node(*args, directory, in, at);
  // chosen_node has already printed its message, so only the status is left to give.
  if (node < 0) {
    return 1;
  }
  const history::Lineage line = history::trace_lineage(in.tree, in.table, node);
  // The line stopped at a parent that is known but not saved. The note goes to stderr to stay out
  // of a table on standard output, and the command carries on with the steps it has.
  if (line.unsaved_parent >= 0) {
    const history::PhyloNode& last = in.tree.node(line.steps.back().node);
    std::fprintf(stderr, "quorin lineage: %s\n",
                 history::say(history::kLineEnds, last.genotype.c_str(),
                              in.tree.node(line.unsaved_parent).genotype.c_str())
                     .c_str());
  }
  return write_table("lineage", *table, [&](std::FILE* out) {
    if (pair) {
      tables::write_lineage_pair(line, in.tree, in.table, out);
    } else {
      // Without --run the table writer gets a null pointer in place of the run; the pair view does
      // not take the run at all.
      tables::write_lineage(line, in.tree, in.run ? &*in.run : nullptr, table->format, out);
    }
    return summary::Result{};
  });
}

}  // namespace cli
