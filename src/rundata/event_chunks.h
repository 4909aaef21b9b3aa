// Decoded events kept in chunks of a fixed size rather than in one array a
// file. A replay that decodes files ahead takes every chunk from one pool
// and gives it back once its events are done with, so that its memory is
// what the events in flight need: not, as with an array a file, the largest
// file each array ever held, which grows with the length of the series.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "rundata/break_line.h"

namespace rundata {

// 128 KiB of events: few enough chunks a file that taking them costs
// nothing, and small enough that a file's last chunk wastes little.
inline constexpr std::size_t kEventsPerChunk = 8192;

struct EventChunk {
  std::array<last_out, kEventsPerChunk> events;
};

// The chunks of a replay, shared by the threads that decode and the one
// that hands the events out.
class EventPool {
 public:
  EventPool() = default;
  EventPool(const EventPool&) = delete;
  EventPool& operator=(const EventPool&) = delete;

  // A chunk no one holds, made when there is none.
  std::unique_ptr<EventChunk> take();
  void give(std::unique_ptr<EventChunk> chunk);
  // The chunks no one holds, taken out of the pool to be freed.
  std::vector<std::unique_ptr<EventChunk>> take_free();

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<EventChunk>> free_;
};

// Gives a chunk back to its pool; without one, frees it.
struct ChunkReturn {
  EventPool* pool = nullptr;
  void operator()(EventChunk* chunk) const;
};
using ChunkPtr = std::unique_ptr<EventChunk, ChunkReturn>;

// The events of one text, in order, in chunks from a pool (or of their own
// without one).
class EventChunks {
 public:
  explicit EventChunks(EventPool* pool = nullptr) : pool_(pool) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Gives every chunk back.
  void clear();
  // The free slots after the last event, in the last chunk or in a new one
  // when that is full: a decoder writes its events there, then grows the
  // events by as many as it wrote, so that they are never copied.
  std::span<last_out> room();
  void grow(std::size_t n) { size_ += n; }

  last_out& operator[](std::size_t i) {
    return chunks_[i / kEventsPerChunk]->events[i % kEventsPerChunk];
  }
  const last_out& operator[](std::size_t i) const {
    return chunks_[i / kEventsPerChunk]->events[i % kEventsPerChunk];
  }
  const last_out& back() const { return (*this)[size_ - 1]; }

  std::size_t chunk_count() const { return chunks_.size(); }
  // The events of chunk k.
  std::span<last_out> chunk(std::size_t k) {
    return std::span(chunks_[k]->events).first(chunk_size(k));
  }
  // Hands out every chunk with its events, in order, and is empty after.
  struct Held {
    ChunkPtr chunk;
    std::span<const last_out> events;
  };
  void hand_over(std::deque<Held>& out);

 private:
  std::size_t chunk_size(std::size_t k) const {
    return k + 1 < chunks_.size() ? kEventsPerChunk : size_ - k * kEventsPerChunk;
  }

  EventPool* pool_;
  std::vector<ChunkPtr> chunks_;
  std::size_t size_ = 0;
};

}  // namespace rundata
