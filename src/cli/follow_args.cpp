// The idle time is the only way a follow ends by itself; without it a
// follower runs until it is stopped, as tail -f does.
#include "cli/follow_args.h"

namespace cli {

// Adds the follow options to a command's own list and reads them back from the parsed line. The
// option lists are taken by value, extended and returned, so a caller can wrap its own list in the
// call. follow_args gives three answers through two channels: options to follow with, nothing with
// bad false for a plain run, and nothing with bad true and a message in error.
std::vector<OptionDescription> with_follow_options(std::vector<OptionDescription> options) {
  options.push_back({"--follow", "",
                     "follow the run as it is written, waiting for its files to grow and for "
                     "the run to begin; Ctrl-C (Esc in a display) ends it"});
  options.push_back({"--idle", "SECONDS",
                     "with --follow, end once the run has not grown for this long; 0: never", "0"});
  return options;
}

std::vector<OptionDescription> with_figure_follow_options(std::vector<OptionDescription> options) {
  options = with_follow_options(std::move(options));
  options.push_back(
      {"--redraw", "SECONDS",
       "with --follow, the seconds between two writings of the figure as the run grows",
       kRedrawSeconds});
  return options;
}

std::optional<rundata::FollowOptions> follow_args(const ParsedArgs& args,
                                                  std::string& error,
                                                  bool& bad) {
  // Cleared first, because a caller tells "no follow asked" from "refused" by this flag alone.
  bad = false;
  if (!args.has("--follow")) {
    if (args.has("--idle")) {
      error = "--idle needs --follow";
      bad = true;
    }
    return std::nullopt;
  }
  rundata::FollowOptions follow;
  // Without --idle this reads the described default, 0, which passes the range test and means the
  // follow never ends by itself.
  std::optional<double> idle = parse_double(args.value("--idle"));
  if (!idle || *idle < 0) {
    error = "--idle needs a number of seconds of 0 or more";
    bad = true;
    return std::nullopt;
  }
  follow.idle_seconds = *idle;
  return follow;
}

}  // namespace cli
