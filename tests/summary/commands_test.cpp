// The progress window of the Run Info and Fragment commands, as the kit
// composes it: the time row, the "coreleft" row in a figure of six digits,
// and the window gone when the series ends.
#include "summary/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/windows.h"

namespace summary {
namespace {

std::string screen_row(int row) {
  const console::TextScreen& s = kit::screen();
  std::string out;
  for (int c = 0; c < console::TextScreen::kCols; ++c) {
    out += static_cast<char>(s.at(row, c).ch);
  }
  return out;
}

TEST(WindowProgress, ShowsTimeAndFreeMemoryUntilTheSeriesEnds) {
  kit::reset();
  {
    WindowProgress witi(7, 30, 2, 19, "%6lu,%06lu");
    witi.show_time(420, 500);
    witi.show_memory();
    EXPECT_EQ(screen_row(7).substr(29, 21), "\xBA    420,000500     \xBA");
    std::string memory = screen_row(8).substr(30, 19);
    ASSERT_EQ(memory.substr(0, 12), " coreleft = ") << memory;
    EXPECT_EQ(memory.find_first_not_of(" 0123456789", 12), std::string::npos) << memory;
    EXPECT_NE(memory.find_first_of("0123456789", 12), std::string::npos) << memory;
    witi.done();
    EXPECT_EQ(screen_row(7).substr(29, 21), std::string(21, ' '));
  }
  WindowProgress one(7, 33, 1, 15, "%5lu,%06lu");
  one.show_time(3, 7);
  one.show_memory();  // one row: no memory shown
  EXPECT_EQ(screen_row(7).substr(32, 17), "\xBA     3,000007  \xBA");
  // Times reported between polls are written when the console is next
  // polled, or before a message is shown: the last of them.
  for (std::uint32_t t = 8; t < 40; ++t) {
    one.show_time(4, t);
  }
  one.settle();
  EXPECT_EQ(screen_row(7).substr(32, 17), "\xBA     4,000039  \xBA");
  EXPECT_EQ(screen_row(8).substr(32, 17),
            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
}

}  // namespace
}  // namespace summary
