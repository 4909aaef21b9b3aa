// The run is never held in memory: each event goes to the break writer as
// the model makes it, and only the saved genotypes are kept until the end.
// A diversity record is written at the first event on or past each step.
// Live, the loop sleeps between small slices of events to keep to the rate.
#include "demo/run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

#include "demo/genebank_writer.h"
#include "demo/instruction_set.h"
#include "demo/model.h"
#include "platform/files/paths.h"
#include "rundata/break_writer.h"
#include "rundata/diversity_writer.h"
#include "rundata/run_files.h"

namespace demo {
namespace {

namespace fs = std::filesystem;

// Appends to out, so one vector can collect the matches of several directories. Entries come in
// whatever order the directory yields them.
void list_files(const std::string& dir,
                bool (*wanted)(std::string_view),
                std::vector<std::string>& out) {
  // With an error code the iterator does not throw when the directory cannot be opened. It starts
  // at its end, so a missing directory adds no names.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (wanted(name)) {
      out.push_back(entry.path().string());
    }
  }
}

// Events between two looks at options.interrupted.
constexpr std::uint64_t kInterruptEvery = 4096;

void report_progress(std::uint64_t done, std::uint64_t total) {
  // The carriage return makes each report overwrite the one before. The caller ends the line after
  // the last report.
  std::fprintf(stderr, "\rquorin demo: %3d%% of %llu events", static_cast<int>(done * 100 / total),
               static_cast<unsigned long long>(total));
}

// Rewrites the whole genebank from saved: one file per genome size, then the opcode map. Live runs
// call it repeatedly, so it replaces the summary's genebank fields instead of adding to them.
bool write_genebank(const std::string& gb,
                    const std::vector<SavedGenotype>& saved,
                    DemoSummary& summary,
                    std::string& error) {
  summary.genebank_sizes.clear();
  // The map gives the sizes in ascending order, and each group keeps the order in which its
  // genotypes were saved.
  std::map<int, std::vector<SavedGenotype>> by_size;
  for (const SavedGenotype& g : saved) {
    by_size[g.size].push_back(g);
  }
  for (const auto& [size, genotypes] : by_size) {
    if (!rundata::write_whole_file(files::join(gb, genebank_name(size)), genebank_bytes(genotypes),
                                   error)) {
      return false;
    }
    summary.genebank_sizes.push_back(size);
  }
  summary.saved_genotypes = static_cast<int>(saved.size());
  return rundata::write_whole_file(files::join(gb, rundata::kOpcodeMapName), opcode_map_text(),
                                   error);
}

// Written live: the pacing of the events, and the files made visible as
// they grow.
class LivePace {
 public:
  // A rate of 1000 gives slices of 20 events. Below 50 the quotient is 0, and the minimum of 1
  // keeps the modulo in due() defined.
  explicit LivePace(double rate)
      : rate_(rate), slice_(std::max<std::uint64_t>(static_cast<std::uint64_t>(rate / 50), 1)) {}

  bool due(std::uint64_t written) const { return rate_ > 0 && written % slice_ == 0; }
  // Sleeps until the clock has caught up with written events at the rate;
  // true once a second, when the slower files are due.
  bool wait(std::uint64_t written) {
    // The target counts from the start, not from the previous wait, so late wakeups do not add up.
    // At 1000 events a second, event 500 is due at 0.5 s; when that has passed, the sleep returns
    // at once and the run catches up.
    const auto at = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(written / rate_));
    std::this_thread::sleep_until(at);
    if (at - last_second_ >= std::chrono::seconds(1)) {
      last_second_ = at;
      return true;
    }
    return false;
  }

 private:
  double rate_;          // events a second; 0 when not live
  std::uint64_t slice_;  // events between two waits: 50 waits a second
  // Must stay declared before last_second_, which is initialised from it.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_second_ = start_;  // the last genebank rewrite
};

}  // namespace

std::string run_dir(const std::string& dir) {
  return files::join(dir, "ovrana/rd");
}
std::string genebank_dir(const std::string& dir) {
  return files::join(dir, "ovrana/gb");
}

