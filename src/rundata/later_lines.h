// A whole file of later lines decoded at once, for the workers that decode
// a file of a series without the record before it. The text is classified a
// chunk at a time into bit masks, and each line is decoded from its window
// of the masks; the rare line that does not fit takes the general path of
// the line reader. Start at decode_later_lines.
#pragma once

#include <cstddef>

#include "rundata/break_reader.h"
#include "rundata/byte_classes.h"
#include "rundata/event_chunks.h"

namespace rundata {

// The zero bytes the text must be followed by.
inline constexpr std::size_t kLaterLinesPadding = 128;

// What decode_later_lines made of a text.
struct LaterLines {
  explicit LaterLines(EventPool* pool = nullptr) : events(pool) {}

  EventChunks events;  // time counted from 0; fields not given yet are 0 or ""
  // For bd, size and label: the first event that gave the field, or the
  // number of events; the events before it take the field from the record
  // before the text.
  std::size_t known[3] = {0, 0, 0};
  // Decoded on from the record before the text: the events are whole, the
  // time counted on from that record's and known all 0.
  bool whole = false;
};

// Decodes every line of text[0, size) as a later line of a series under the
// label flag genotypes, appending to out (cleared first). Blank lines are
// skipped. False at the first line that is not an event (a fragment header
// or a line outside the format): the events before it are in out. Given
// the record before the text, the events are decoded on from it, whole.
bool decode_later_lines(const char* text,
                        std::size_t size,
                        int genotypes,
                        LaterLines& out,
                        Simd simd = simd_best(),
                        const last_out* before = nullptr);

}  // namespace rundata
