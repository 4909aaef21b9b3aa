// The read itself is the one part done under the lock, in piece order; the
// caller decodes its piece outside it. A compressed file is inflated as
// SeriesFile reads any: whole when it is small, else streamed through zlib.
#include "rundata/file_pieces.h"

#include <algorithm>
#include <cstring>

namespace rundata {

FilePieces::FilePieces(std::string path, std::uint64_t begin, std::size_t first, std::size_t most)
    : path_(std::move(path)),
      bytes_(std::clamp<std::size_t>(first, 1, std::max<std::size_t>(most, 1))),
      most_(std::max<std::size_t>(most, 1)),
      at_(begin) {}

std::uint32_t FilePieces::next_number() {
  std::lock_guard<std::mutex> lock(mutex_);
  return numbered_++;
}

bool FilePieces::ended() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

void FilePieces::abandon() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
  }
  turn_.notify_all();
}

// Opens the file and reads past the bytes before begin, which a replay
// read in order has handed out already.
bool FilePieces::start(std::vector<char>& text) {
  started_ = true;
  if (!file_.open(path_)) {
    return false;
  }
  text.resize(most_);
  for (std::uint64_t left = at_; left > 0;) {
    const std::ptrdiff_t got = file_.read(text.data(), std::min<std::uint64_t>(left, most_));
    if (got <= 0) {
      return false;  // shorter than it was: changed under us
    }
    left -= static_cast<std::uint64_t>(got);
  }
  return true;
}

FilePieces::Read FilePieces::read(std::uint32_t number,
                                  std::vector<char>& text,
                                  std::size_t padding,
                                  Piece& piece) {
  std::unique_lock<std::mutex> lock(mutex_);
  turn_.wait(lock, [&] { return reading_ == number || abandoned_; });
  if (abandoned_) {
    return Read::kAbandoned;
  }
  Read result = Read::kPiece;
  piece.begin = at_;
  piece.size = 0;
  if (!ended_ && !started_ && !start(text)) {
    ended_ = true;
    result = Read::kUnreadable;
  }
  if (!ended_) {
    const std::size_t carried = carry_.size();
    text.resize(carried + bytes_ + padding);
    std::copy(carry_.begin(), carry_.end(), text.begin());
    // Read until the piece is full or the file ends: a short read of a
    // compressed file may come before its error.
    std::size_t got = 0;
    bool at_end = false;
    while (got < bytes_) {
      const std::ptrdiff_t r = file_.read(text.data() + carried + got, bytes_ - got);
      if (r <= 0) {
        at_end = true;
        result = r < 0 ? Read::kUnreadable : Read::kPiece;
        break;
      }
      got += static_cast<std::size_t>(r);
    }
    piece.size = carried + got;
    carry_.clear();
    if (!at_end) {
      const void* last = memrchr(text.data(), '\n', piece.size);
      if (last == nullptr) {
        result = Read::kNoLineEnd;
      } else {
        const std::size_t cut = static_cast<const char*>(last) - text.data() + 1;
        carry_.assign(text.begin() + static_cast<std::ptrdiff_t>(cut),
                      text.begin() + static_cast<std::ptrdiff_t>(piece.size));
        piece.size = cut;
      }
    }
    at_ += piece.size;
    bytes_ = std::min(bytes_ * 2, most_);
    ended_ = at_end || result != Read::kPiece;
    if (ended_) {
      file_.close();  // the file is recorded as read now, not when the last job lets go
    }
  }
  piece.more = !ended_;
  ++reading_;
  lock.unlock();
  turn_.notify_all();
  text.resize(piece.size + padding);
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(piece.size), text.end(), '\0');
  return result;
}

}  // namespace rundata
