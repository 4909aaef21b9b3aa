// Work done on workers comes back in the order it was given, with no more
// than in_flight jobs given and not taken, and without workers as it is given.
#include "graphics/ordered_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OrderedWork, ResultsComeInTheOrderGiven) {
  for (int threads : {0, 1, 4}) {
    SCOPED_TRACE(threads);
    constexpr int kInFlight = 3;
    graphics::OrderedWork work(threads, kInFlight);
    std::vector<std::string> taken;
    auto take = [&taken](std::string& r) { taken.push_back(r); };
    for (int i = 0; i < 60; ++i) {
      // Jobs of very different lengths, so later ones often finish first.
      work.submit(
          [i] {
            volatile unsigned spin = 0;
            for (int k = 0; k < (i % 5) * 20000; ++k) {
              spin = spin + 1;
            }
            return std::to_string(i);
          },
          take);
      ASSERT_LE(i + 1 - static_cast<int>(taken.size()), kInFlight);
      if (threads == 0) {
        EXPECT_EQ(taken.size(), static_cast<std::size_t>(i));  // the last one not yet taken
      }
    }
    work.finish(take);
    ASSERT_EQ(taken.size(), 60u);
    for (int i = 0; i < 60; ++i) {
      EXPECT_EQ(taken[i], std::to_string(i));
    }
  }
}

}  // namespace
