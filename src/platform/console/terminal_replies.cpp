// Finding the start-up replies in the input. A reply may arrive split across
// reads or mixed with typed keys, so only complete replies are taken out.
#include "platform/console/terminal_replies.h"

namespace console {
namespace {

// ESC [ ? 62 ; 4 ; 22 c : primary device attributes; 4 means sixel.
// Returns the length of a complete reply at the front of s, or 0.
std::size_t da1_reply(std::string_view s, TerminalReplies& replies) {
  if (s.size() < 4 || s.compare(0, 3, "\x1b[?") != 0) {
    return 0;
  }
  std::size_t end = 3;
  while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == ';')) {
    ++end;
  }
  if (end >= s.size() || s[end] != 'c') {
    return 0;
  }
  std::string_view list = s.substr(3, end - 3);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t semi = list.find(';', start);
    std::string_view item =
        list.substr(start, semi == std::string_view::npos ? semi : semi - start);
    if (item == "4") {
      replies.sixel = true;
    }
    if (semi == std::string_view::npos) {
      break;
    }
    start = semi + 1;
  }
  replies.da1 = true;
  return end + 1;
}

// ESC _ G i=31 ; OK ESC \ : the kitty graphics protocol is there (an error
// text in place of OK means it is not usable); i=32 (with other keys, such
// as the frame's r=1, before the ';') answers the frame edit.
std::size_t kitty_reply(std::string_view s, TerminalReplies& replies) {
  if (s.compare(0, 5, "\x1b_Gi=") != 0) {
    return 0;
  }
  std::size_t semi = s.find(';', 5), st = s.find("\x1b\\", 5);
  if (semi == std::string_view::npos || st == std::string_view::npos || semi > st) {
    return 0;
  }
  std::string_view keys = s.substr(5, semi - 5);
  std::string_view id = keys.substr(0, keys.find(','));
  const bool ok = s.substr(semi + 1, st - semi - 1) == "OK";
  if (id == std::to_string(kKittyQueryId)) {
    replies.kitty = replies.kitty || ok;
  } else if (id == std::to_string(kKittyEditId)) {
    replies.kitty_edits = replies.kitty_edits || ok;
  } else {
    return 0;
  }
  return st + 2;
}

}  // namespace

std::optional<GraphicsMethod> parse_graphics_method(std::string_view word) {
  if (word == "auto") {
    return GraphicsMethod::kAuto;
  }
  if (word == "sixel") {
    return GraphicsMethod::kSixel;
  }
  if (word == "kitty") {
    return GraphicsMethod::kKitty;
  }
  if (word == "blocks") {
    return GraphicsMethod::kBlocks;
  }
  return std::nullopt;
}

void take_replies(std::string& in, TerminalReplies& replies) {
  std::string rest;
  std::size_t i = 0;
  while (i < in.size()) {
    std::string_view s(in.data() + i, in.size() - i);
    std::size_t n = da1_reply(s, replies);
    if (n == 0) {
      n = kitty_reply(s, replies);
    }
    if (n > 0) {
      i += n;
    } else {
      rest += in[i++];
    }
  }
  in = rest;
}

bool inside_multiplexer(const char* term, const char* tmux, const char* sty) {
  const std::string_view t = term != nullptr ? term : "";
  return (tmux != nullptr && *tmux != '\0') || (sty != nullptr && *sty != '\0') ||
         t.starts_with("screen") || t.starts_with("tmux");
}

GraphicsMethod choose_graphics(GraphicsMethod requested, const TerminalReplies& replies) {
  if (requested != GraphicsMethod::kAuto) {
    return requested;
  }
  if (replies.kitty) {
    return GraphicsMethod::kKitty;
  }
  return replies.sixel ? GraphicsMethod::kSixel : GraphicsMethod::kBlocks;
}

}  // namespace console
