// The terminate handler cannot unwind: the OutputFiles of the command never
// run their destructors, so it removes their temporaries itself, and it
// ends with _exit, since the other threads may still be running.
#include "app/failures.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/files/temporaries.h"
#include "platform/text/valid_text.h"

namespace app {
namespace {

const char* const* g_who = nullptr;  // the command of the terminate handler

void say(const char* who, const char* text) {
  std::fprintf(stderr, "quorin%s%s: %s\n", *who != '\0' ? " " : "", who, text);
}

[[noreturn]] void on_terminate() {
  files::temporaries::remove_all();
  console::active().restore();
  say(g_who != nullptr ? *g_who : "", std::current_exception() ? failure_text() : "aborted");
  std::fflush(stderr);
  ::_exit(1);
}

}  // namespace

const char* failure_text() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unexpected failure";
  }
}

int run_guarded(const char* const& who, const std::function<int()>& body) {
  try {
    return body();
  } catch (...) {
    console::active().restore();
    say(who, failure_text());
    return 1;
  }
}

void install_terminate_handler(const char* const& who) {
  g_who = &who;
  std::set_terminate(on_terminate);
}

void warn_mended_texts(const char* who) {
  if (std::optional<std::string> first = text::take_first_mended()) {
    const std::string line =
        "warning: texts that were not UTF-8 or held control characters were written with "
        "U+FFFD or \\x escapes in their place, the first as \"" +
        *first + "\"";
    say(who, line.c_str());
  }
}

}  // namespace app
