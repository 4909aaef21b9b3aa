// What escapes a command: an exception on the main thread is the command's
// message with status 1; one on another thread ends the program with status
// 1 and its message too, not SIGABRT, and removes the temporaries; a mended
// text is told once.
#include "app/failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/files/temporaries.h"
#include "platform/text/valid_text.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

// Each body runs through run_guarded with stderr captured, so the text and the status are checked
// together. The first case returns 4 and must come back as 4 with nothing printed.
TEST(RunGuarded, AnExceptionIsTheCommandsMessageAndStatusOne) {
  const struct {
    const char* what;
    // A body that only throws spells out its int result, since a lambda deduced as void would not
    // convert to this type.
    std::function<int()> body;
    int status;
    const char* err;
  } cases[] = {
      {"no exception", [] { return 4; }, 4, ""},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, 1,
       "quorin counts: out of memory\n"},
      {"a library's refusal", []() -> int { throw std::runtime_error("type_error 316"); }, 1,
       "quorin counts: type_error 316\n"},
      {"anything else", []() -> int { throw 7; }, 1, "quorin counts: unexpected failure\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const char* who = "counts";
    testing::internal::CaptureStderr();
    const int status = run_guarded(who, c.body);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(status, c.status);
  }
}

// EXPECT_EXIT runs its block in a child process, so the handler and the ending stay out of the
// test runner; the file on disk is what both processes see.
TEST(TerminateHandler, AThreadsExceptionEndsWithStatusOneAndRemovesTheTemporaries) {
  testing_support::ScratchDir dir;
  const std::string temporary = dir.path(".quorin.abcdef");
  // Written before the child starts, so that its absence afterwards shows a removal.
  dir.write(".quorin.abcdef", "half a table");
  EXPECT_EXIT(
      {
        static const char* who = "plot";
        install_terminate_handler(who);
        files::temporaries::add(temporary);
        std::thread([] { throw std::bad_alloc(); }).join();
      },
      testing::ExitedWithCode(1), "^quorin plot: out of memory\n$");
  EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(WarnMendedTexts, OneLineForTheFirstTextMendedThenNothing) {
  // Drops a text mended earlier in this process, which would otherwise count as the first.
  text::take_first_mended();
  // Split in two because a hex escape takes every hex digit after it: "\x1ba" would be one escape.
  text::valid_text(
      "0080a\x1b"
      "a");
  text::valid_text("\xff");
  testing::internal::CaptureStderr();
  warn_mended_texts("summary");
  warn_mended_texts("summary");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("quorin summary: warning: "), 0u) << err;
  // The escape byte is expected as the four visible characters \x1b, then the a.
  EXPECT_NE(err.find("\"0080a\\x1ba\"\n"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace app
