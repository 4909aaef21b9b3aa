// The Run Info and Fragment forms over the shell's command-form pattern,
// their field checks, and the windows the analyses report through. The
// analyses themselves (run_info.cpp, fragment_cut.cpp) know no windows.
#include "summary/commands.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/console/console.h"
#include "platform/kit/windows.h"
#include "rundata/series_notice.h"
#include "shell/command_form.h"
#include "shell/fields.h"
#include "shell/windows.h"
#include "summary/analysis.h"
#include "summary/messages.h"
#include "summary/values.h"

namespace summary {

namespace {

// The forms' own values (the others are shell::shared); they live for the
// program run.
struct SummaryForms {
  int run_info_first = 1;                    // Run Info has not been chosen yet
  std::string infile = "break.1";            // Run Info: first file of the series
  int fragment_first = 1;                    // Fragment has not been chosen yet
  std::string frag_infile = "break.1";       // Fragment: first file of the series
  std::string frag_oufile = "fragment.run";  // Fragment: the file written
  int start = 0;                             // Fragment: first million of the stretch
  int stop = 1;                              // Fragment: last million of the stretch
};
SummaryForms summary_forms;

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the forms do with an analysis that did not succeed: its message in
// the error window, and after a fatal tree error the end of the program.
void report(const Result& res) {
  if (res.outcome == Outcome::kDone) {
    return;
  }
  shell::wierror(2, 45, res.message);
  if (res.outcome == Outcome::kFatal) {
    console::die(kFatalStatus);
  }
}

// After a replay that did its work: the notices of a series that left files
// unread, one window each, as the batch commands write them on stderr.
void report_notices(const Result& res) {
  std::string_view notices = rundata::series_notices.last;
  while (res.outcome == Outcome::kDone && !notices.empty()) {
    const std::size_t end = std::min(notices.find('\n'), notices.size());
    shell::winotice(2, 4, notices.substr(0, end));
    notices.remove_prefix(std::min(end + 1, notices.size()));
  }
  rundata::series_notices.last.clear();
}

// 250000 as "250,000".
std::string grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// What a form's analysis wrote, on the status line: the files by name, as
// the form has them, and what they hold; after a failure nothing, so no
// word of an earlier command stays beside its message.
void report_written(const Result& res, const std::string& what) {
  kit::gfstatus(res.outcome == Outcome::kDone ? "wrote " + what : std::string());
}

RunInfoValues run_info_values() {
  return {shell::shared.directory, summary_forms.infile, shell::shared.update};
}

FragmentValues fragment_values() {
  const SummaryForms& f = summary_forms;
  return {shell::shared.directory, f.frag_infile, f.frag_oufile, f.start, f.stop};
}

int temp_info_chk_g(kit::TRANSACTION* tp) {
  return shell::refusal_chk(run_info_check(run_info_values(), tp->cur_fld));
}

void run_govrarun() {
  const RunInfoValues v = run_info_values();
  WindowProgress witi(7, 30, 2, 19, "%6lu,%06lu");
  Result res = govrarun(v.directory, v.infile, v.update, witi);
  witi.settle();
  if (res.outcome == Outcome::kDone) {
    shell::shared.genotypes = res.genotypes;
  }
  report_written(res, res.genotypes != 0
                          ? std::string("run_info and run_info.g: ") + grouped(res.events) +
                                " events, " + grouped(res.classes[1]) + " genotypes"
                          : std::string("run_info: ") + grouped(res.events) + " events, " +
                                grouped(res.classes[0]) + " sizes");
  report(res);
  report_notices(res);
}

int temp_info_chk_f(kit::TRANSACTION* tp) {
  return shell::refusal_chk(fragment_check(fragment_values(), tp->cur_fld));
}

void run_fragmen() {
  const FragmentValues v = fragment_values();
  WindowProgress progress(7, 33, 1, 15, "%5lu,%06lu");
  const Result res = fragmen(v.infile, v.oufile, v.directory, v.start, v.stop, progress);
  progress.settle();
  report_written(res, v.oufile + ": " + grouped(res.kept) + " events");
  report(res);
  report_notices(res);
}

}  // namespace

WindowProgress::WindowProgress(int row, int col, int rows, int cols, const char* time_format)
    : rows_(rows), time_format_(time_format) {
  w_ = shell::wigen(row, col, rows, cols, kit::kFrameDouble, "time");
}

WindowProgress::~WindowProgress() {
  done();
}

void WindowProgress::show_time(std::uint32_t ctime, std::uint32_t time) {
  if (w_ >= 0) {
    ctime_ = ctime;
    time_ = time;
    time_due_ = true;
    // Every eighth time, the first included, looks at the clock: reading
    // it for every 100th event was a share of the replay too.
    if ((times_++ & 7) == 0) {
      poll();
    }
  }
}

void WindowProgress::show_memory() {
  if (w_ >= 0 && rows_ > 1) {
    kit::vatputf(w_, 1, 1, "coreleft = %6lu", coreleft_mib());
    poll();
  }
}

void WindowProgress::done() {
  if (w_ >= 0) {
    kit::vdelete(w_, 0);
    w_ = -1;
  }
}

// The console shows a screen only when keys are read or polled; polling a
// few times a second, with the last time written in just before, lets a
// long replay be watched without slowing it.
void WindowProgress::poll() {
  std::int64_t now = now_ms();
  if (now - last_poll_ms_ >= 50) {
    last_poll_ms_ = now;
    settle();
    kit::gfkbhit();
  }
}

void WindowProgress::settle() {
  if (w_ >= 0 && time_due_) {
    time_due_ = false;
    kit::vatputf(w_, 0, 1, time_format_, static_cast<unsigned long>(ctime_),
                 static_cast<unsigned long>(time_));
  }
}

int govrarunc() {
  static shell::CommandForm form = [] {
    shell::CommandForm f;
    f.title = "ovrarun";
    f.row = 2;
    f.col = 4;
    f.rows = 3;
    f.cols = 55;
    f.fields = {shell::text_field("directory  =", 40, &shell::shared.directory),
                shell::text_field("input file =", 12, &summary_forms.infile),
                shell::int_field("update frequency   =", 5, &shell::shared.update)};
    f.first = &summary_forms.run_info_first;
    f.defaults = [] {
      shell::shared.genotypes = 0;
      shell::shared.update = 100;
      summary_forms.infile = "break.1";
      shell::shared.directory = shell::kDefaultDirectory;
      shell::wind_setup();
    };
    f.check = temp_info_chk_g;
    f.analysis = run_govrarun;
    return f;
  }();
  return shell::command_form(form);
}

int fragment() {
  static shell::CommandForm form = [] {
    shell::CommandForm f;
    f.title = "fragment";
    f.row = 2;
    f.col = 4;
    f.rows = 5;
    f.cols = 56;
    f.fields = {shell::text_field("directory   =", 40, &shell::shared.directory),
                shell::text_field("input file  =", 12, &summary_forms.frag_infile),
                shell::text_field("output file =", 12, &summary_forms.frag_oufile),
                shell::int_field("start time  =", 5, &summary_forms.start),
                shell::int_field("stop time   =", 5, &summary_forms.stop)};
    f.first = &summary_forms.fragment_first;
    f.defaults = [] {
      shell::shared.directory = shell::kDefaultDirectory;
      summary_forms.frag_infile = "break.1";
      summary_forms.frag_oufile = "fragment.run";
      summary_forms.start = 0;
      summary_forms.stop = 1;
      shell::wind_setup();
    };
    f.check = temp_info_chk_f;
    f.analysis = run_fragmen;
    return f;
  }();
  return shell::command_form(form);
}

}  // namespace summary
