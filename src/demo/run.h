// Writing a whole demo run: the model's events streamed into the break
// files, a diversity record at every million instructions, and at the end
// the range file, the opcode map and the genebank files of the genotypes
// that reached a noticeable population.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace demo {

struct DemoOptions {
  std::uint64_t seed = 2;  // a seed whose run shows several host-parasite cycles
  std::uint64_t events = 250000;
  bool text_diversity = false;
  std::size_t break_file_bytes = 512 * 1024;
  int diversity_records_per_file = 200;
  std::uint64_t diversity_step = 1000000;  // instructions between records
  bool progress = false;                   // report on stderr as the run is written
  bool compress = false;                   // break files gzip-compressed: break.1.gz, ...
  std::function<bool()> interrupted;       // asked now and then: true stops the run
  // Events a second to write the run at, live: every file written in place
  // and flushed as it goes, the genebank rewritten every second; 0 for as
  // fast as it can be made.
  double live_rate = 0;
};

// The most events a demo run may hold: about 8.5 GB of break files.
inline constexpr std::uint64_t kMaxEvents = 1000000000;

// The bytes a run of these options takes on disk, rather more than less:
// the break lines the writer makes for the model's first events (at most
// 65,536 of them), per event, for all the events with a half more (later
// lines are longer: 7.3 bytes an event in the first 65,536 of the default
// seed, 8.5 over ten million; the diversity records come on top), a third
// of that with compress (gzip packs the lines to under 30%), and 128 KiB
// for the genebank and the small files.
std::uint64_t estimated_run_bytes(const DemoOptions& options);

// What was written, for the closing message and the tests.
struct DemoSummary {
  std::uint64_t events = 0;
  std::uint64_t end_time = 0;  // instructions
  int break_files = 0;
  int diversity_files = 0;
  std::vector<int> genebank_sizes;  // ascending
  int saved_genotypes = 0;
  bool interrupted = false;  // a live run stopped early, and finished where it was
};

// dir/ovrana/rd and dir/ovrana/gb, the run and genebank directories.
std::string run_dir(const std::string& dir);
std::string genebank_dir(const std::string& dir);

// The files of a run (break files, diversity files, range file, run
// summaries, genebank files, opcode map) already under dir/ovrana.
std::vector<std::string> existing_run_files(const std::string& dir);

// Writes the run under dir, creating the directories. On failure returns
// false with error set; files already completed stay. A run that
// options.interrupted stopped returns false with error empty; a live one
// is finished where it stopped, a valid run, and returns true.
bool write_demo_run(const std::string& dir,
                    const DemoOptions& options,
                    DemoSummary& summary,
                    std::string& error);

}  // namespace demo
