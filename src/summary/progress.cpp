// The free-memory figure, read at a bounded rate.
#include <chrono>
#include <cstdio>

#include "platform/files/memory.h"
#include "summary/progress.h"

namespace summary {

// Keeps one progress line on standard error up to date. Reports of time and memory are stored in
// the object first, then pass through one rate-limited print, until done erases the line and
// blocks further output.
unsigned long coreleft_mib() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last{};
  static unsigned long figure = 0;
  Clock::time_point now = Clock::now();
  // A last still at the epoch means no reading yet, so the first call reads at once.
  if (last == Clock::time_point{} || now - last >= std::chrono::milliseconds(50)) {
    figure = files::coreleft() >> 20;
    last = now;
  }
  return figure;
}

}  // namespace summary

namespace summary {
namespace {

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void LineProgress::show_time(std::uint32_t ctime, std::uint32_t time) {
  ctime_ = ctime;
  time_ = time;
  print(false);
}

void LineProgress::show_memory() {
  if (memory_) {
    coreleft_ = coreleft_mib();
    print(false);
  }
}

void LineProgress::print(bool force) {
  if (ended_) {
    return;
  }
  std::int64_t now = now_ms();
  // After a print at 1000 ms, calls up to 1099 return here; the stored values wait for the next
  // print.
  if (!force && shown_ && now - last_print_ < 100) {
    return;
  }
  last_print_ = now;
  shown_ = true;
  if (memory_) {
    std::fprintf(stderr, "\rtime %6lu,%06lu  coreleft = %6lu MiB",
                 static_cast<unsigned long>(ctime_), static_cast<unsigned long>(time_), coreleft_);
  } else {
    std::fprintf(stderr, "\rtime %5lu,%06lu", static_cast<unsigned long>(ctime_),
                 static_cast<unsigned long>(time_));
  }
  std::fflush(stderr);
}

void LineProgress::done() {
  if (shown_) {
    // Return to column 0, then clear to the line's end.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  }
  ended_ = true;
}

}  // namespace summary
