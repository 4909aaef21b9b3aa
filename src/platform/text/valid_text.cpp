// A scan that copies runs of text needing no change as they are, so the
// common case (ASCII names and labels) costs a pass and one copy. UTF-8 is
// checked as RFC 3629 defines it: each byte of an ill-formed sequence is
// replaced on its own, so what follows a stray byte is read afresh.
#include "platform/text/valid_text.h"

#include <cstdio>
#include <mutex>

namespace text {
namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

std::mutex g_mended_lock;                   // guards g_first_mended
std::optional<std::string> g_first_mended;  // the first text mended since the last take

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t sequence_length(std::string_view s) {
  const auto b = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto tail = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char lead = b(0);
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return tail(1) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (s.size() < 2) {
      return 0;
    }
    // Not overlong (E0 needs A0 and above), not a surrogate (ED below A0).
    const bool second_ok = lead == 0xE0   ? b(1) >= 0xA0 && b(1) <= 0xBF
                           : lead == 0xED ? b(1) >= 0x80 && b(1) <= 0x9F
                                          : tail(1);
    return second_ok && tail(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (s.size() < 2) {
      return 0;
    }
    // Not overlong (F0 needs 90 and above), not past U+10FFFF (F4 below 90).
    const bool second_ok = lead == 0xF0   ? b(1) >= 0x90 && b(1) <= 0xBF
                           : lead == 0xF4 ? b(1) >= 0x80 && b(1) <= 0x8F
                                          : tail(1);
    return second_ok && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

// What a well-formed sequence of length n at the start of s is written as,
// or nothing when it stays as it is.
std::optional<std::string> replacement(std::string_view s, std::size_t n) {
  char escape[8];
  const auto lead = static_cast<unsigned char>(s[0]);
  if (n == 1) {
    if (lead >= 0x20 && lead != 0x7F) {
      return std::nullopt;
    }
    if (lead == '\t' || lead == '\n' || lead == '\r') {
      return std::nullopt;
    }
    std::snprintf(escape, sizeof escape, "\\x%02x", lead);
    return escape;
  }
  const auto second = static_cast<unsigned char>(s[1]);
  if (n == 2 && lead == 0xC2 && second <= 0x9F) {
    std::snprintf(escape, sizeof escape, "\\u%04x", second);
    return escape;
  }
  if (n == 3 && lead == 0xEF && second == 0xBF && static_cast<unsigned char>(s[2]) >= 0xBE) {
    return std::string(kReplacement);
  }
  return std::nullopt;
}

}  // namespace

std::string valid_text(std::string_view text) {
  std::string out;
  std::size_t kept = 0;  // start of the run copied as it is
  bool mended = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequence_length(text.substr(i));
    std::optional<std::string> instead =
        n == 0 ? std::string(kReplacement) : replacement(text.substr(i), n);
    if (!instead) {
      i += n;
      continue;
    }
    out.append(text.substr(kept, i - kept));
    out += *instead;
    mended = true;
    i += n == 0 ? 1 : n;
    kept = i;
  }
  if (!mended) {
    return std::string(text);
  }
  out.append(text.substr(kept));
  std::lock_guard<std::mutex> lock(g_mended_lock);
  if (!g_first_mended) {
    g_first_mended = out;
  }
  return out;
}

std::optional<std::string> take_first_mended() {
  std::lock_guard<std::mutex> lock(g_mended_lock);
  std::optional<std::string> first = std::move(g_first_mended);
  g_first_mended.reset();
  return first;
}

}  // namespace text
