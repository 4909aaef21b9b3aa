// What the terminal answers to the start-up questions: primary device
// attributes (ESC [ c), whose list holds 4 when it draws sixel, and a kitty
// graphics query, answered "OK" by terminals with that protocol. Pure: the
// backend reads the bytes, this finds the answers among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

enum class GraphicsMethod { kAuto, kSixel, kKitty, kBlocks };

// "sixel", "kitty", "blocks" (the --graphics option) or "auto"; nothing for
// any other word.
std::optional<GraphicsMethod> parse_graphics_method(std::string_view word);

// The id the kitty graphics query asks about, so its answer is recognised.
inline constexpr int kKittyQueryId = 31;

struct TerminalReplies {
  bool da1 = false;    // the device attributes came back: nothing more will
  bool sixel = false;  // attribute 4 listed
  bool kitty = false;  // the kitty graphics query was answered OK
};

// Takes the replies it recognises out of `in` and records them; the other
// bytes (keys typed meanwhile, partial replies) stay in order.
void take_replies(std::string& in, TerminalReplies& replies);

// The method to use: the requested one, or for kAuto the best the terminal
// offers (kitty, then sixel, then half blocks).
GraphicsMethod choose_graphics(GraphicsMethod requested, const TerminalReplies& replies);

}  // namespace console
