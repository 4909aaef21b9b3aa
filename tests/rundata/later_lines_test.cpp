// The block decoder and the byte classes under it: every way of classifying
// gives the scalar way's bits, and a whole text decoded at once gives what
// t_read gives line by line, up to the first line that is not an event.
#include "rundata/later_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "random_lines.h"

namespace rundata {
namespace {

constexpr Simd kWays[] = {Simd::kScalar, Simd::kSse2, Simd::kAvx2, Simd::kAvx512};

const char* name(Simd simd) {
  return simd == Simd::kScalar ? "scalar"
         : simd == Simd::kSse2 ? "sse2"
         : simd == Simd::kAvx2 ? "avx2"
                               : "avx512";
}

TEST(ByteClasses, EachByteFallsInItsClassesWhereverItStands) {
  struct Case {
    unsigned char byte;
    bool newline, blank, digit, hex, lower;
  };
  const Case cases[] = {
      {'\n', 1, 1, 0, 0, 0}, {' ', 0, 1, 0, 0, 0},  {'\t', 0, 1, 0, 0, 0}, {'\v', 0, 1, 0, 0, 0},
      {'\f', 0, 1, 0, 0, 0}, {'\r', 0, 1, 0, 0, 0}, {0x08, 0, 0, 0, 0, 0}, {0x0E, 0, 0, 0, 0, 0},
      {'0', 0, 0, 1, 1, 0},  {'9', 0, 0, 1, 1, 0},  {'/', 0, 0, 0, 0, 0},  {':', 0, 0, 0, 0, 0},
      {'a', 0, 0, 0, 1, 1},  {'f', 0, 0, 0, 1, 1},  {'g', 0, 0, 0, 0, 1},  {'z', 0, 0, 0, 0, 1},
      {'`', 0, 0, 0, 0, 0},  {'{', 0, 0, 0, 0, 0},  {'A', 0, 0, 0, 1, 0},  {'F', 0, 0, 0, 1, 0},
      {'G', 0, 0, 0, 0, 0},  {'@', 0, 0, 0, 0, 0},  {0x00, 0, 0, 0, 0, 0}, {0x80, 0, 0, 0, 0, 0},
      {0xAA, 0, 0, 0, 0, 0}, {0xE1, 0, 0, 0, 0, 0}, {0xFF, 0, 0, 0, 0, 0},
  };
  std::uint64_t words[5][3];
  const BlockMasks out{words[0], words[1], words[2], words[3], words[4]};
  for (Simd simd : kWays) {
    if (!simd_available(simd)) {
      continue;
    }
    for (const Case& c : cases) {
      for (int at : {0, 15, 16, 31, 32, 63, 64, 127, 170}) {
        std::vector<char> text(192, 'x');  // 'x': a lower-case letter and nothing else
        text[static_cast<std::size_t>(at)] = static_cast<char>(c.byte);
        classify_blocks(simd, text.data(), 3, out);
        auto bit = [&](int cls, int i) { return (words[cls][i / 64] >> (i % 64)) & 1; };
        const std::string where = std::string(name(simd)) + " byte " + std::to_string(c.byte) +
                                  " at " + std::to_string(at);
        const bool want[5] = {c.newline, c.blank, c.digit, c.hex, c.lower};
        for (int cls = 0; cls < 5; ++cls) {
          EXPECT_EQ(bit(cls, at), want[cls] ? 1u : 0u) << where << " class " << cls;
          const int other = at == 0 ? 1 : at - 1;
          EXPECT_EQ(bit(cls, other), cls == 4 ? 1u : 0u) << where << " class " << cls;
        }
      }
    }
  }
}

// Every byte value, at every place of a block, in every way as in the
// scalar way.
TEST(ByteClasses, EveryByteValueFallsInTheScalarWaysClasses) {
  std::vector<char> text(256 * 64);
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char>((i / 64 + i % 64) % 256);
  }
  const std::size_t blocks = text.size() / 64;
  std::vector<std::uint64_t> want(5 * blocks), got(5 * blocks);
  auto out = [&](std::vector<std::uint64_t>& w) {
    return BlockMasks{&w[0], &w[blocks], &w[2 * blocks], &w[3 * blocks], &w[4 * blocks]};
  };
  classify_blocks(Simd::kScalar, text.data(), blocks, out(want));
  for (Simd simd : kWays) {
    if (!simd_available(simd)) {
      continue;
    }
    classify_blocks(simd, text.data(), blocks, out(got));
    EXPECT_EQ(want, got) << name(simd);
  }
}

TEST(ByteClasses, TheWindowOfAMaskStartsAtAnyBit) {
  const std::uint64_t mask[3] = {0x8000000000000001ull, 0x00000000000000F3ull, 0};
  EXPECT_EQ(mask_window(mask, 0) & 0xFF, 0x01u);
  EXPECT_EQ(mask_window(mask, 63) & 0x1FF, 0x1E7u);  // bit 63, then bits 64 on
  EXPECT_EQ(mask_window(mask, 64) & 0xFF, 0xF3u);
}

// t_read over the lines of text one by one, from a record at 0 whose fields
// the text has not given: what decode_later_lines must give. Given the
// record before the text, from that one, and the events are whole.
LaterLines reference(const std::string& text, int genotypes, const last_out* before = nullptr) {
  LaterLines want;
  std::fill(std::begin(want.known), std::end(want.known), before != nullptr ? 0 : SIZE_MAX);
  last_out lo = before != nullptr ? *before : last_out();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t len = nl == std::string::npos ? text.size() - pos : nl + 1 - pos;
    std::string_view line(text.data() + pos, len);
    pos += len;
    int first = 0, g = genotypes;
    int kind = t_read(line, lo, first, g);
    if (kind == kBlankLine) {
      continue;
    }
    if (kind != kEventLine) {
      break;
    }
    // A field counts as given when the line sets it, even to the value it
    // had: a record of other values shows it.
    for (const last_out& other :
         {last_out{0, 0, '?', 0xFFFF, "??"}, last_out{0, 0, '!', 1, "!!"}}) {
      last_out probe = other;
      t_read(line, probe, first, g);
      const bool given[3] = {probe.bd != other.bd, probe.size != other.size,
                             std::strcmp(probe.label, other.label) != 0};
      for (int f = 0; f < 3; ++f) {
        if (given[f] && want.known[f] == SIZE_MAX) {
          want.known[f] = want.events.size();
        }
      }
    }
    want.events.room()[0] = lo;
    want.events.grow(1);
  }
  for (std::size_t& k : want.known) {
    k = std::min(k, want.events.size());
  }
  return want;
}

