// The diversity plot: the bare curve through the records of a data series,
// scaled into the unit square with the range file's bounds. A range of
// length 0 is taken as 1, so the curve stays drawable.
#include <cstdio>

#include "displays/diversity.h"
#include "displays/messages.h"
#include "displays/population.h"
#include "graphics/graphics.h"
#include "graphics/world.h"
#include "platform/device/device.h"
#include "platform/files/paths.h"
#include "shell/fields.h"

namespace displays {

namespace {

float length_or_one(float length) {
  return length != 0 ? length : 1.0f;
}

}  // namespace

void diversity_set_shrink(float shrink) {
  graphics::PlotState& pl = graphics::plot;
  pl.xln = 1.5f * shrink;
  pl.yln = shrink;
  pl.xo = (1 - pl.xln) / 2;
  pl.yo = 1 - pl.yln;
}

std::string diversity_message(const char* format, const std::string& a, const std::string& b) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, a.c_str(), b.c_str());
  return buf;
}

bool diversity_file_opens(const std::string& directory,
                          const std::string& name,
                          std::string& shown) {
  // The message shows the DOS-style join; the files themselves are opened
  // through the one file rule, which reads either separator and refuses a
  // directory (which fopen would open on Linux).
  shown = directory + "\\" + name;
  return shell::file_opens(directory, name);
}

kit::Refusal diversity_check(const DiversityValues& v, int field) {
  constexpr int kRow = 11;
  constexpr int kCol = 10;
  auto file_refusal = [&v](const std::string& name) -> kit::Refusal {
    std::string shown;
    if (diversity_file_opens(v.directory, name, shown)) {
      return {};
    }
    kit::Refusal refused(diversity_message(msg::kFileOrPathNotFound, shown), kRow, kCol);
    refused.batch_message =
        diversity_message(msg::kFileOrPathNotFound, files::join(v.directory, name));
    return refused;
  };
  auto variable_refusal = [](const std::string& name) -> kit::Refusal {
    if (setxy(name.c_str()) != 0) {
      return {};
    }
    std::string names;
    for (int n = 1; n <= kDivVariables; ++n) {
      names += (n > 1 ? ", " : "") + std::string(div_variable(n).name);
    }
    return {diversity_message(msg::kUnknownVariable, name, names), kRow, kCol};
  };
  switch (field) {
    case 0:
      if (kit::Refusal missing = shell::directory_refusal(v.directory)) {
        missing.message = diversity_message(msg::kDivDirectoryNotFound, v.directory);
        missing.row = kRow;
        missing.col = kCol;
        return missing;
      }
      return {};
    case 1:
      return variable_refusal(v.x_var);
    case 2:
      return variable_refusal(v.y_var);
    case 3:
      return file_refusal(v.datafile);
    case 4:
      return file_refusal(v.rangefile);
    default:
      return {};
  }
}

bool setranges(const DiversityValues& v) {
  graphics::PlotState& pl = graphics::plot;
  if (!rundata::divrange_read(files::join(v.directory, v.rangefile), v.x_var, v.y_var, pl.xnpl,
                              pl.xxpl, pl.ynpl, pl.yxpl)) {
    return false;
  }
  pl.xlpl = pl.xxpl - pl.xnpl;
  pl.ylpl = pl.yxpl - pl.ynpl;
  return true;
}

DiversityResult diversity_replay(const DiversityValues& d, const DisplayDriver& driver) {
  graphics::PlotState& pl = graphics::plot;
  diversity_set_shrink(d.shrink);
  int x = setxy(d.x_var.c_str());
  int y = setxy(d.y_var.c_str());
  // A range file that went missing after its field was checked keeps the ranges.
  setranges(d);
  rundata::DivSeries series(diversity);
  if (!series.open(d.directory, d.datafile)) {
    return {diversity_message(msg::kDataFileNotFound, d.datafile), 2, 35, std::nullopt};
  }
  const int genotypes = series.genotypes() ? 1 : 0;
  if (!series.genotypes()) {
    if (x >= kFirstGenotypeVariable) {
      return {diversity_message(msg::kNoGenotypes, d.x_var, d.datafile), 2, 15, genotypes};
    }
    if (y >= kFirstGenotypeVariable) {
      return {diversity_message(msg::kNoGenotypes, d.y_var, d.datafile), 2, 15, genotypes};
    }
  }
  device::setgraphmode(graphics::screen.graphics_mode);
  int top = device::getmaxcolor();
  device::setcolor(top > 1 ? top - 1 : top);
  graphics::point p;
  bool first = true;
  FrameSchedule frames = display_frames(driver, 0, 0);
  bool stopped = false;
  while (series.next()) {
    p.x = static_cast<float>((putout(x) - pl.xnpl) / length_or_one(pl.xlpl));
    p.y = static_cast<float>((putout(y) - pl.ynpl) / length_or_one(pl.ylpl));
    if (driver.data != nullptr) {
      driver.data->diversity_point(diversity.div_time, putout(x), putout(y));
    }
    if (first) {
      graphics::sline(&p);
      first = false;
    } else {
      graphics::cline(&p);
    }
    display_count_event(driver, frames, 0);
    if (display_poll(driver)) {
      stopped = true;
      break;
    }
  }
  series.close();
  display_finish(driver);
  if (!stopped && !series.unreadable().empty()) {
    return {diversity_message(msg::kDataFileUnreadable, series.unreadable()), 2, 35, genotypes};
  }
  if (!stopped && series.cut()) {
    // The curve shown is all the files hold, but not the whole series.
    return {diversity_message(msg::kDataFileCut, d.datafile), 2, 35, genotypes};
  }
  return {{}, 2, 45, genotypes};
}

}  // namespace displays
