// Hand-rolled decoding: a replay calls t_read hundreds of millions of times,
// so a line is scanned once, checked against the format, and only then
// applied, so that a malformed line changes nothing.
#include "rundata/break_reader.h"

#include <array>
#include <cstring>

#include "rundata/byte_classes.h"
#include "rundata/line_masks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rundata {
namespace {

constexpr std::size_t kMaxWord = 8;  // longest field after the delta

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

// Decodes words 2 to n of a later line (not the first of the series).
bool decode_later(const Words& w, int genotypes, EventFields& ev) {
  auto size_of = [&](std::string_view s) {
    auto v = parse_size(s);
    ev.set |= v ? kSetSize : 0u;
    ev.size = v.value_or(0);
    return v.has_value();
  };
  auto label_of = [&](std::string_view s) {
    ev.set |= kSetLabel;
    set_label(ev.label, s);
    return is_event_label(s);
  };
  auto bd_of = [&](std::string_view s) {
    ev.set |= kSetBd;
    ev.bd = s[0];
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
}

// The fields of a scanned event line; for the first line of a series also
// the label flag it gives. kBadLine when they are outside the format.
int decode_words(const Scan& sc, int first, int genotypes, EventFields& ev, int& new_genotypes) {
  const Words& w = sc.w;
  ev.delta = sc.delta;
  new_genotypes = genotypes;
  if (!first) {
    return decode_later(w, genotypes, ev) ? kEventLine : kBadLine;
  }
  // The first event of a series carries every field.
  if (w.n < 3) {
    return kBadLine;
  }
  new_genotypes = w.n == 4 ? 1 : 0;
  auto size = parse_size(w.w[2]);
  if (!size || (new_genotypes == 1 && !is_event_label(w.w[3]))) {
    return kBadLine;
  }
  ev.set = kSetBd | kSetSize | kSetLabel;
  ev.bd = w.w[1][0];
  ev.size = *size;
  set_label(ev.label, new_genotypes == 1 ? w.w[3] : std::string_view());
  return kEventLine;
}

// Puts an event's fields into the record. Simulated time carries whole
// millions, so a delta of a million or more never loses time.
void commit(const EventFields& ev, last_out& lo) {
  std::uint64_t t = static_cast<std::uint64_t>(lo.time) + ev.delta;
  if (t >= kMillion) {
    lo.ctime += static_cast<std::uint32_t>(t / kMillion);
    t %= kMillion;
  }
  lo.time = static_cast<std::uint32_t>(t);
  if (ev.set & kSetBd) {
    lo.bd = ev.bd;
  }
  if (ev.set & kSetSize) {
    lo.size = ev.size;
  }
  if (ev.set & kSetLabel) {
    std::memcpy(lo.label, ev.label, sizeof lo.label);
  }
}

// The general path from the bytes of a line without its newline.
int read_line(std::string_view line, last_out& lo, int& first, int& genotypes) {
  Scan sc;
  scan_line(line.data(), line.data() + line.size(), sc);
  if (sc.kind != kEventLine) {
    return sc.kind;
  }
  EventFields ev;
  int new_genotypes = genotypes;
  if (decode_words(sc, first, genotypes, ev, new_genotypes) != kEventLine) {
    return kBadLine;
  }
  commit(ev, lo);
  if (first) {
    first = 0;
    genotypes = new_genotypes;
  }
  return kEventLine;
}

}  // namespace

int t_read(std::string_view data, last_out& lo, int& first, int& genotypes) {
  return read_line(body(data), lo, first, genotypes);
}

int read_later_event(const char* data, std::size_t size, int genotypes, EventFields& ev) {
  std::size_t body_len = size > 0 && data[size - 1] == '\n' ? size - 1 : size;
  ev = EventFields();
  if (body_len <= line_masks::kMaxBody) {
    const unsigned body = static_cast<unsigned>(body_len);
    const line_masks::LineFields f = line_masks::decode_masked(
        data, body, line_masks::line_classes(classify16(data), body), genotypes);
    if (f.kind != line_masks::kNotShort) {
      line_masks::to_event_fields(f, ev);
      return f.kind;
    }
  }
  Scan sc;
  scan_line(data, data + body_len, sc);
  if (sc.kind != kEventLine) {
    return sc.kind;
  }
  int unchanged = genotypes;
  return decode_words(sc, 0, genotypes, ev, unchanged);
}

int t_read_ahead(const char* data, std::size_t size, last_out& lo, int& first, int& genotypes) {
  if (first) {
    return t_read(std::string_view(data, size), lo, first, genotypes);
  }
  EventFields ev;
  int kind = read_later_event(data, size, genotypes, ev);
  if (kind == kEventLine) {
    commit(ev, lo);
  }
  return kind;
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
