// The key decoder over any bytes a terminal may send, taken key by key as
// the terminal console takes them. Each key or skip uses at least one byte
// and no more than there are, and a quiet terminal always decides; what it
// decides before the timeout is what it decides after; and the bytes of one
// key, or any front of the buffer that decides on less than it holds, give
// that same key or a wait for more, so that where a read cuts the bytes
// never changes what the program is told while the terminal keeps sending.
#include <cstdint>
#include <string_view>

#include "platform/console/key_decoder.h"

namespace {

using console::KeyParse;

bool same(const KeyParse& a, const KeyParse& b) {
  return a.kind == b.kind && a.key == b.key && a.used == b.used;
}

bool decided(const KeyParse& r) {
  return r.kind != KeyParse::Kind::kNeedMore;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  constexpr int kQuiet = console::kEscTimeoutMs;
  std::uint32_t cut_seed = 2166136261u;
  for (std::size_t pos = 0; pos < in.size();) {
    const std::string_view rest = in.substr(pos);
    const KeyParse r = console::parse_key(rest, kQuiet);
    if (!decided(r) || r.used < 1 || r.used > rest.size() ||
        (r.kind == KeyParse::Kind::kSkip && r.key != 0)) {
      __builtin_trap();
    }
    const KeyParse early = console::parse_key(rest, 0);
    if (decided(early) && !same(early, r)) {
      __builtin_trap();
    }
    // The key's own bytes, read alone before the timeout: that key or a
    // wait for more (a key may be told by the byte after it: ESC then a
    // digit is Esc).
    const std::string_view own = rest.substr(0, r.used);
    const KeyParse own_early = console::parse_key(own, 0);
    if (decided(own_early) && !same(own_early, r)) {
      __builtin_trap();
    }
    // A read that ended somewhere inside the buffer.
    cut_seed = (cut_seed ^ static_cast<std::uint8_t>(rest[0])) * 16777619u;
    if (rest.size() > 1) {
      const std::size_t cut = 1 + cut_seed % (rest.size() - 1);
      const KeyParse front = console::parse_key(rest.substr(0, cut), 0);
      if (decided(front) && front.used < cut && !same(front, r)) {
        __builtin_trap();
      }
    }
    pos += r.used;
  }
  return 0;
}