std::string show(const last_out& lo) {
  return std::to_string(lo.ctime) + "," + std::to_string(lo.time) + " " +
         std::to_string(static_cast<int>(lo.bd)) + " " + std::to_string(lo.size) + " " + lo.label;
}

void expect_same(const LaterLines& want, const LaterLines& got, const std::string& context) {
  ASSERT_EQ(want.events.size(), got.events.size()) << context;
  for (std::size_t i = 0; i < want.events.size(); ++i) {
    ASSERT_EQ(show(want.events[i]), show(got.events[i])) << context << " event " << i;
  }
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(want.known[f], got.known[f]) << context << " field " << f;
  }
}

// text decoded in every way this CPU has, each against what t_read makes of
// it: from nothing, and on from a record whose time is above a million, as
// a fragment header may leave it.
void expect_every_way_as_t_read(const std::string& text,
                                int genotypes,
                                const std::string& context) {
  const last_out before{2500001, 7, 'd', 45, "aab"};
  const LaterLines want = reference(text, genotypes);
  const LaterLines want_whole = reference(text, genotypes, &before);
  std::vector<char> padded(text.begin(), text.end());
  padded.resize(text.size() + kLaterLinesPadding, '\0');
  for (Simd simd : kWays) {
    if (!simd_available(simd)) {
      continue;
    }
    LaterLines got;
    decode_later_lines(padded.data(), text.size(), genotypes, got, simd);
    expect_same(want, got, std::string(name(simd)) + " " + context);
    EXPECT_FALSE(got.whole);
    decode_later_lines(padded.data(), text.size(), genotypes, got, simd, &before);
    expect_same(want_whole, got, std::string(name(simd)) + " on from a record, " + context);
    EXPECT_TRUE(got.whole);
  }
}

TEST(LaterLines, AgreeWithTReadOnRandomTextsInEveryWay) {
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int lines = static_cast<int>(rng() % 400);
    for (int i = 0; i < lines; ++i) {
      std::string line = random_line(rng);
      text += line.empty() || line.back() != '\n' ? line + '\n' : line;
    }
    if (rng() % 4 == 0 && !text.empty()) {
      text.pop_back();  // the last line without its newline
    }
    const int genotypes = static_cast<int>(rng() % 2);
    expect_every_way_as_t_read(text, genotypes, "round " + std::to_string(round));
  }
}

