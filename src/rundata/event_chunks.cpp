// The pool keeps every chunk given back until it is trimmed: a replay takes
// and gives chunks all the time, and pages kept cost nothing to touch again.
#include "rundata/event_chunks.h"

#include <utility>

namespace rundata {

// Stores a growing list of events in fixed-size chunks that are reused through a shared pool.
// EventChunks::append draws a chunk when the last one is full; ChunkReturn, run when a chunk's
// owner lets it go, gives it to the pool, or deletes it if there is none. The pool's list is
// guarded by its mutex, and a new chunk is allocated outside the lock.
std::unique_ptr<EventChunk> EventPool::take() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!free_.empty()) {
      std::unique_ptr<EventChunk> chunk = std::move(free_.back());
      free_.pop_back();
      return chunk;
    }
  }
  return std::make_unique<EventChunk>();
}

void EventPool::give(std::unique_ptr<EventChunk> chunk) {
  std::lock_guard<std::mutex> lock(mutex_);
  free_.push_back(std::move(chunk));
}

std::vector<std::unique_ptr<EventChunk>> EventPool::take_free() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(free_, {});
}

void ChunkReturn::operator()(EventChunk* chunk) const {
  // The pool is reached through a plain pointer, so it must outlive the chunks that name it.
  if (pool != nullptr) {
    pool->give(std::unique_ptr<EventChunk>(chunk));
  } else {
    delete chunk;
  }
}

void EventChunks::clear() {
  chunks_.clear();
  size_ = 0;
}

std::span<last_out> EventChunks::room() {
  const std::size_t at = size_ % kEventsPerChunk;
  if (at == 0 && size_ == chunks_.size() * kEventsPerChunk) {
    chunks_.emplace_back(pool_ != nullptr ? pool_->take().release() : new EventChunk,
                         ChunkReturn{pool_});
  }
  return std::span(chunks_.back()->events).subspan(at);
}

void EventChunks::hand_over(std::deque<Held>& out) {
  for (std::size_t k = 0; k < chunks_.size(); ++k) {
    // The span is taken first, since the move below empties chunks_[k].
    const std::span<const last_out> events = chunk(k);
    out.push_back({std::move(chunks_[k]), events});
  }
  // The moved pointers are null by now, so this returns no chunk to the pool and just resets the
  // list.
  clear();
}

}  // namespace rundata
