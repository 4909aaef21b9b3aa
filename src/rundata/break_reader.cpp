// Hand-rolled decoding: a replay calls t_read hundreds of millions of times,
// so a line is scanned once, checked against the format, and only then
// applied, so that a malformed line changes nothing.
#include "rundata/break_reader.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rundata {
namespace {

constexpr std::size_t kMaxWord = 8;  // longest field after the delta
constexpr std::uint32_t kMillion = 1000000;

// A class for every byte, so that the scan takes one load per character:
// the blanks that separate fields (as the C library's isspace has them) and
// the hexadecimal digits with their value in the low four bits.
constexpr std::uint8_t kBlankBit = 0x10;
constexpr std::uint8_t kHexBit = 0x20;
constexpr auto kCharClass = [] {
  std::array<std::uint8_t, 256> t{};
  for (char c : {' ', '\t', '\n', '\r', '\v', '\f'}) {
    t[static_cast<unsigned char>(c)] = kBlankBit;
  }
  for (int d = 0; d < 10; ++d) {
    t['0' + d] = static_cast<std::uint8_t>(kHexBit | d);
  }
  for (int d = 0; d < 6; ++d) {
    t['a' + d] = t['A' + d] = static_cast<std::uint8_t>(kHexBit | (10 + d));
  }
  return t;
}();

constexpr bool is_blank(char c) {
  return (kCharClass[static_cast<unsigned char>(c)] & kBlankBit) != 0;
}

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Up to four words of a line; more are ignored.
struct Words {
  std::string_view w[4];
  int n = 0;
};

Words split(std::string_view s) {
  Words out;
  std::size_t i = 0;
  const std::size_t len = s.size();
  while (out.n < 4) {
    while (i < len && is_blank(s[i])) {
      ++i;
    }
    if (i == len) {
      break;
    }
    std::size_t start = i;
    while (i < len && !is_blank(s[i])) {
      ++i;
    }
    out.w[out.n++] = s.substr(start, i - start);
  }
  return out;
}

// The delta: hexadecimal digits, with the optional "0x" that "%lx" takes.
std::optional<std::uint32_t> parse_delta(std::string_view w) {
  if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
    w.remove_prefix(2);
  }
  if (w.empty() || w.size() > 8) {
    return std::nullopt;
  }
  std::uint32_t v = 0;
  for (char c : w) {
    std::uint32_t d;
    if (c >= '0' && c <= '9') {
      d = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      d = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    v = v * 16 + d;
  }
  return v;
}

// A size as "%u" reads it: the leading digits of a digit word. Sizes that do
// not fit the record's 16 bits are outside the format.
std::optional<std::uint16_t> parse_size(std::string_view w) {
  if (w.empty() || !is_digit(w[0])) {
    return std::nullopt;
  }
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < w.size() && is_digit(w[i]); ++i) {
    v = v * 10 + static_cast<std::uint32_t>(w[i] - '0');
  }
  if (v > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(v);
}

// A decimal number of one word, optionally signed, that fits 32 bits.
std::optional<std::int64_t> parse_decimal(std::string_view w, bool allow_sign) {
  bool negative = false;
  if (allow_sign && !w.empty() && (w[0] == '-' || w[0] == '+')) {
    negative = w[0] == '-';
    w.remove_prefix(1);
  }
  if (w.empty() || w.size() > 10) {
    return std::nullopt;
  }
  std::int64_t v = 0;
  for (char c : w) {
    if (!is_digit(c)) {
      return std::nullopt;
    }
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

void set_label(char* dst, std::string_view w) {
  std::size_t n = 0;
  for (; n < w.size() && n < 3; ++n) {
    dst[n] = w[n];
  }
  dst[n] = '\0';
}

// The record's changes for one line, gathered before any is applied.
struct Change {
  std::uint32_t delta = 0;
  bool set_bd = false, set_size = false, set_label = false;
  char bd = 0;
  std::uint16_t size = 0;
  std::string_view label;
};

// Decodes words 2 to n of a later line (not the first of the series).
bool decode_later(const Words& w, int genotypes, Change& ch) {
  auto size_of = [&](std::string_view s) {
    auto v = parse_size(s);
    ch.set_size = v.has_value();
    ch.size = v.value_or(0);
    return ch.set_size;
  };
  auto label_of = [&](std::string_view s) {
    ch.set_label = true;
    ch.label = s;
    return is_event_label(s);
  };
  auto bd_of = [&](std::string_view s) {
    ch.set_bd = true;
    ch.bd = s[0];
    return true;
  };
  if (genotypes == 1) {
    switch (w.n) {
      case 2:
        if (is_digit(w.w[1][0])) {
          return size_of(w.w[1]);
        }
        return w.w[1].size() == 1 ? bd_of(w.w[1]) : label_of(w.w[1]);
      case 3:
        if (is_digit(w.w[1][0])) {
          return size_of(w.w[1]) && label_of(w.w[2]);
        }
        bd_of(w.w[1]);
        return is_digit(w.w[2][0]) ? size_of(w.w[2]) : label_of(w.w[2]);
      case 4:
        return bd_of(w.w[1]) && size_of(w.w[2]) && label_of(w.w[3]);
      default:
        return true;
    }
  }
  switch (w.n) {
    case 2:
      return is_digit(w.w[1][0]) ? size_of(w.w[1]) : bd_of(w.w[1]);
    case 3:
      return bd_of(w.w[1]) && size_of(w.w[2]);
    default:
      return true;  // one field, or four in a run without labels: the time only
  }
}

// Strips the newline that fgets keeps; the rest is the line as written.
std::string_view body(std::string_view data) {
  if (!data.empty() && data.back() == '\n') {
    data.remove_suffix(1);
  }
  return data;
}

}  // namespace

bool is_event_label(std::string_view s) {
  return s.size() == 3 && s[0] >= 'a' && s[0] <= 'z' && s[1] >= 'a' && s[1] <= 'z' && s[2] >= 'a' &&
         s[2] <= 'z';
}

namespace {

// Bit i set when byte i of the 16 at p is a blank.
std::uint32_t blank_mask16(const char* p) {
#if defined(__SSE2__)
  // Blanks are ' ' and the controls 0x09 to 0x0D: (c - 9) saturated down by
  // 4 is 0 exactly for those.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i space = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
  const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(9));
  const __m128i control =
      _mm_cmpeq_epi8(_mm_subs_epu8(shifted, _mm_set1_epi8(4)), _mm_setzero_si128());
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(space, control)));
#else
  std::uint32_t blank = 0;
  for (int i = 0; i < 16; ++i) {
    blank |= static_cast<std::uint32_t>((kCharClass[static_cast<unsigned char>(p[i])] >> 4) & 1)
             << i;
  }
  return blank;
#endif
}

