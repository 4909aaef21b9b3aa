// A redraw that fails (a full disk, a figure too small) stops the follow
// at once rather than replaying on to an end nobody sees; the command then
// reports that failure as it would the last figure's.
#include "cli/figure_follow.h"

#include "cli/follow_args.h"

namespace cli {

bool figure_follow_args(const std::string& command,
                        const char* usage,
                        const ParsedArgs& args,
                        std::optional<FigureFollow>& follow) {
  follow.reset();
  std::string error;
  bool bad = false;
  std::optional<rundata::FollowOptions> options = follow_args(args, error, bad);
  std::optional<double> redraw = parse_double(args.value("--redraw"));
  if (!bad && (!redraw || *redraw <= 0)) {
    error = "--redraw takes a number of seconds above 0";
  } else if (!bad && args.has("--redraw") && !options) {
    error = "--redraw needs --follow";
  }
  if (!error.empty()) {
    usage_error(command, error, usage);
    return false;
  }
  if (options) {
    follow = FigureFollow{std::move(*options), *redraw};
  }
  return true;
}

summary::Result follow_figure(const FigureFollow& asked,
                              signals::HeldSignals& held,
                              summary::Progress& progress,
                              const EndsReplay& replay,
                              const EndsRedraw& redraw,
                              plots::WindowEnds& ends,
                              std::string& failure) {
  plots::PartialEnds partial{asked.follow, asked.redraw_seconds,
                             [&](const plots::WindowEnds& so_far) {
                               if (failure.empty()) {
                                 failure = redraw(so_far);
                               }
                             }};
  partial.follow.stop = [&] { return held.take() || !failure.empty(); };
  return replay(progress, ends, &partial);
}

}  // namespace cli
