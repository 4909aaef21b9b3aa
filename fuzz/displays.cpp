// The Bars and Trace replays as the batch commands run them: the input is
// cut into run_info, break.1 and break.2; Bars replays it following the
// summary's window blocks, then with the whole-run block only, and Trace
// draws the two classes that the summary proposes.
#include <string>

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
  displays::DisplayDriver batch;
  batch.batch = true;
  for (int udisplay : {1, 0}) {
    reset_displays();
    displays::BarsValues bars;
    bars.directory = dir;
    bars.xaxis = udisplay ? "pop" : "inst";
    bars.genotypes = 0;
    bars.udisplay = udisplay;
    displays::bars_replay(bars, batch);
  }
  reset_displays();
  displays::TraceValues trace;
  trace.directory = dir;
  trace.gen_x = "80";
  trace.gen_y = "45";
  trace.genotypes = 0;
  displays::trace_replay(trace, batch);
  return 0;
}
