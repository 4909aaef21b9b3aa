// The two analyses of this subsystem, free of windows: govrarun replays a
// series into the run summaries, fragmen cuts a stretch of a series into a
// file of its own. Forms and batch commands call them with their values and
// a Progress, and turn a Result into a message window or a line on stderr.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rundata/batch_replay.h"
#include "summary/progress.h"
#include "summary/size_tree.h"
#include "summary/sort_tree.h"

namespace summary {

enum class Outcome {
  kDone,
  kInputMissing,  // the first file of the series cannot be opened
  kBadInput,      // a line outside the format, a read error, a bad value
  kCannotWrite,   // an output file cannot be created or written
  kFatal,         // a fatal tree error: the program ends with kFatalStatus
};

struct Result {
  Outcome outcome = Outcome::kDone;
  std::string message;       // for every outcome but kDone
  std::uint64_t events = 0;  // event lines read
  int genotypes = 0;         // 1 when the run's events carry labels
  std::string written[2];    // the paths written, the second may be empty
  int classes[2] = {0, 0};   // Run Info: size classes and genotypes the run had
  std::uint64_t kept = 0;    // Fragment: event lines of the stretch written
  // A followed run that went wrong under the follow: why. What was read
  // before is whole, and written out as for kDone.
  std::string trouble;
};

// A Result that did not succeed.
inline Result fail(Outcome outcome, std::string message) {
  Result res;
  res.outcome = outcome;
  res.message = std::move(message);
  return res;
}

// Buffer of the files the analyses write: they write many short lines.
inline constexpr std::size_t kOutputBuffer = 1 << 16;

// The replay of the Run Info command: writes "run_info" and, in a run with
// labels, "run_info.g" into directory; nothing at all unless it succeeds.
Result govrarun(std::string_view directory,
                std::string_view infile,
                int update,
                Progress& progress);

// The same replay with its blocks going to sink instead of the summary
// files; it writes nothing itself. source, when given, is the replay to
// read the series with (one not opened yet, such as a follower).
Result run_info_blocks(std::string_view directory,
                       std::string_view infile,
                       int update,
                       BlockSink& sink,
                       Progress& progress,
                       rundata::EventReplay* source = nullptr);

// A fragment header met in a replay of Run Info: closes the window so far
// when events were read before (c non-zero), then loads the header's
// population into both trees. False at a bad population line.
bool StartFragment(rundata::EventReplay& r,
                   SizeTree& uroot,
                   SizeTree& troot,
                   std::uint64_t c,
                   int update,
                   const BlockFiles& out,
                   Progress& progress);

// The cut of the Fragment command: the events from start to stop (millions
// of instructions, both included) into directory/oufile, headed by the
// population at the start when the stretch does not begin with the series.
Result fragmen(std::string_view infile,
               std::string_view oufile,
               std::string_view directory,
               long start,
               long stop,
               Progress& progress);

}  // namespace summary
