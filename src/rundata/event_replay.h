// What every replay of a break-file series hands out, step by step: events
// (one at a time from the plain Replay, in batches from the read-ahead
// BatchReplay), fragment headers, the end, or a bad line. The displays and
// the summaries read either through this one interface. Start at next().
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "rundata/break_reader.h"

namespace rundata {

// What the next step of a replay met.
enum class Step {
  kEvent,   // events, decoded into the record
  kHeader,  // a fragment header; header() holds it, population() reads its lines
  kEnd,     // the series has ended
  kBad,     // a line outside the format or a read error; error() says where
};

class EventReplay {
 public:
  virtual ~EventReplay() = default;

  // Opens the series; false when its first file cannot be opened.
  virtual bool open(std::string_view directory, std::string_view first_name) = 0;
  // kEvent: events() holds the next events, at least one. kHeader: the
  // fragment header is in header(), and the record's clock already stands
  // at its time, so the events after it count on from there; population()
  // reads its lines. kEnd; kBad: error() says why.
  virtual Step next() = 0;
  // The events of the last kEvent step, valid until the next step.
  virtual std::span<const last_out> events() const = 0;
  // The running record: the clock the following events count on from.
  virtual last_out& record() = 0;
  // The label flag, 1 when the run's events carry labels: the first event
  // line sets it, or the caller from a fragment header's first population
  // line.
  virtual int& labels() = 0;
  virtual const FragmentHeader& header() const = 0;
  // The next population line of the current header, from the same file.
  // False at a line outside the format or the file's end (error() says).
  virtual bool population(PopulationLine& p) = 0;
  // Refuses the population line read last, which is in the format but holds
  // what the caller cannot (a count past 32 bits): error() then names it as
  // a bad line, like a line outside the format.
  virtual void refuse_population() = 0;
  // "bad line 17 in break.3" or "cannot read break.3", after kBad.
  virtual const std::string& error() const = 0;
  // Whether the replay ended at a failure rather than a bad line: every
  // later step is kEnd, and error() keeps the reason.
  virtual bool failed() const = 0;
};

}  // namespace rundata
