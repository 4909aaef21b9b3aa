// Series that end leaving files of the run unread, through the real
// program: the replay keeps the series rule and names on stderr the next
// file it did not read, once however many replays a command makes; a gzip
// member padded with zeros is refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_shell.h"
#include "support/scratch_dir.h"
#include "support/test_support.h"

namespace {

using testing_support::Ran;
using testing_support::run_shell;
using testing_support::ScratchDir;

// Three files of a series: three events, then one, then one.
const std::string kFirst = "0 b 80 aaa\n1 b 45 aab\n2 b 80 aaa\n";
const std::string kSecond = "3 d 80 aaa\n";
const std::string kFourth = "4 b 45 aab\n";

// A file of the run as it lies: plain text, or gzip-compressed ("gz" set,
// the name ending in ".gz"), with `zeros` zero bytes after its one member.
struct File {
  std::string text;
  bool gz = false;
  int zeros = 0;
};

void lay_out(const ScratchDir& dir, const std::map<std::string, File>& files) {
  for (const auto& [name, f] : files) {
    if (!f.gz) {
      dir.write(name, f.text);
      continue;
    }
    dir.write("text", f.text);
    ASSERT_EQ(run_shell("gzip -nc '" + dir.path("text") + "' >'" + dir.path(name) + "'").status, 0);
    dir.write(name, dir.read(name) + std::string(f.zeros, '\0'));
    std::filesystem::remove(dir.path("text"));
  }
}

TEST(SeriesEnds, FilesLeftUnreadAreNamedAndAPaddedMemberIsRefusedWithWhy) {
  const std::string gap = "break.4 not read: the series ends at break.3, which is ";
  const struct Case {
    const char* what;
    std::map<std::string, File> files;  // by name
    std::string command;                // run in the run directory, on "."
    std::string err;                    // all of stderr
    std::string out;                    // the first line of stdout
    int status;
  } cases[] = {
      {"a whole series",
       {{"break.1", {kFirst}}, {"break.2", {kSecond}}},
       "run-info",
       "",
       "4 events",
       0},
      {"a missing number",
       {{"break.1", {kFirst}}, {"break.2", {kSecond}}, {"break.4", {kFourth}}},
       "run-info",
       "quorin run-info: warning: " + gap + "missing\n",
       "4 events",
       0},
      {"an empty number",
       {{"break.1", {kFirst}}, {"break.2", {kSecond}}, {"break.3", {""}}, {"break.4", {kFourth}}},
       "run-info",
       "quorin run-info: warning: " + gap + "empty\n",
       "4 events",
       0},
      {"a compressed file after the gap",
       {{"break.1", {kFirst}}, {"break.3.gz", {kSecond, true}}},
       "run-info",
       "quorin run-info: warning: break.3.gz not read: the series ends at break.2, which is "
       "missing\n",
       "3 events",
       0},
      {"a plain file and its compressed twin",
       {{"break.1", {kFirst}}, {"break.2", {kSecond}}, {"break.2.gz", {kSecond + kFourth, true}}},
       "run-info",
       "quorin run-info: warning: break.2.gz not read: break.2 is read in its place\n",
       "4 events",
       0},
      {"a base longer than 12 characters",
       {{"averylongbasename.1", {kFirst}}, {"averylongbasename.2", {kSecond}}},
       "run-info --input averylongbasename.1",
       "quorin run-info: warning: averylongbasename.2 not read: after averylongbasename.1 the "
       "series reads averylongbas.2, averylongbas.3, ...\n",
       "3 events",
       0},
      {"a base with a dot",
       {{"run.v2.1", {kFirst}}, {"run.v2.2", {kSecond}}},
       "counts --input run.v2.1 --output c.tsv",
       "quorin counts: warning: run.v2.2 not read: after run.v2.1 the series reads run.2, run.3, "
       "...\n",
       "",
       0},
      {"the two replays of a figure",
       {{"break.1", {kFirst}}, {"break.2", {kSecond}}, {"break.4", {kFourth}}},
       "plot abundance --output a.svg",
       "quorin plot: warning: " + gap + "missing\n",
       "",
       0},
      {"a fragment",
       {{"break.1", {kFirst}}, {"break.2", {kSecond}}, {"break.4", {kFourth}}},
       "fragment --start 0 --stop 5",
       "quorin fragment: warning: " + gap + "missing\n",
       "wrote ./fragment.run",
       0},
      {"a member padded with zeros",
       {{"break.1", {kFirst}}, {"break.2.gz", {kSecond, true, 512}}},
       "run-info",
       "quorin run-info: cannot read break.2.gz: zero bytes after its last gzip member\n",
       "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    lay_out(dir, c.files);
    // Standard error alone, then standard output's first line after it.
    Ran ran = run_shell("cd '" + dir.path() + "' && '" QUORIN_BINARY "' " + c.command +
                        " . 2>&1 >out.txt");
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.output, c.err);
    const std::string out = dir.read("out.txt");
    EXPECT_EQ(out.substr(0, out.find('\n')), c.out);
    // The summaries are written unless the replay was refused.
    EXPECT_EQ(dir.exists("run_info"), c.status == 0 && c.command.starts_with("run-info"));
  }
}

}  // namespace