// A line split into its delta and up to four words.
struct Scan {
  int kind = kEventLine;  // kEventLine when the rest is filled in
  std::uint32_t delta = 0;
  Words w;
};

// The general scan: one pass over the bytes, the delta read while its word
// is scanned; only a first word that is not hexadecimal is looked at again.
void scan_line(const char* p, const char* end, Scan& out) {
  const char* q = p;
  while (q < end && is_blank(*q)) {
    ++q;
  }
  if (q == end) {
    out.kind = kBlankLine;
    return;
  }
  const char* w0 = q;
  if (end - q > 2 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') &&
      (kCharClass[static_cast<unsigned char>(q[2])] & kHexBit)) {
    q += 2;
  }
  const char* digits = q;
  std::uint32_t delta = 0;
  for (; q < end; ++q) {
    std::uint8_t c = kCharClass[static_cast<unsigned char>(*q)];
    if (!(c & kHexBit)) {
      break;
    }
    delta = delta * 16 + (c & 0x0F);
  }
  if (q == digits || (q < end && !is_blank(*q)) || q - digits > 8) {
    const char* stop = q;
    while (stop < end && !is_blank(*stop)) {
      ++stop;
    }
    bool header = std::string_view(w0, static_cast<std::size_t>(stop - w0)) == "num_sp";
    out.kind = header ? kHeaderLine : kBadLine;
    return;
  }
  if (static_cast<std::size_t>(end - p) > kMaxLineLength) {
    out.kind = kBadLine;
    return;
  }
  out.delta = delta;
  out.w.w[0] = std::string_view(w0, static_cast<std::size_t>(q - w0));
  out.w.n = 1;
  while (out.w.n < 4) {
    while (q < end && is_blank(*q)) {
      ++q;
    }
    if (q == end) {
      break;
    }
    const char* start = q;
    while (q < end && !is_blank(*q)) {
      ++q;
    }
    if (q - start > static_cast<std::ptrdiff_t>(kMaxWord)) {
      out.kind = kBadLine;
      return;
    }
    out.w.w[out.w.n++] = std::string_view(start, static_cast<std::size_t>(q - start));
  }
  return;
}