// Plays the first events of the same seed through a model of its own and measures their break
// lines, then scales up with half as much again for headroom. At 10 bytes a line, 1,000,000 events
// give 15,000,000 bytes, or 5,000,000 compressed, plus the 131,072 of kSmallFiles.
std::uint64_t estimated_run_bytes(const DemoOptions& options) {
  constexpr std::uint64_t kSampleEvents = 65536;
  constexpr std::uint64_t kSmallFiles = 128 << 10;
  Model model(ModelParams{}, options.seed);
  const std::uint64_t sample = std::min(options.events, kSampleEvents);
  std::uint64_t bytes = 0;
  rundata::BreakEvent last{};
  for (std::uint64_t i = 0; i < sample; ++i) {
    const Event e = model.next();
    bytes += rundata::break_line(e.time - last.time, e, i == 0 ? nullptr : &last).size();
    last = e;
  }
  const double per_event =
      sample > 0 ? static_cast<double>(bytes) / static_cast<double>(sample) : 0;
  double total = per_event * static_cast<double>(options.events) * 1.5;
  if (options.compress) {
    total /= 3;
  }
  return static_cast<std::uint64_t>(total) + kSmallFiles;
}

std::vector<std::string> existing_run_files(const std::string& dir) {
  std::vector<std::string> out;
  list_files(run_dir(dir), rundata::is_run_directory_file_name, out);
  list_files(genebank_dir(dir), rundata::is_genebank_file_name, out);
  std::sort(out.begin(), out.end());
  return out;
}

// Returns false with a message in error on failure, and false with an empty error when a run that
// is not live is interrupted.
bool write_demo_run(const std::string& dir,
                    const DemoOptions& options,
                    DemoSummary& summary,
                    std::string& error) {
  summary = DemoSummary{};
  std::string rd = run_dir(dir), gb = genebank_dir(dir);
  // Directories that already exist are not an error here.
  for (const std::string& d : {rd, gb}) {
    std::error_code ec;
    fs::create_directories(d, ec);
    if (ec) {
      error = "cannot create directory " + d + ": " + ec.message();
      return false;
    }
  }
  Model model(ModelParams{}, options.seed);
  const bool live = options.live_rate > 0;
  rundata::BreakWriter breaks(rd, options.break_file_bytes, options.compress, live);
  rundata::DiversityWriter diversity(rd, options.text_diversity, options.diversity_records_per_file,
                                     live);
  LivePace pace(options.live_rate);
  std::uint64_t events = 0;
  std::uint64_t next_record = options.diversity_step;
  // The minimum of 1 keeps the modulo below defined for runs under 100 events.
  std::uint64_t progress_every = std::max<std::uint64_t>(options.events / 100, 1);
  for (std::uint64_t i = 0; i < options.events; ++i) {
    Event e = model.next();
    if (!breaks.write(e)) {
      error = breaks.error();
      return false;
    }
    if (e.time >= next_record) {
      if (!diversity.write(model.diversity())) {
        error = diversity.error();
        return false;
      }
      // Moves to the first multiple of the step after this event. With a step of 1000, an event at
      // 3400 sets 4000, so steps jumped over get no record of their own.
      next_record = (e.time / options.diversity_step + 1) * options.diversity_step;
    }
    if (options.progress && i % progress_every == 0) {
      report_progress(i, options.events);
    }
    events = i + 1;
    const bool paced = pace.due(events);
    if (paced) {
      // Flushed before the sleep, so that the slice's events are handed on before the pause and
      // not after it.
      if (!breaks.flush()) {
        error = breaks.error();
        return false;
      }
      const bool second = pace.wait(events);
      if (second && !(diversity.flush() && write_genebank(gb, model.saved(), summary, error))) {
        // write_genebank reports through error itself, whereas a failed diversity flush leaves its
        // message in the writer.
        error = error.empty() ? diversity.error() : error;
        return false;
      }
    }
    // A live run looks only after a wait, about 50 times a second at most rates, because 4096
    // events could take very long at a slow one.
    const bool look = live ? paced : i % kInterruptEvery == 0;
    if (options.interrupted && look && options.interrupted()) {
      if (!live) {
        error.clear();
        return false;
      }
      // Stopping is a normal end for a live run: leaving the loop still finishes the files and
      // fills the summary.
      summary.interrupted = true;
      break;
    }
  }
  if (options.progress) {
    report_progress(options.events, options.events);
    std::fputc('\n', stderr);
  }
  if (!breaks.finish()) {
    error = breaks.error();
    return false;
  }
  if (!diversity.finish()) {
    error = diversity.error();
    return false;
  }
  // The events actually written, fewer than requested after a live interruption.
  summary.events = events;
  summary.end_time = model.now();
  summary.break_files = breaks.files();
  summary.diversity_files = diversity.files();
  // The only genebank write of a run that is not live. A live run needs it too, for genotypes
  // saved since the last rewrite.
  return write_genebank(gb, model.saved(), summary, error);
}

}  // namespace demo
