// What the terminal answers to the start-up questions: primary device
// attributes (ESC [ c), whose list holds 4 when it draws sixel, a kitty
// graphics query, answered "OK" by terminals with that protocol, and an edit
// of a kitty image's frame, "OK" where images can be changed in place; and
// whether the kitty questions may be asked at all. Pure: the backend reads
// the bytes and the environment, this finds the answers among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

enum class GraphicsMethod { kAuto, kSixel, kKitty, kBlocks };

// "sixel", "kitty", "blocks" (the --graphics option) or "auto"; nothing for
// any other word.
std::optional<GraphicsMethod> parse_graphics_method(std::string_view word);

// The id the kitty graphics query asks about, so its answer is recognised,
// and the id of the image whose frame the start-up questions try to edit.
inline constexpr int kKittyQueryId = 31;
inline constexpr int kKittyEditId = 32;

struct TerminalReplies {
  bool da1 = false;          // the device attributes came back: nothing more will
  bool sixel = false;        // attribute 4 listed
  bool kitty = false;        // the kitty graphics query was answered OK
  bool kitty_edits = false;  // and the frame edit of a kitty image too
};

// Takes the replies it recognises out of `in` and records them; the other
// bytes (keys typed meanwhile, partial replies) stay in order.
void take_replies(std::string& in, TerminalReplies& replies);

// tmux and GNU screen take an ESC _ string (the kitty questions and images)
// for the pane title or the status line, and pass one on to the terminal
// outside only where they are told to: inside them (TMUX or STY set, a TERM
// of screen* or tmux*) the start-up questions leave kitty out. The values
// are those of the environment, null where unset.
bool inside_multiplexer(const char* term, const char* tmux, const char* sty);

// The method to use: the requested one, or for kAuto the best the terminal
// offers (kitty, then sixel, then half blocks).
GraphicsMethod choose_graphics(GraphicsMethod requested, const TerminalReplies& replies);

}  // namespace console