// The common short line without a branch per byte: blanks become a bit mask
// of the first 16 bytes and words are read off its edges; the delta is read
// over a fixed 8 bytes. Needs kReadAhead readable bytes at p. Anything out
// of the ordinary is left to scan_line (false), so both always agree.
bool scan_short(const char* p, std::size_t body_len, Scan& out) {
  std::uint32_t blank = blank_mask16(p);
  const std::uint32_t inside = (1u << body_len) - 1;
  std::uint32_t text = ~blank & inside;
  std::uint32_t starts = text & ~(text << 1);
  std::uint32_t ends = text & ~(text >> 1);
  if (starts == 0) {
    return false;
  }
  int s0 = __builtin_ctz(starts);
  int len0 = __builtin_ctz(ends) - s0 + 1;
  const char* w0 = p + s0;
  if (len0 > 8 || (len0 > 2 && w0[1] == 'x') || (len0 > 2 && w0[1] == 'X')) {
    return false;
  }
  std::uint32_t delta = 0;
  bool hex = true;
  for (int i = 0; i < 8; ++i) {
    std::uint8_t c = kCharClass[static_cast<unsigned char>(w0[i])];
    bool in = i < len0;
    hex &= !in || (c & kHexBit) != 0;
    delta = in ? delta * 16 + (c & 0x0F) : delta;
  }
  if (!hex) {
    return false;
  }
  out.delta = delta;
  out.w.w[0] = std::string_view(w0, static_cast<std::size_t>(len0));
  out.w.n = 1;
  starts &= starts - 1;
  ends &= ends - 1;
  while (starts != 0 && out.w.n < 4) {
    int s = __builtin_ctz(starts);
    int len = __builtin_ctz(ends) - s + 1;
    if (len > static_cast<int>(kMaxWord)) {
      return false;
    }
    out.w.w[out.w.n++] = std::string_view(p + s, static_cast<std::size_t>(len));
    starts &= starts - 1;
    ends &= ends - 1;
  }
  return true;
}

int apply(const Scan& sc, last_out& lo, int& first, int& genotypes, unsigned* set_fields) {
  if (sc.kind != kEventLine) {
    return sc.kind;
  }
  const Words& w = sc.w;
  Change ch;
  ch.delta = sc.delta;
  int new_genotypes = genotypes;
  if (first) {
    // The first event of a series carries every field.
    if (w.n < 3) {
      return kBadLine;
    }
    new_genotypes = w.n == 4 ? 1 : 0;
    auto size = parse_size(w.w[2]);
    if (!size || (new_genotypes == 1 && !is_event_label(w.w[3]))) {
      return kBadLine;
    }
    ch.set_bd = ch.set_size = ch.set_label = true;
    ch.bd = w.w[1][0];
    ch.size = *size;
    ch.label = new_genotypes == 1 ? w.w[3] : std::string_view();
  } else if (!decode_later(w, genotypes, ch)) {
    return kBadLine;
  }

  // Simulated time carries whole millions, so a delta of a million or more
  // never loses time.
  std::uint64_t t = static_cast<std::uint64_t>(lo.time) + ch.delta;
  if (t >= kMillion) {
    lo.ctime += static_cast<std::uint32_t>(t / kMillion);
    t %= kMillion;
  }
  lo.time = static_cast<std::uint32_t>(t);
  if (ch.set_bd) {
    lo.bd = ch.bd;
  }
  if (ch.set_size) {
    lo.size = ch.size;
  }
  if (ch.set_label) {
    set_label(lo.label, ch.label);
  }
  if (first) {
    first = 0;
    genotypes = new_genotypes;
  }
  if (set_fields != nullptr) {
    *set_fields =
        (ch.set_bd ? kSetBd : 0u) | (ch.set_size ? kSetSize : 0u) | (ch.set_label ? kSetLabel : 0u);
  }
  return kEventLine;
}

}  // namespace

