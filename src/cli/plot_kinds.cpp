// The descriptions of "quorin plot" and its kinds. Each kind takes the
// options of its batch command that apply to a figure, then the options
// every kind shares (--size, --dpi, --font-size, --title, --legend,
// --format, --output).
#include "cli/plot_kinds.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "cli/display_args.h"
#include "cli/follow_args.h"
#include "cli/subcommands.h"

namespace cli {
namespace {

// A kind's own options, then those every kind shares.
std::vector<OptionDescription> with_figure_options(std::vector<OptionDescription> options) {
  // No default value is given, because the size depends on other options: plot_main works it out
  // from the format and --dpi, and the phylogeny and bars kinds then choose a height from their
  // number of rows when --size is absent. The numbers in the text are one page in two units: 3.5
  // by 2.5 inches is 1050x750 pixels at 300 dpi, and 252x180 points at 72 to the inch.
  options.push_back({"--size", "WxH",
                     "the figure's size, whole numbers from 1 to 20000: pixels for PNG (1050x750 "
                     "at 300 dpi by default, 3.5 by 2.5 inches), points for SVG and PDF "
                     "(252x180); a page too small for the text at --font-size is set in smaller "
                     "text, down to 6 points, and a page too small even so is refused with the "
                     "smallest size that fits"});
  // plot_main parses this value without first asking whether the option was given, so the default
  // has to be a number that passes its check of 50 to 2400. The range is written out both here and
  // there, and the two must change together.
  options.push_back(
      {"--dpi", "N", "pixels per inch of a PNG, 50 to 2400, recorded in the file", "300"});
  // The default must lie within the range plot_main accepts, whose lower end is
  // plots::kSmallestTextPoints and whose upper end is 36. With the default of 8 points, a title an
  // eighth larger is 9 points.
  options.push_back({"--font-size", "POINTS",
                     "the size of the figure's text, 6 to 36 points; the title is an eighth larger",
                     "8"});
  // An absent title reaches the kinds as an empty string, not as an error.
  options.push_back({"--title", "TEXT", "a title above the figure; by default none"});
  // The four words are checked again in plot_main, which turns them into a plots::LegendMode. A
  // word added only to this list would still end in a usage error there, and one added only to
  // that check would be missing from this description.
  options.push_back({"--legend",
                     "WHERE",
                     "where the legend goes: auto (right of the plot, or below it in columns when "
                     "it would take more than a third of the width), none, right or below",
                     "auto",
                     {"auto", "none", "right", "below"}});
  // When given, this wins over the file's extension: plot_main puts a dot before the word, so svg
  // becomes .svg, and hands that to the same lookup that otherwise gets the --output path. There
  // is no default, since its absence is what makes the extension count. The path - has no
  // extension, hence the need for --format with it.
  options.push_back(
      {"--format",
       "FORMAT",
       "the figure's format; by default the one --output's extension names (needed with --output -)",
       {},
       {"png", "svg", "pdf"}});
  // Nothing in this entry but the help text says that the option is required; plot_main makes the
  // check itself, before it looks at the format or any of the other shared options.
  options.push_back({"--output", "FILE.png|.svg|.pdf",
                     "the figure, in the format its extension names (required; - for standard "
                     "output, with --format)"});
  return options;
}

// The options of a batch command that a kind takes as they are, then its own.
std::vector<OptionDescription> options_of(const CommandDescription& command,
                                          std::initializer_list<std::string_view> names,
                                          std::vector<OptionDescription> own = {}) {
  // The result follows the order of the names asked for, not the order in which the batch command
  // lists its options.
  std::vector<OptionDescription> options;
  // A name that the batch command does not have adds nothing and raises no error. If an option is
  // renamed there, the name in the kind's list here must be renamed too, or the kind loses the
  // option.
  for (std::string_view name : names) {
    for (const OptionDescription& option : command.options) {
      if (option.name == name) {
        // The whole entry is copied, with its help, default and choices, so a change to the batch
        // command's option reaches the figure's as well.
        options.push_back(option);
      }
    }
  }
  // The kind's own options come after the borrowed ones; for bars that puts --time and --sort
  // behind --bars.
  options.insert(options.end(), own.begin(), own.end());
  return options;
}

// This must stay above kKinds, whose entries are initialised from it: within one source file such
// objects are initialised in the order of their definitions.
const std::vector<OperandDescription> kPlotOperands = {{"DIR", "the run directory"}};

// The word after "plot " must also be in the table of run functions in plot_cli.cpp, since
// plot_main refuses a kind that either table lacks. The order here is the order of the kinds in
// the usage line. Each usage text is written by hand beside its options, so an option added to one
// belongs in the other, and it must stay a string literal because plot_main passes its data on as
// a null-terminated string. For abundance and muller --every has no default, as its absence
// selects the kind's own step; compare parses the value directly and so needs its "1".
const CommandDescription kKinds[] = {
    {.name = "plot diversity",
     .usage = "quorin plot diversity [--x Time] [--y GenoDiv] [--data divdat.1] [--range divrange] "
              "[--against-time] [--size WxH] [--dpi N] [--font-size POINTS] [--title TEXT] "
              "[--legend WHERE] [--format png|svg|pdf] --output FILE DIR",
     .summary = "two diversity indices against each other, or both against time",
     .options = with_figure_options(
         options_of(diversity_description(),
                    {"--x", "--y", "--data", "--range"},
                    {{"--against-time", "",
                      "plot --x and --y each against time, in a panel of its own (one that is "
                      "Time is left out)"}})),
     .operands = kPlotOperands,
     .example = "quorin plot diversity --x NumGeno --y GenoDiv --output diversity.pdf ovrana/rd",
     .terms_heading = kDiversityTermsHeading,
     .terms = diversity_variable_terms()},
    {.name = "plot abundance",
     .usage = "quorin plot abundance [--input NAME] [--genotypes] [--top K] [--lines] [--share] "
              "[--log-y] [--every N] [--follow [--idle SECONDS] [--redraw SECONDS]] "
              "[--data FILE.tsv|.csv|.json] [--size WxH] [--dpi N] "
              "[--font-size POINTS] [--title TEXT] [--legend WHERE] [--format png|svg|pdf] "
              "--output FILE DIR",
     .summary = "the populations of the most abundant classes over the run",
     .options = with_figure_options(with_figure_follow_options(
         {{"--input", "NAME", "the break file the replay starts at", "break.1"},
          {"--genotypes", "", "classes of genotypes, not of sizes"},
          {"--top", "K",
           "how many of the most abundant classes are drawn on their own, 1 to 100; the others "
           "are summed",
           "12"},
          {"--lines", "", "lines, not stacked areas"},
          {"--share", "", "each class's share of the population (0 to 1), not its count"},
          {"--log-y", "", "a logarithmic y axis, the classes as lines (a point of none is a gap)"},
          {"--every", "N",
           "millions of instructions between points; by default about 500 steps over the run"},
          data_out_option("--data")})),
     .operands = kPlotOperands,
     .example = "quorin plot abundance --genotypes --output abundance.svg ovrana/rd"},
    {.name = "plot muller",
     .usage = "quorin plot muller --genebank GBDIR [--input NAME] [--min-share F] [--every N] "
              "[--follow [--idle SECONDS] [--redraw SECONDS]] "
              "[--data FILE.tsv|.csv|.json] [--size WxH] [--dpi N] [--font-size POINTS] "
              "[--title TEXT] [--legend WHERE] [--format png|svg|pdf] --output FILE DIR",
     .summary = "the share of each saved genotype and its descendants through the run",
     .options = with_figure_options(with_figure_follow_options(
         {{"--genebank", "GBDIR",
           "the genebank directory whose genotypes are drawn (required); with --follow it is "
           "read again for each figure, as the run's genebank grows"},
          {"--input", "NAME", "the break file the replay starts at", "break.1"},
          {"--min-share", "F",
           "genotypes whose highest share of the population stays below F (0 to 1) are drawn "
           "in the band of their nearest drawn ancestor",
           "0.01"},
          {"--every", "N",
           "millions of instructions between points; by default about 500 steps over the run"},
          {"--data", "FILE.tsv|.csv|.json",
           "also write the bands as drawn: time, genotype, parent, population, lower, upper"}})),
     .operands = kPlotOperands,
     .example = "quorin plot muller --genebank ovrana/gb --output muller.png ovrana/rd"},
    {.name = "plot phylogeny",
     .usage = "quorin plot phylogeny [--run RUNDIR] [--input NAME] [--size WxH] [--dpi N] "
              "[--font-size POINTS] [--title TEXT] [--legend WHERE] [--format png|svg|pdf] "
              "--output FILE GBDIR",
     .summary = "the genebank's tree against time, the dominant line of descent marked",
     .options = with_figure_options(
         {{"--run", "RUNDIR",
           "the run directory: each line ends at its genotype's extinction, and the line of "
           "the genotype with the most creatures at the end is marked"},
          {"--input", "NAME", "the break file the replay of --run starts at", "break.1"}}),
     .operands = {{"GBDIR", "the genebank directory"}},
     .example = "quorin plot phylogeny --run ovrana/rd --output phylogeny.pdf ovrana/gb"},
    {.name = "plot trace",
     .usage = "quorin plot trace [--input NAME] [--x 80aaa] [--y 45aaa] [--axis pop|inst] "
              "[--genotypes yes|no] [--size WxH] [--dpi N] [--font-size POINTS] [--title TEXT] "
              "[--legend WHERE] [--format png|svg|pdf] --output FILE DIR",
     .summary = "the trajectory of two classes through the run, coloured by time",
     .options = with_figure_options(
         options_of(trace_description(), {"--input", "--x", "--y", "--axis", "--genotypes"})),
     .operands = kPlotOperands,
     .example = "quorin plot trace --x 80aaa --y 45aaa --output trace.png ovrana/rd"},
    {.name = "plot bars",
     .usage = "quorin plot bars [--input NAME] [--axis pop|inst] [--genotypes yes|no] "
              "[--update-display yes|no] [--bars N] [--time T] [--sort count|name] [--size WxH] "
              "[--dpi N] [--font-size POINTS] [--title TEXT] [--legend WHERE] "
              "[--format png|svg|pdf] --output FILE DIR",
     .summary = "the size distribution at the end of the run, or at a time",
     .options = with_figure_options(options_of(
         bars_description(),
         {"--input", "--axis", "--genotypes", "--update-display", "--bars"},
         {{"--time", "T",
           "the chart at T millions of instructions (its last refresh before, every 1,000 "
           "events); by default at the end"},
          {"--sort",
           "ORDER",
           "the bars' order, top first: count (the highest first) or name (by size and label)",
           "count",
           {"count", "name"}}})),
     .operands = kPlotOperands,
     .example = "quorin plot bars --axis pop --genotypes no --output bars.pdf ovrana/rd"},
    {.name = "plot compare",
     .usage = "quorin plot compare --metric abundance:CLASS|diversity:VAR|living|pd [--by KEY] "
              "[--every N] [--size WxH] [--dpi N] [--font-size POINTS] [--title TEXT] "
              "[--legend WHERE] [--format png|svg|pdf] --output FILE SOURCE...",
     .summary = "replicate runs side by side: a metric against time, a line per run or a band "
                "per treatment",
     .options = with_figure_options(
         {{"--metric", "METRIC",
           "what is compared: abundance:CLASS (a class's count), diversity:VAR (a variable of "
           "the diversity data), living (the creatures alive) or pd (phylogenetic diversity, "
           "from phylogeny --metrics) (required)"},
          {"--by", "KEY",
           "the tag whose values are compared: the mean of each value's runs and its 95% band; "
           "without it, a line per run"},
          {"--every", "N", "millions of instructions in each window of a run directory's replay",
           "1"}}),
     .operands = {{"SOURCE...",
                   "tables with the runs' tags (merged or one per run: counts, phylogeny "
                   "--metrics, diversity --data-out) or run directories"}},
     .example = "quorin plot compare --metric living --by treatment --output living.svg "
                "counts.tsv"},
};

}  // namespace

// The line is put together from kKinds on the first call and kept in a static string, so a new
// kind appears in it without an edit here. The caller gets a view, which stays valid only because
// that string outlives the call.
std::string_view plot_usage() {
  static const std::string usage = [] {
    std::string kinds;
    for (const CommandDescription& kind : kKinds) {
      // The name is cut after its first space: in "plot diversity" the space is at 4, so the text
      // from 5 on, "diversity", is added. A bar goes before each name but the first, giving
      // "diversity|abundance|muller" and so on. A name with no space would be kept whole, since
      // npos plus 1 wraps round to 0.
      kinds += (kinds.empty() ? "" : "|") + std::string(kind.name.substr(kind.name.find(' ') + 1));
    }
    return "quorin plot " + kinds +
           " [options] [--size WxH] [--dpi N] [--font-size POINTS] [--title TEXT] "
           "[--legend WHERE] --output FILE.png|.svg|.pdf DIR|GBDIR";
  }();
  return usage;
}

// Describes the command above its kinds, built once on the first call. It lists no options of its
// own; those belong to the kinds it points to. plot_main takes the kinds' names from it to suggest
// a near match for an unknown one.
const CommandDescription& plot_description() {
  static const CommandDescription description = [] {
    CommandDescription s{
        .name = "plot",
        .usage = plot_usage(),
        .summary = "draw a figure of a run as PNG, SVG or PDF",
        .operands = {{"KIND", "the figure"}, {"DIR", "the run directory"}},
        .example = "quorin plot diversity --output diversity.pdf ovrana/rd",
    };
    // The loop variable has to be a reference: the address stored is then that of the element in
    // kKinds, which lasts as long as the program, and not of a copy that ends with each turn.
    for (const CommandDescription& kind : kKinds) {
      s.kinds.push_back(&kind);
    }
    return s;
  }();
  return description;
}

// Finds a kind by the word typed after "plot". The pointer is into kKinds, so the caller does not
// own it and may keep it.
const CommandDescription* plot_kind(std::string_view kind) {
  for (const CommandDescription& description : kKinds) {
    // The same cut as in plot_usage, so what the usage line shows is what is accepted here. The
    // match is exact and minds case: "bars" finds "plot bars", while "Bars", "bar" and "plot bars"
    // itself find nothing.
    if (description.name.substr(description.name.find(' ') + 1) == kind) {
      return &description;
    }
  }
  // Null means that no kind has this name; plot_main answers it with a usage error before any
  // options are parsed.
  return nullptr;
}

}  // namespace cli
