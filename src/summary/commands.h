// The Run Info and Fragment menu commands: their form values, kept for the
// rest of the program, and the progress window both analyses report to.
#pragma once

#include <cstdint>
#include <string>

#include "summary/progress.h"

namespace summary {

// The Run Info and Fragment menu commands: their form loops; 1 back to the
// menu.
int govrarunc();
int fragment();

// The small "time" window of a replay: the time of every 100th event on row
// 0 and, when it has two rows, the free memory on row 1. It goes away when
// the series ends (done) or when it is destroyed. The console shows the
// window only when it is polled, so the time is written into it only then
// (and before a message), not for every 100th event.
class WindowProgress : public Progress {
 public:
  WindowProgress(int row, int col, int rows, int cols, const char* time_format);
  WindowProgress(const WindowProgress&) = delete;
  WindowProgress& operator=(const WindowProgress&) = delete;
  ~WindowProgress() override;
  void show_time(std::uint32_t ctime, std::uint32_t time) override;
  void show_memory() override;
  void done() override;
  // Writes the last time reported into the window, for a screen shown
  // before the next poll: the message of a replay that failed.
  void settle();

 private:
  void poll();

  int w_ = -1;               // the window, -1 once deleted
  bool time_due_ = false;    // a time was reported since the window last showed one
  std::uint32_t ctime_ = 0;  // the last time reported
  std::uint32_t time_ = 0;
  std::uint32_t times_ = 0;        // times reported
  int rows_ = 1;                   // 2 when there is a memory row
  const char* time_format_;        // "%6lu,%06lu" or "%5lu,%06lu"
  std::int64_t last_poll_ms_ = 0;  // when the console last had a chance to show it
};

}  // namespace summary
