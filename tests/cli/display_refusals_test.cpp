// What the display subcommands refuse before they draw, with the form's
// check in the order of its fields: a trace class the run summary does not
// hold and a diversity variable outside the table are named with the ones
// there are. Status 1, and no GIF is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "support/scratch_dir.h"

namespace cli {
namespace {

struct Outcome {
  int status = 0;
  std::string err;
};

Outcome run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  ::testing::internal::CaptureStderr();
  Outcome r;
  r.status = find_subcommand(args[0].c_str())->run(static_cast<int>(args.size()), argv.data());
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

TEST(DisplayRefusals, AClassOrVariableThatIsNotThereIsNamedAndNothingWritten) {
  testing_support::ScratchDir dir;
  dir.write("run_info.g",
            "num_sp = 2  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n"
            "0080aaa\t0\t3\t1\t0\n0045aab\t0\t2\t1\t0\n");
  dir.write("break.1", "0 b 80 aaa\n");
  dir.write("divdat.1", "11 0\n1 2 3 0.5 4 5 0.5 6\n");
  dir.write("divrange", "Time 0 10\n");
  const std::string gif = dir.path("out.gif");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"trace", "--x", "99zzz", "--y", "45aab"},
       "quorin trace: no class 99zzz in run_info.g; it holds 80aaa 45aab\n"},
      {{"trace", "--x", "80aaa", "--y", "45aaa"},
       "quorin trace: no class 45aaa in run_info.g; it holds 80aaa 45aab\n"},
      {{"trace", "--x", "80", "--y", "45", "--genotypes", "no"},
       "quorin trace: run_info file not found: run `quorin run-info " + dir.path() +
           "` first\n"},  // the check leaves it to the replay
      {{"bars", "--bars", "56"}, "quorin bars: value must be <= 55\n"},
      {{"bars", "--bars", "56", "--x-axis", "POP"}, "quorin bars: pop or inst please\n"},
      {{"bars", "--bars", "56", "--input", "break.9"},
       "quorin bars: input file not found: " + dir.path("break.9") + "\n"},
      {{"diversity", "--y", "Bogus"},
       "quorin diversity: unknown variable Bogus: one of Time, NumCell, NumSize, SizeDiv, "
       "AgeSize, NumGeno, GenoDiv, AgeGeno\n"},
      {{"diversity", "--x", "time"},
       "quorin diversity: unknown variable time: one of Time, NumCell, NumSize, SizeDiv, "
       "AgeSize, NumGeno, GenoDiv, AgeGeno\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--gif", gif, dir.path()});
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(dir.exists("out.gif")) << c.err;
  }
  // What the checks accept is drawn.
  EXPECT_EQ(run({"trace", "--x", "80aaa", "--y", "45aab", "--gif", gif, dir.path()}).status, 0);
  EXPECT_TRUE(dir.exists("out.gif"));
}

}  // namespace
}  // namespace cli
