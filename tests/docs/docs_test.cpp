// The man page and the completion scripts the build wrote: every command
// with every option its parser accepts, a page groff reads without a
// warning, and completions that load in bash and zsh and offer an option's
// fixed values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/subcommands.h"
#include "support/run_shell.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

using testing_support::read_file;
using testing_support::run_shell;

// Checks the generated documentation from two sides. The man page is searched as plain text,
// against the command table the parser exposes, and then rendered by groff. The completion scripts
// are loaded into real shells started through run_shell, and what those shells print is compared
// word for word. The tests share no state beyond this directory path, which is set when the tests
// are built, so they can run in any order.
const std::string kDocs = QUORIN_DOCS_DIR;

// Writes each hyphen as the roff escape for a literal dash, so that a search matches the page's
// source: --axis becomes \-\-axis.
std::string roff_dashes(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c == '-' ? "\\-" : std::string(1, c);
  }
  return out;
}

void expect_section_lists_options(const std::string& page,
                                  const cli::CommandDescription& description) {
  const std::string head = ".SS " + roff_dashes(description.name) + "\n";
  std::size_t start = page.find(head);
  // A fatal assertion in this void helper returns from the helper alone, so the caller still goes
  // on to the next command.
  ASSERT_NE(start, std::string::npos) << description.name;
  // The search starts after the heading and stops at the next .SS or .SH. For the last section it
  // finds npos, and substr then cuts the huge length to the end of the page.
  std::size_t end = page.find("\n.S", start + head.size());
  const std::string section = page.substr(start, end - start);
  for (const cli::OptionDescription& option : description.options) {
    EXPECT_NE(section.find(".B " + roff_dashes(option.name)), std::string::npos)
        << option.name << " missing from the man page's " << description.name;
  }
}

TEST(ManPage, ListsEveryCommandWithEveryOptionItAccepts) {
  const std::string page = read_file(kDocs + "/quorin.1");
  ASSERT_FALSE(page.empty());
  for (const cli::CommandDescription* command : cli::command_lines()) {
    expect_section_lists_options(page, *command);
  }
  for (const char* section : {".SH KEYS", ".SH EXIT STATUS", ".SH ENVIRONMENT"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
}

TEST(ManPage, DefinesTheDiversityVariables) {
  const std::string page = testing_support::read_file(kDocs + "/quorin.1");
  for (const char* name :
       {"Time", "NumCell", "NumSize", "SizeDiv", "AgeSize", "NumGeno", "GenoDiv", "AgeGeno"}) {
    EXPECT_NE(page.find(".TP\n.B " + std::string(name) + "\n"), std::string::npos) << name;
  }
}

TEST(ManPage, GroffReadsItWithoutAWarning) {
  // -z drops the formatted page and -ww turns on every warning; with stderr merged in, empty
  // output means groff had nothing to say.
  auto ran = run_shell("groff -man -Tutf8 -ww -z '" + kDocs + "/quorin.1' 2>&1");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.output, "");
}

// What bash's completion of quorin offers for line (the words before the
// cursor, the last one being completed), one word a line.
std::string bash_completes(const std::string& line) {
  // The line is pasted inside single quotes, so it may hold double quotes, as in "" for an empty
  // last word, but no single quote. COMP_CWORD is the index of the last word: quorin ru gives 1.
  // Each step is joined by &&, so a script that registers no completion fails at complete -p.
  auto ran = run_shell("bash -c 'source \"" + kDocs +
                       "/quorin.bash\" && complete -p quorin >/dev/null && "
                       "COMP_WORDS=(" +
                       line +
                       ") && COMP_CWORD=$((${#COMP_WORDS[@]}-1)) && "
                       "_quorin && printf \"%s\\n\" \"${COMPREPLY[@]}\"' 2>&1");
  // A failure comes back as text, which no expected list equals, so the mismatch shows the shell's
  // own message.
  return ran.status == 0 ? ran.output : "status " + std::to_string(ran.status) + ": " + ran.output;
}

TEST(Completion, BashLoadsAndOffersSubcommandsOptionsAndFixedValues) {
  struct Case {
    std::string line;      // the words before the cursor, the last one being completed
    std::string expected;  // COMPREPLY, one word a line
  };
  const Case cases[] = {
      {"quorin ru", "run-info\n"},
      {"quorin bars --ax", "--axis\n"},
      {"quorin bars --axis \"\"", "pop\ninst\n"},
      {"quorin trace --screen 3", "350\n"},
      {"quorin diversity --y Geno", "GenoDiv\n"},
      {"quorin plot ab", "abundance\n"},
      {"quorin plot trace --axis p", "pop\n"},
      {"quorin --graphics k", "kitty\n"},
      {"quorin help de", "demo\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bash_completes(c.line), c.expected) << c.line;
  }
}

// Class names come from the run summaries of a run directory on the line,
// and Template's and Probe's genotypes from the genebank directory given.
TEST(Completion, OffersTheRunsClassesAndGenebankFiles) {
  testing_support::ScratchDir run;
  std::filesystem::create_directories(run.path("ovrana/rd"));
  std::filesystem::create_directories(run.path("ovrana/gb"));
  run.write("ovrana/rd/run_info.g",
            "num_sp = 2  sctime = 0  stime = 0  update = 100\n"
            "classes\tmin\tmax\tend\tbeg\n"
            "0080aaa\t0\t498\t209\t0\n0045aab\t0\t413\t160\t0\n");
  run.write("ovrana/rd/run_info",
            "num_sp = 1  sctime = 0  stime = 0  update = 100\n"
            "classes\tmin\tmax\tend\tbeg\n0080---\t0\t498\t396\t0\n");
  run.write("ovrana/gb/0080.gen", "");
  // Matches none of the expected lists: of the genebank's files, only 0080.gen is offered.
  run.write("ovrana/gb/notes.txt", "");
  const std::string top = run.path();
  // The run is given by its top directory, by rd or by gb. Trace is offered the classes of both
  // summaries, Template and Probe only those of run_info.g, so 0080--- is absent there.
  const struct {
    std::string line, expected;
  } cases[] = {
      {"quorin trace " + top + " --x 00", "0045aab\n0080---\n0080aaa\n"},
      {"quorin plot trace " + top + "/ovrana/rd --y 0080", "0080---\n0080aaa\n"},
      {"quorin template " + top + "/ovrana/gb \"\"", "0045aab\n0080.gen\n0080aaa\n"},
      {"quorin probe " + top + " 0080aaa 0045", "0045aab\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bash_completes(c.line), c.expected) << c.line;
  }
  // Without zsh this part is passed over rather than skipped, as the bash cases above have already
  // run.
  if (run_shell("command -v zsh >/dev/null").status == 0) {
    auto ran = run_shell("zsh -f -c 'autoload -U compinit && compinit -u && source \"" + kDocs +
                         "/_quorin\" && _quorin_genotypes " + top + "' 2>&1");
    EXPECT_EQ(ran.output, "0045aab\n0080.gen\n0080aaa\n");
  }
}

TEST(Completion, ZshLoadsWithCompinit) {
  if (run_shell("command -v zsh >/dev/null").status != 0) {
    GTEST_SKIP() << "zsh is not installed (scripts/setup installs it)";
  }
  // -f keeps the user's startup files out, and compinit -u accepts completion directories without
  // asking. compinit comes first because it sets up _comps, the table from command to completion
  // function that is printed here.
  auto ran = run_shell("zsh -f -c 'autoload -U compinit && compinit -u && source \"" + kDocs +
                       "/_quorin\" && print -r -- ${_comps[quorin]}' 2>&1");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.output, "_quorin\n");
}

}  // namespace
