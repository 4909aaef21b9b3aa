// The defaults that --help, the man page and the completions state are the
// ones the commands use: every command line run with each defaulted option
// given at its stated default writes what it writes without the option,
// byte for byte (its standard output, its files and its exit status).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "support/run_quorin.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramRun;
using testing_support::run_quorin;
using testing_support::ScratchDir;

// How a command line is run for the comparison: its arguments, where
// {D} is the demo run's directory, {G} its genebank and {O} the output;
// and what it writes besides standard output ({O} a directory for demo).
struct Base {
  std::vector<std::string> args;
  std::vector<std::string> writes;
};

const std::map<std::string, Base, std::less<>>& bases() {
  static const std::map<std::string, Base, std::less<>> table = {
      {"run-info", {{"run-info", "{D}"}, {"{D}/run_info", "{D}/run_info.g"}}},
      {"summary", {{"summary", "{D}"}, {}}},
      {"counts", {{"counts", "--every", "10", "{D}"}, {}}},
      {"genotypes", {{"genotypes", "{G}"}, {}}},
      {"phylogeny", {{"phylogeny", "{G}"}, {}}},
      {"lineage", {{"lineage", "--run", "{D}", "--dominant", "{G}"}, {}}},
      {"fragment", {{"fragment", "--start", "1", "--stop", "2", "{D}"}, {"{D}/fragment.run"}}},
      {"template", {{"template", "{G}", "0080.gen", "aaa"}, {}}},
      {"probe", {{"probe", "{G}", "0080.gen", "aaa", "{G}", "0045.gen", "aaa"}, {}}},
      // Animated, so that a default that spaces the frames shows.
      {"bars", {{"bars", "--gif", "{O}", "--animate", "{O}.anim", "{D}"}, {"{O}", "{O}.anim"}}},
      {"trace", {{"trace", "--gif", "{O}", "--animate", "{O}.anim", "{D}"}, {"{O}", "{O}.anim"}}},
      {"diversity", {{"diversity", "--gif", "{O}", "{D}"}, {"{O}"}}},
      {"demo", {{"demo", "--events", "20000", "{O}"}, {"{O}"}}},
      {"gfx-test", {{"gfx-test", "--gif", "{O}"}, {"{O}"}}},
      {"plot diversity", {{"plot", "diversity", "--output", "{O}", "{D}"}, {"{O}"}}},
      {"plot abundance", {{"plot", "abundance", "--output", "{O}", "{D}"}, {"{O}"}}},
      {"plot muller", {{"plot", "muller", "--genebank", "{G}", "--output", "{O}", "{D}"}, {"{O}"}}},
      {"plot phylogeny",
       {{"plot", "phylogeny", "--run", "{D}", "--output", "{O}", "{G}"}, {"{O}"}}},
      {"plot trace", {{"plot", "trace", "--output", "{O}", "{D}"}, {"{O}"}}},
      {"plot bars", {{"plot", "bars", "--output", "{O}", "{D}"}, {"{O}"}}},
      {"plot compare",
       {{"plot", "compare", "--metric", "living", "--output", "{O}", "{D}"}, {"{O}"}}},
  };
  return table;
}

// Defaults that a base line cannot hold to its behaviour, by command and
// option or by option alone, and why.
const std::map<std::string, std::string, std::less<>> kNotCompared = {
    // The demo's length is its default events: the base line shortens it,
    // and a run of the default length is checked by the demo's own tests.
    {"demo --events", "the base line gives it"},
    {"demo --rate", "only with --live"},
    // The page records the command line it was made by and when.
    {"report --input", "its page differs by its command line"},
    // Options of --follow, which watches a run as it grows until Ctrl-C:
    // refused without it (follow_test holds them to their behaviour).
    {"--idle", "only with --follow"},
    {"--graphics", "only with --follow"},
    {"--redraw", "only with --follow"},
};

class StatedDefaults : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ProgramRun made = run_quorin({"demo", "--events", "60000", run_.path("run")});
    ASSERT_EQ(made.status, 0) << made.err;
    ProgramRun summed = run_quorin({"run-info", run_.path("run/ovrana/rd")});
    ASSERT_EQ(summed.status, 0) << summed.err;
  }

  static std::string fill(const std::string& arg, const std::string& out) {
    std::string s = arg;
    for (auto [token, value] :
         {std::pair<std::string, std::string>{"{D}", run_.path("run/ovrana/rd")},
          {"{G}", run_.path("run/ovrana/gb")},
          {"{O}", out}}) {
      for (std::size_t at; (at = s.find(token)) != std::string::npos;) {
        s.replace(at, token.size(), value);
      }
    }
    return s;
  }

  // Everything one run leaves: status, standard output and standard error,
  // and the bytes of each file it writes (every file below a directory).
  static std::string outcome(const Base& base,
                             const std::vector<std::string>& extra,
                             const std::string& out) {
    std::filesystem::remove_all(out);
    std::filesystem::remove(out + ".anim");
    std::vector<std::string> args;
    for (const std::string& a : base.args) {
      args.push_back(fill(a, out));
    }
    // The options go after the command's name (and a plot's kind).
    const auto at = args.begin() + (args[0] == "plot" ? 2 : 1);
    args.insert(at, extra.begin(), extra.end());
    ProgramRun ran = run_quorin(args);
    std::string all =
        "status " + std::to_string(ran.status) + "\nout\n" + ran.out + "err\n" + ran.err;
    for (const std::string& w : base.writes) {
      const std::filesystem::path path = fill(w, out);
      std::vector<std::filesystem::path> files;
      if (std::filesystem::is_directory(path)) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(path)) {
          if (e.is_regular_file()) {
            files.push_back(e.path());
          }
        }
        std::sort(files.begin(), files.end());
      } else {
        files.push_back(path);
      }
      for (const std::filesystem::path& f : files) {
        all += "file " + f.string() + "\n" + testing_support::read_file(f.string());
      }
    }
    return all;
  }

  static ScratchDir run_;
};
ScratchDir StatedDefaults::run_;

TEST_F(StatedDefaults, EachDefaultedOptionGivenAtItsDefaultChangesNothing) {
  int compared = 0;
  for (const cli::CommandDescription* command : cli::command_lines()) {
    const std::string name(command->name);
    std::vector<const cli::OptionDescription*> defaulted;
    for (const cli::OptionDescription& o : command->options) {
      if (!o.default_value.empty() && !kNotCompared.contains(name + " " + std::string(o.name)) &&
          !kNotCompared.contains(o.name)) {
        defaulted.push_back(&o);
      }
    }
    if (defaulted.empty()) {
      continue;
    }
    auto base = bases().find(name);
    ASSERT_NE(base, bases().end()) << name << " states defaults but has no base line here";
    const std::string out = run_.path(name == "demo"             ? "demo-out"
                                      : name.starts_with("plot") ? "out.svg"
                                                                 : "out.gif");
    const std::string without = outcome(base->second, {}, out);
    EXPECT_NE(without.find("status 0\n"), std::string::npos) << name << "\n" << without;
    for (const cli::OptionDescription* o : defaulted) {
      SCOPED_TRACE(name + " " + std::string(o->name) + " " + std::string(o->default_value));
      const std::string with =
          outcome(base->second, {std::string(o->name), std::string(o->default_value)}, out);
      EXPECT_TRUE(with == without) << with.substr(0, 400) << "\n---\n" << without.substr(0, 400);
      ++compared;
    }
  }
  EXPECT_GT(compared, 30);
}

}  // namespace
