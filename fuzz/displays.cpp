// The Bars and Trace replays as the batch commands run them: the input is
// cut into run_info, break.1 and break.2; Bars replays it following the
// summary's window blocks, then with the whole-run block only, and Trace
// draws the two classes that the summary proposes. Each replay is made
// again drawing nothing, which must hand out the very numbers the drawn one
// did, and say the same.
#include <span>
#include <string>
#include <vector>

#include "displays/bars.h"
#include "displays/batch.h"
#include "displays/population.h"
#include "displays/trace.h"
#include "displays/trace_setup.h"
#include "fuzz_input.h"
#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/device/device.h"

namespace {

// The numbers a replay hands out, as text.
struct Numbers : displays::DisplayData {
  std::vector<std::string> lines;
  void bars(std::uint64_t time, std::span<const displays::BarValue> bars) override {
    std::string line = std::to_string(time);
    for (const displays::BarValue& b : bars) {
      line += " " + std::to_string(b.size) + b.label + "=" + std::to_string(b.count) + "/" +
              std::to_string(b.max_mark);
    }
    lines.push_back(line);
  }
  void trace_point(std::uint64_t time, std::int32_t x, std::int32_t y) override {
    lines.push_back(std::to_string(time) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

void reset_displays() {
  displays::population_reset();
  shell::shared_reset();
  displays::bars_reset();
  graphics::plot_reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_work_dir();
  auto files = fuzz::split_files(data, size, 3);
  const char* names[] = {"run_info", "break.1", "break.2"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!fuzz::write_file(names[i], files[i])) {
      return 0;
    }
  }
  const std::string& dir = fuzz::work_dir();
  static const bool screen = displays::batch_open_screen(480);
  if (!screen) {
    return 0;
  }
  constexpr long kFrameEvents = 97;
  for (int udisplay : {1, 0}) {
    reset_displays();
    displays::BarsValues bars;
    bars.directory = dir;
    bars.xaxis = udisplay ? "pop" : "inst";
    bars.genotypes = 0;
    bars.udisplay = udisplay;
    Numbers drawn, alone;
    displays::DisplayDriver batch;
    batch.batch = true;
    batch.frame_events = kFrameEvents;
    batch.frame = [] {};
    batch.data = &drawn;
    const std::string said = displays::bars_replay(bars, batch).error;
    reset_displays();
    if (displays::bars_numbers(bars, alone, kFrameEvents).error != said ||
        alone.lines != drawn.lines) {
      __builtin_trap();
    }
  }
  reset_displays();
  displays::TraceValues trace;
  trace.directory = dir;
  trace.gen_x = "80";
  trace.gen_y = "45";
  trace.genotypes = 0;
  Numbers drawn, alone;
  displays::DisplayDriver batch;
  batch.batch = true;
  batch.data = &drawn;
  const std::string said = displays::trace_replay(trace, batch).error;
  reset_displays();
  if (displays::trace_numbers(trace, alone).error != said || alone.lines != drawn.lines) {
    __builtin_trap();
  }
  return 0;
}
