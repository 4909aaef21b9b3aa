// A break file too large to be held whole, read in pieces from one stream
// (plain, or inflated as it is read) by the jobs that decode them. Each
// piece ends after its last newline, and the line it cut is carried into
// the next. Pieces are numbered as they are handed to jobs and read in that
// order, whichever thread reads each, so that the file is read once, front
// to back, as a compressed file must be and as its digest expects, while
// the pieces are decoded side by side. Start at FilePieces::read.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "rundata/series_file.h"

namespace rundata {

class FilePieces {
 public:
  // The bytes of the file at path from `begin` on (decompressed), in pieces
  // of about `first` bytes, then twice as many each, up to `most`.
  FilePieces(std::string path, std::uint64_t begin, std::size_t first, std::size_t most);
  FilePieces(const FilePieces&) = delete;
  FilePieces& operator=(const FilePieces&) = delete;

  // The number of the next piece, from 0, for the job that will read it.
  std::uint32_t next_number();

  // Where a piece lies in the file, and whether the file goes on after it.
  struct Piece {
    std::uint64_t begin = 0;  // its first byte's offset (decompressed)
    std::size_t size = 0;     // its bytes in text
    bool more = false;        // bytes follow it: a later piece holds them
  };
  enum class Read {
    kPiece,       // text[0, size) holds the piece, padding zero bytes after it
    kNoLineEnd,   // no newline in a whole piece: a line longer than any the format has
    kUnreadable,  // the file cannot be opened or read, or is damaged
    kAbandoned,   // the pieces are no longer wanted
  };
  // Waits for the pieces numbered before this one to be read, then reads it
  // into text. A piece past the file's end is an empty kPiece.
  Read read(std::uint32_t number, std::vector<char>& text, std::size_t padding, Piece& piece);
  // Whether the last piece has been read: later pieces are empty.
  bool ended();
  // Wakes every job waiting for its turn: it reads nothing.
  void abandon();

 private:
  bool start(std::vector<char>& text);

  std::mutex mutex_;
  std::condition_variable turn_;  // the piece whose turn it is has changed
  const std::string path_;
  std::size_t bytes_;       // the size of the next piece
  const std::size_t most_;  // and of the largest
  SeriesFile file_;
  bool started_ = false;        // the file has been opened and passed to begin
  std::uint64_t at_ = 0;        // offset of the carried bytes
  std::vector<char> carry_;     // the bytes after the last newline of the piece read last
  std::uint32_t reading_ = 0;   // the piece whose turn it is
  std::uint32_t numbered_ = 0;  // pieces handed to jobs
  bool ended_ = false;          // read to the end, or failed: no more pieces
  bool abandoned_ = false;
};

}  // namespace rundata
