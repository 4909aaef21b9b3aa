// Help on the main menu's items: the topic named by the item's text, shown
// in its pop-up window until a key; nothing for a topic the file lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "shell/windows.h"
#include "support/fake_console.h"
#include "support/scratch_dir.h"

namespace {

using testing_console::fresh_kit;
using testing_console::rows;
using Rows = std::vector<std::string>;

TEST(AppHelp, ShowsTheTopicUnderItsTextAndNothingForAMissingOne) {
  testing_support::InScratchDir tmp;
  std::ofstream("quorin.hlp") << "[Bars]\nBar chart.\n";
  kit::MENUITEM bars;
  bars.item0 = "Bars";
  kit::MENUITEM trace;
  trace.item0 = "Trace";

  fresh_kit();
  shell::wind_setup();
  const console::TextScreen before = kit::screen();
  // The fake console throws at the first key it has not been given: the
  // screen is the one the help window waits on.
  EXPECT_THROW(app::helpfn(&bars), std::runtime_error);
  EXPECT_EQ(rows(14, 21), (Rows{"                        ┌──────────────────────────────┐",
                                "                        │Bar chart.                    │",
                                "                        │Press Any Key...              │",
                                "                        │                              │",
                                "                        │                              │",
                                "                        │                              │",
                                "                        │                              │",
                                "                        └──────────────────────────────┘"}));
  EXPECT_EQ(kit::screen().at(15, 25).attr, 0x03);
  EXPECT_EQ(kit::screen().at(14, 24).attr, 0x0B);

  auto& fake2 = fresh_kit();
  shell::wind_setup();
  fake2.keys = {'x'};
  app::helpfn(&bars);
  EXPECT_EQ(kit::screen().cells, before.cells) << "gone after one key";
  app::helpfn(&trace);
  EXPECT_EQ(fake2.reads, 1) << "a missing topic shows nothing and waits for nothing";
}

}  // namespace
