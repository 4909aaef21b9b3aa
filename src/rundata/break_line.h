// The break line and the simulated clock: the event record a line decodes
// into, what a decoder makes of a line, the fields of one event line, and
// the instruction clock (completed millions and the instructions within the
// current one) with its conversions. Everything of rundata/ that decodes a
// line stands on this header, and it on nothing of the program.
//
// The grammar is decoded in three places, which must agree line for line:
// t_read and t_read_ahead (break_reader.cpp, every line), decode_masked
// (line_masks.h, the short later lines, without a branch on their shape)
// and decode_later_lines (later_lines.cpp, a whole file of later lines
// through masks of its bytes). fuzz/later_lines.cpp holds the three to one
// another on the same bytes, and fuzz/break_line.cpp holds t_read to the
// format. break_writer.cpp writes the grammar.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rundata {

// Instructions in a million: the clock's unit.
inline constexpr std::uint32_t kMillion = 1000000;

// The decoded event; kept from line to line because omitted fields inherit.
struct last_out {
  std::uint32_t time = 0;   // instructions within the current million
  std::uint32_t ctime = 0;  // completed millions of instructions
  char bd = 0;              // 'b' birth; anything else counts as a death
  std::uint16_t size = 0;   // genome size in instructions
  char label[4] = {};       // three lower-case letters, or "" in a run without labels
};

// What a decoder made of a line.
inline constexpr int kHeaderLine = 0;  // a fragment header: nothing changed
inline constexpr int kEventLine = 1;   // an event, decoded into the record
inline constexpr int kBlankLine = 2;   // only blanks: nothing changed, not an event
inline constexpr int kBadLine = -1;    // outside the format: nothing changed

// The longest line of the format, newline not counted.
inline constexpr std::size_t kMaxLineLength = 78;

// The fields one event line gives, before they go into a record: for
// decoders that start a file without knowing the record before it.
inline constexpr unsigned kSetBd = 1, kSetSize = 2, kSetLabel = 4;
struct EventFields {
  std::uint32_t delta = 0;  // the time delta
  unsigned set = 0;         // kSetBd | kSetSize | kSetLabel: the fields given
  char bd = 0;              // the kind, when given
  std::uint16_t size = 0;   // the size, when given
  char label[4] = {};       // the label, when given; "" on a first line without labels
};

// The clock as one count: instructions since the run began.
constexpr std::uint64_t clock_instant(std::uint64_t ctime, std::uint64_t time) {
  return ctime * kMillion + time;
}
constexpr std::uint64_t clock_instant(const last_out& lo) {
  return clock_instant(lo.ctime, lo.time);
}
// The clock in millions of instructions, as the displays pace, space frames
// and compare with block times: the millions, then the share of the next.
constexpr double clock_millions(double ctime, double time) {
  return ctime + time / 1e6;
}
// An instant in millions of instructions, as the figures and tables show it.
constexpr double instant_millions(std::uint64_t instant) {
  return static_cast<double>(instant) / 1e6;
}

}  // namespace rundata
