// One line of a break file decoded into the running event record. Event
// lines are compact: a hexadecimal time delta, then only the fields that
// differ from the previous event, told apart by their form. Start at t_read;
// the fragment-header readers below serve the callers that meet a header.
// The record, the line kinds and the clock are in break_line.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rundata/break_line.h"

namespace rundata {

// Decodes data (newline included or not) into lo. first is 1 until the first
// event line of a series is decoded; that line sets genotypes (1 when it
// carries a label). Malformed lines leave lo and both flags untouched.
int t_read(std::string_view data, last_out& lo, int& first, int& genotypes);

// The same for a line that is followed by at least kReadAhead readable
// bytes (the series reader's blocks are padded so): short lines are then
// decoded without a branch per byte.
inline constexpr std::size_t kReadAhead = 32;
int t_read_ahead(const char* data, std::size_t size, last_out& lo, int& first, int& genotypes);

// A line after the first of a series, read ahead as t_read_ahead reads it;
// the result is t_read's, and ev holds the fields of an event line.
int read_later_event(const char* data, std::size_t size, int genotypes, EventFields& ev);

// Bit i set when byte i of the 16 at p is a newline; p needs 16 readable
// bytes. Lets line ends be found without a call per line.
std::uint32_t newline_mask16(const char* p);

// The hexadecimal delta of an event line as written, for rewriting the line
// in full; 0 for a line that t_read would not take as an event.
std::uint32_t event_delta(std::string_view data);

// "num_sp = %d  ctime = %lu  time = %lu": the head of a fragment, giving the
// population of num_sp genotypes (or size classes) at its time.
struct FragmentHeader {
  std::int32_t num_sp = 0;
  std::uint32_t ctime = 0;
  std::uint32_t time = 0;
};
std::optional<FragmentHeader> read_fragment_header(std::string_view line);

// "%04ld%s %ld": one genotype ("---": a size class) and its living count.
struct PopulationLine {
  std::int32_t size = 0;
  char label[4] = {};
  std::int32_t count = 0;
};
std::optional<PopulationLine> read_population_line(std::string_view line);

// Whether s is a genotype label of an event: three lower-case letters.
bool is_event_label(std::string_view s);

}  // namespace rundata
