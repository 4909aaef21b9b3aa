// A figure rewritten as the run it draws is followed (plot abundance and
// plot muller --follow): the --follow, --idle and --redraw options read
// once, and one replay of the run's points that hands them to the kind's
// redraw now and then, until Ctrl-C or the idle time. Start at
// figure_follow_args.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/args.h"
#include "platform/signals/held_signals.h"
#include "plots/window_ends.h"
#include "rundata/follow.h"
#include "summary/analysis.h"
#include "summary/progress.h"

namespace cli {

struct FigureFollow {
  rundata::FollowOptions follow;
  double redraw_seconds = 5;  // at most this often the figure is written again
};

// The follow asked for, nothing without --follow; false after the usage
// error for an option that needs --follow without it or a value out of
// range.
bool figure_follow_args(const std::string& command,
                        const char* usage,
                        const ParsedArgs& args,
                        std::optional<FigureFollow>& follow);

// One replay of the run's points, followed when partial is given.
using EndsReplay = std::function<summary::Result(summary::Progress& progress,
                                                 plots::WindowEnds& ends,
                                                 const plots::PartialEnds* partial)>;
// Writes the figure of the points so far: empty, or why it could not.
using EndsRedraw = std::function<std::string(const plots::WindowEnds& so_far)>;

// Replays the followed run into ends, redraw taking the points so far at
// most every redraw_seconds; Ctrl-C (or SIGTERM) ends the follow as the
// idle time does, taken from held, which the caller keeps until the last
// figure is written. The first redraw that fails ends it too, its message
// left in failure.
summary::Result follow_figure(const FigureFollow& asked,
                              signals::HeldSignals& held,
                              summary::Progress& progress,
                              const EndsReplay& replay,
                              const EndsRedraw& redraw,
                              plots::WindowEnds& ends,
                              std::string& failure);

}  // namespace cli