// Events run on from one chunk of the output into the next, and fields
// first given past the first chunk are found there. The decoder writes
// into the room a chunk has left, so the densest lines end a chunk exactly,
// the last of them without its newline, and a long line or blank lines may
// stand where a chunk fills up.
TEST(LaterLines, TextsOfMoreEventsThanAChunkHolds) {
  std::string text;
  for (std::size_t i = 0; i < kEventsPerChunk + 10; ++i) {
    text += "1\n";  // the time alone
  }
  for (std::size_t i = 0; i < 2 * kEventsPerChunk; ++i) {
    text += i % 3 == 0 ? "2 b 80 aab\n" : (i % 3 == 1 ? "3e8 d\n" : "5 b 81\n");
  }
  expect_every_way_as_t_read(text, 1, "three chunks");

  std::string full;
  for (std::size_t i = 0; i < kEventsPerChunk; ++i) {
    full += "1\n";
  }
  full.pop_back();
  expect_every_way_as_t_read(full, 0, "one chunk exactly");

  std::string mixed;
  for (std::size_t i = 0; i < kEventsPerChunk + 600; ++i) {
    mixed += i % 97 == 0 ? "ab    b      80       aab\n" : (i % 89 == 0 ? "\n\n   \n7\n" : "1\n");
  }
  expect_every_way_as_t_read(mixed, 1, "long and blank lines");
}

// The masks of a line come from one or two words of 64 bytes, and its
// label's end from the next word: every line of the forms, put at every
// offset of a block and across the end of a chunk by a blank line before it.
TEST(LaterLines, AgreeWithTReadWhereverALineStarts) {
  // The plain forms first, then those at the edges of the masks' way, most
  // of which the general decoder takes: sizes of four digits, of five or
  // more, or followed by more than digits, a delta in capitals, with its 0x,
  // of seven digits or too long for the masks, blanks other than one space,
  // more than four words, and an event line that runs on far past the end
  // of a chunk.
  const std::string far = "1" + std::string(60, ' ') + "b 80 aab\n";
  const char* lines[] = {
      "1a b 80 aaa\n",     "2 d aaa\n",          "3 zzz\n",          "4 b 65535 abc\n",
      "ffffffff d 0045\n", "5 aaaa\n",           "6 80 xyz\n",       "7 ab\n",
      "8 b 123456 aaa\n",  "9 d 99 aaa \n",      "A 12 ab \n",       "B b 80x aab\n",
      "C 0080 abc\n",      "D d 00080\n",        "E 9999 abc\n",     "abcdef12 d 1 abc\n",
      "ABCDEF1 b 7 xyz\n", "0x1f b\n",           "10 b 123456789\n", "1\tb\t80\tabc\n",
      "1 b 80 abc x\n",    "fffffff d 45 abc\n", far.c_str()};
  std::vector<int> offsets;
  for (int at = 0; at < 200; ++at) {
    offsets.push_back(at);
  }
  for (int at = 2030; at < 2070; ++at) {
    offsets.push_back(at);
  }
  for (const char* line : lines) {
    for (int at : offsets) {
      for (int genotypes = 0; genotypes < 2; ++genotypes) {
        const std::string blank =
            at == 0 ? "" : std::string(static_cast<std::size_t>(at - 1), ' ') + "\n";
        const std::string text = blank + line + "b 1\n";
        expect_every_way_as_t_read(text, genotypes,
                                   std::string("[") + line + "] at " + std::to_string(at));
      }
    }
  }
}

TEST(LaterLines, StopAtTheFirstLineThatIsNotAnEvent) {
  struct Case {
    const char* text;
    bool ok;
    std::size_t events;
  };
  const Case cases[] = {
      {"1a b 80 aaa\n\n  \n2 d\n", true, 2},
      {"1a b 80 aaa\n2 d\nnum_sp = 1  ctime = 0  time = 0\n3\n", false, 2},
      {"1a b 80 aaa\n2 abcd\n3\n", false, 1},
      {"1a b 80 aaa\n2 123456789\n", false, 1},
      {"1a b 80 aaa\n2 d 65536 aab\n", false, 1},
      {"1a b 80 aaa\n2 d 80x aab\n3\n", true, 3},
      {"1a b 80 aaa\n2 d 00080 aab\n3\n", true, 3},
      {"1a b 80 aaa\n2 d 100000 aab\n", false, 1},
      {"1a 45", true, 1},
      {"", true, 0},
  };
  for (Simd simd : kWays) {
    if (!simd_available(simd)) {
      continue;
    }
    for (const Case& c : cases) {
      std::vector<char> padded(c.text, c.text + std::strlen(c.text));
      padded.resize(padded.size() + kLaterLinesPadding, '\0');
      LaterLines got;
      EXPECT_EQ(decode_later_lines(padded.data(), std::strlen(c.text), 1, got, simd), c.ok)
          << name(simd) << " [" << c.text << "]";
      EXPECT_EQ(got.events.size(), c.events) << name(simd) << " [" << c.text << "]";
    }
  }
}

}  // namespace
}  // namespace rundata
