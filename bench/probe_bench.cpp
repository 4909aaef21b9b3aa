// Probe on two 5,000-instruction relatives: the program's engine against
// the straightforward one (probe_baseline.cpp), measured in the same run.
// After the timings it prints how many times faster the engine is, having
// checked that both produced the same records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "genome/align.h"
#include "genome/probe.h"
#include "probe_baseline.h"
#include "ratio_reporter.h"

namespace {

using genome::Instruction;

// Times two alignment engines on the same generated pair of sequences and prints their ratio.
// relatives builds the pair from a fixed seed through lcg, so each run gets identical input, and
// pair5000 keeps it for all callers. main first has same_records run both engines and compare
// their results, which also builds the pair before any timing starts. RatioReporter then collects
// the times from which the ratio is computed.
std::uint32_t lcg(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

// A genome and a relative of the same length: a point mutation in every
// 20 instructions, and an insertion and a deletion in every 500.
struct Pair {
  std::vector<Instruction> gene;
  std::vector<Instruction> probe;
};

Pair relatives(int n) {
  std::uint32_t s = 12345;
  Pair pr;
  for (int i = 0; i < n; ++i) {
    pr.gene.push_back(static_cast<Instruction>(lcg(s) & 0x1f));
  }
  for (int i = 0; i < n && static_cast<int>(pr.probe.size()) < n; ++i) {
    // Of 1000 rolls, 0 and 1 drop the instruction, 2 and 3 insert a random one, and everything
    // below 50 that is not dropped gets a random value in place of the copy. An insertion
    // therefore also replaces the instruction after it.
    std::uint32_t roll = lcg(s) % 1000;
    if (roll < 2) {
      continue;
    }
    if (roll < 4) {
      pr.probe.push_back(static_cast<Instruction>(lcg(s) & 0x1f));
    }
    pr.probe.push_back(roll < 50 ? static_cast<Instruction>(lcg(s) & 0x1f) : pr.gene[i]);
  }
  // Evens out the length: a shortfall from deletions is filled with 0, and an insertion at the
  // very end may have left one too many.
  pr.probe.resize(static_cast<std::size_t>(n), 0);
  return pr;
}

const Pair& pair5000() {
  static const Pair p = relatives(5000);
  return p;
}

int matches() {
  return genome::probe_default_matches(5000);
}

// Works on the shared genome::align, so the reset must come first to remove the previous
// iteration's state, and the display step last because it needs the run's records and num_match.
void engine() {
  genome::align.reset();
  genome::align.pgene = pair5000().gene;
  genome::align.pprobe = pair5000().probe;
  genome::align_run();
  genome::align.num_match = matches();
  genome::align_prepare_display();
}

probe_baseline::Result baseline() {
  probe_baseline::Result r = probe_baseline::run(pair5000().gene, pair5000().probe);
  // Merges lower asize, so the number of matches is capped at the records still in use.
  probe_baseline::prepare_display(r, pair5000().gene, pair5000().probe,
                                  std::min(matches(), r.asize));
  return r;
}

void BM_ProbeEngine(benchmark::State& state) {
  for (auto _ : state) {
    engine();
    benchmark::DoNotOptimize(genome::align.p.data());
  }
}
BENCHMARK(BM_ProbeEngine)->Unit(benchmark::kMillisecond);

void BM_ProbeBaseline(benchmark::State& state) {
  for (auto _ : state) {
    probe_baseline::Result r = baseline();
    benchmark::DoNotOptimize(r.p.data());
  }
}
BENCHMARK(BM_ProbeBaseline)->Unit(benchmark::kMillisecond);

bool same_records() {
  engine();
  probe_baseline::Result want = baseline();
  if (genome::align.asize != want.asize) {
    return false;
  }
  // Goes through all records, including those past asize that merges have emptied.
  for (std::size_t i = 0; i < want.p.size(); ++i) {
    const auto& a = genome::align.p[i];
    const auto& b = want.p[i];
    if (a.fit != b.fit || a.position != b.position || a.diff != b.diff || a.idpos != b.idpos ||
        a.start != b.start || a.stop != b.stop) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!same_records()) {
    std::fprintf(stderr, "probe_bench: the engines disagree\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double engine_s = reporter.seconds["BM_ProbeEngine"];
  double base_s = reporter.seconds["BM_ProbeBaseline"];
  // A benchmark left out by a filter reads as 0 here, so no ratio is printed. Times of 10 ms and
  // 200 ms would give 20.0x.
  if (engine_s > 0 && base_s > 0) {
    std::printf(
        "probe on 5000 vs 5000 instructions: engine %.1f ms, straightforward %.1f ms, "
        "%.1fx faster\n",
        engine_s * 1e3, base_s * 1e3, base_s / engine_s);
  }
  benchmark::Shutdown();
  return 0;
}