int t_read(std::string_view data, last_out& lo, int& first, int& genotypes) {
  std::string_view line = body(data);
  Scan sc;
  scan_line(line.data(), line.data() + line.size(), sc);
  return apply(sc, lo, first, genotypes, nullptr);
}

int t_read_ahead(const char* data,
                 std::size_t size,
                 last_out& lo,
                 int& first,
                 int& genotypes,
                 unsigned* set_fields) {
  std::size_t body_len = size > 0 && data[size - 1] == '\n' ? size - 1 : size;
  Scan sc;
  if (body_len > 16 || !scan_short(data, body_len, sc)) {
    sc = Scan();
    scan_line(data, data + body_len, sc);
  }
  return apply(sc, lo, first, genotypes, set_fields);
}

std::uint32_t newline_mask16(const char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
#else
  std::uint32_t nl = 0;
  for (int i = 0; i < 16; ++i) {
    nl |= static_cast<std::uint32_t>(p[i] == '\n') << i;
  }
  return nl;
#endif
}

std::uint32_t event_delta(std::string_view data) {
  Words w = split(body(data));
  if (w.n == 0) {
    return 0;
  }
  return parse_delta(w.w[0]).value_or(0);
}

std::optional<FragmentHeader> read_fragment_header(std::string_view line) {
  // "num_sp = N  ctime = C  time = T": words 3, 6 and 9 carry the values.
  std::string_view words[9];
  std::string_view rest = body(line);
  for (auto& word : words) {
    Words one = split(rest);
    if (one.n == 0) {
      return std::nullopt;
    }
    word = one.w[0];
    rest = rest.substr(static_cast<std::size_t>(word.data() + word.size() - rest.data()));
  }
  if (words[0] != "num_sp") {
    return std::nullopt;
  }
  auto num = parse_decimal(words[2], false);
  auto ctime = parse_decimal(words[5], false);
  auto time = parse_decimal(words[8], false);
  if (!num || !ctime || !time || *num > INT32_MAX || *ctime > UINT32_MAX || *time > UINT32_MAX) {
    return std::nullopt;
  }
  return FragmentHeader{static_cast<std::int32_t>(*num), static_cast<std::uint32_t>(*ctime),
                        static_cast<std::uint32_t>(*time)};
}

std::optional<PopulationLine> read_population_line(std::string_view line) {
  // "%ld%s%ld": the size's digits, the label directly after them (or as the
  // next word), then the count.
  Words w = split(body(line));
  if (w.n < 2) {
    return std::nullopt;
  }
  std::string_view first = w.w[0];
  std::size_t digits = 0;
  while (digits < first.size() && is_digit(first[digits])) {
    ++digits;
  }
  auto size = parse_decimal(first.substr(0, digits), false);
  std::string_view label = first.substr(digits);
  int next = 1;
  if (label.empty()) {
    label = w.w[next++];
  }
  if (!size || *size > INT32_MAX || next >= w.n) {
    return std::nullopt;
  }
  auto count = parse_decimal(w.w[next], false);
  bool no_label = label == "---";
  if (!count || *count > INT32_MAX || (!no_label && !is_event_label(label))) {
    return std::nullopt;
  }
  PopulationLine p;
  p.size = static_cast<std::int32_t>(*size);
  set_label(p.label, label);
  p.count = static_cast<std::int32_t>(*count);
  return p;
}

}  // namespace rundata
