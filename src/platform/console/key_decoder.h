// Turns the bytes a terminal sends into PC key codes (keys.h). A pure parser:
// given the bytes not yet decoded and how long the terminal has been quiet, it
// says which key starts the buffer and how many bytes that took, or that the
// sequence is still incomplete. Start at parse_key.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// How long an incomplete escape sequence may wait for its next byte before
// the bytes count as typed (a lone Esc answers after this).
inline constexpr int kEscTimeoutMs = 30;

struct KeyParse {
  enum class Kind {
    kKey,       // key holds a PC key code
    kNeedMore,  // the buffer holds the start of a sequence; read more
    kSkip,      // used bytes carry no key (a terminal reply, an unknown key)
  };
  Kind kind = Kind::kNeedMore;
  int key = 0;
  std::size_t used = 0;  // bytes consumed from the front of the buffer
};

// Decodes the first key of in. idle_ms is how long ago the last byte of in
// arrived; an incomplete sequence resolves once it reaches kEscTimeoutMs.
KeyParse parse_key(std::string_view in, int idle_ms);

// A key code for a key the terminal reports by Unicode code point and xterm
// modifier parameter (1 + shift 1, alt 2, ctrl 4), as CSI u and xterm's
// modifyOtherKeys do; 0 when the program has no code for it.
int key_from_code_point(long code, int modifiers);

}  // namespace console
