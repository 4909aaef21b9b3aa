// The abundance figure of a followed run: one replay, the windows kept
// whole (plots/window_ends.h) since the classes shown are known only at the
// end, so its memory grows with the windows times the classes alive, as
// the figure's did before it took two replays. The points are the same.
#include <map>

#include "plots/abundance_plot.h"
#include "plots/window_ends.h"

namespace plots {
namespace {

// The figure's numbers from the points: the top classes by their peaks,
// the others summed.
void fill(AbundanceData& data, const WindowEnds& ends, int top) {
  std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> shown;  // class: its row
  for (const ClassCount& p : ends.peaks) {
    if (static_cast<int>(shown.size()) >= top) {
      break;
    }
    shown.emplace(std::pair{p.size, p.label}, shown.size());
    data.names.push_back(tables::class_name(p.size, p.label));
  }
  data.every = ends.every;
  data.times = ends.times;
  data.counts.assign(data.names.size(), std::vector<double>(ends.times.size(), 0));
  data.other.assign(ends.times.size(), 0);
  for (std::size_t t = 0; t < ends.times.size(); ++t) {
    for (const ClassCount& r : ends.at(t)) {
      auto it = shown.find({r.size, r.label});
      if (it != shown.end()) {
        data.counts[it->second][t] = r.count;
      } else {
        data.other[t] += r.count;
      }
    }
  }
}

}  // namespace

summary::Result abundance_follow_data(const AbundanceValues& values,
                                      const rundata::FollowOptions& follow,
                                      summary::Progress& progress,
                                      AbundanceData& data,
                                      const std::function<void(const AbundanceData&)>& each,
                                      double seconds) {
  data = {};
  const PartialEnds partial{follow, seconds, [&](const WindowEnds& so_far) {
                              AbundanceData now;
                              fill(now, so_far, values.top);
                              each(now);
                            }};
  WindowEnds ends;
  summary::Result res = replay_window_ends(values.counts, progress, ends, &partial);
  if (res.outcome == summary::Outcome::kDone) {
    fill(data, ends, values.top);
  }
  return res;
}

}  // namespace plots
