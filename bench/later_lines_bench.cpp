// The later-line decoder alone, in each way this CPU has, against a memchr
// pass that only finds the same lines, both on one text of 512 KiB (a break
// file's size) made of the lines the demo run writes. Nothing is read from
// disk, so the figures are the decoder's own, without the reads and trees
// around it in run-info. After the timings it prints each way's time a line
// and its ratio to the memchr pass, having checked that every way decoded
// the same events.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "rundata/break_writer.h"
#include "rundata/later_lines.h"

namespace {

using rundata::Simd;

std::uint32_t lcg(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

// Lines of a demo-like series under labels: births and deaths a few
// thousand instructions apart, among a few sizes and genotypes, each line
// giving only what changed. Followed by the decoder's padding.
struct Text {
  std::vector<char> bytes;
  std::size_t size = 0;
  std::size_t lines = 0;
};

const Text& demo_text() {
  static const Text text = [] {
    constexpr std::size_t kBytes = 512 << 10;
    const std::uint16_t sizes[] = {45, 80, 80, 80, 81};
    std::uint32_t s = 2024;
    std::string out;
    rundata::BreakEvent prev{0, 'b', 80, 1};
    out += rundata::break_line(0, prev, nullptr);
    Text t;
    t.lines = 1;
    while (out.size() < kBytes) {
      rundata::BreakEvent e = prev;
      e.bd = lcg(s) % 2 == 0 ? 'b' : 'd';
      if (lcg(s) % 3 == 0) {
        e.size = sizes[lcg(s) % 5];
      }
      if (lcg(s) % 2 == 0) {
        e.label = static_cast<std::uint16_t>(1 + lcg(s) % 20);
      }
      const std::uint64_t delta = 1 + lcg(s) % (lcg(s) % 4 == 0 ? 40000 : 300);
      e.time = prev.time + delta;
      out += rundata::break_line(delta, e, &prev);
      prev = e;
      ++t.lines;
    }
    t.size = out.size();
    t.bytes.assign(out.begin(), out.end());
    t.bytes.resize(t.size + rundata::kLaterLinesPadding, '\0');
    return t;
  }();
  return text;
}

const char* name(Simd simd) {
  return simd == Simd::kScalar ? "scalar"
         : simd == Simd::kSse2 ? "sse2"
         : simd == Simd::kAvx2 ? "avx2"
                               : "avx512";
}

void BM_Decode(benchmark::State& state, Simd simd) {
  if (!rundata::simd_available(simd)) {
    state.SkipWithError("not on this CPU");
    return;
  }
  const Text& t = demo_text();
  rundata::LaterLines out;
  for (auto _ : state) {
    rundata::decode_later_lines(t.bytes.data(), t.size, 1, out, simd);
    benchmark::DoNotOptimize(out.events.size());
  }
}
BENCHMARK_CAPTURE(BM_Decode, scalar, Simd::kScalar)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, sse2, Simd::kSse2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, avx2, Simd::kAvx2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, avx512, Simd::kAvx512)->Unit(benchmark::kMicrosecond);

void BM_MemchrLines(benchmark::State& state) {
  const Text& t = demo_text();
  for (auto _ : state) {
    std::size_t lines = 0;
    const char* p = t.bytes.data();
    const char* const end = p + t.size;
    while (const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(nl) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_MemchrLines)->Unit(benchmark::kMicrosecond);

// Every way this CPU has decodes the whole text to the scalar way's events.
bool same_events() {
  const Text& t = demo_text();
  rundata::LaterLines want;
  if (!rundata::decode_later_lines(t.bytes.data(), t.size, 1, want, Simd::kScalar) ||
      want.events.size() != t.lines) {
    return false;
  }
  for (Simd simd : {Simd::kSse2, Simd::kAvx2, Simd::kAvx512}) {
    rundata::LaterLines got;
    if (!rundata::simd_available(simd)) {
      continue;
    }
    if (!rundata::decode_later_lines(t.bytes.data(), t.size, 1, got, simd) ||
        got.events.size() != want.events.size()) {
      return false;
    }
    for (std::size_t i = 0; i < want.events.size(); ++i) {
      const rundata::last_out& a = got.events[i];
      const rundata::last_out& b = want.events[i];
      if (a.time != b.time || a.ctime != b.ctime || a.bd != b.bd || a.size != b.size ||
          std::strcmp(a.label, b.label) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!same_events()) {
    std::fprintf(stderr, "later_lines_bench: the ways disagree\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double lines = static_cast<double>(demo_text().lines);
  const double memchr_s = reporter.seconds["BM_MemchrLines"];
  for (Simd simd : {Simd::kScalar, Simd::kSse2, Simd::kAvx2, Simd::kAvx512}) {
    const double s = reporter.seconds[std::string("BM_Decode/") + name(simd)];
    if (rundata::simd_available(simd) && s > 0 && memchr_s > 0) {
      std::printf("%-6s %.2f ns a line, %.2fx the memchr pass\n", name(simd), s * 1e9 / lines,
                  s / memchr_s);
    }
  }
  benchmark::Shutdown();
  return 0;
}
