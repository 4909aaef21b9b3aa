// Why a check refuses a value, as every command's check returns it: the
// form shows it in its error window (shell::refusal_chk), a batch command
// prints it, a table or figure command refuses its options with it. It
// knows nothing of the values checked, so the checks of every subsystem,
// the forms and the tables share it. Start at first_refusal.
#pragma once

#include <string>
#include <utility>

namespace kit {

// The message and where the error window shows it. Empty when the value is
// accepted.
struct Refusal {
  std::string message;
  int row = 2;
  int col = 45;
  // A batch command's fuller words (naming the file a form leaves unsaid);
  // empty when they are the message.
  std::string batch_message;

  Refusal() = default;
  // A message of the usual position; nullptr accepts.
  Refusal(const char* text) : message(text != nullptr ? text : "") {}  // NOLINT: implicit by design
  Refusal(std::string text, int r, int c) : message(std::move(text)), row(r), col(c) {}
  explicit operator bool() const { return !message.empty(); }
  const std::string& batch_text() const { return batch_message.empty() ? message : batch_message; }
};

// The first refusal of fields 0 to fields - 1 of a command's values, checked
// in the order of the form's fields: how a batch command checks them at once.
template <class Values>
Refusal first_refusal(const Values& values, Refusal (*check)(const Values&, int), int fields) {
  for (int field = 0; field < fields; ++field) {
    if (Refusal refused = check(values, field)) {
      return refused;
    }
  }
  return {};
}

}  // namespace kit
