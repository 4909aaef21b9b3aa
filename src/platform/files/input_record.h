// What a command read, for its provenance: each input file's name, size and
// SHA-256, hashed from the bytes its reader reads as it reads them, so that
// a record costs no second pass over a run. Off until a command asks for
// it; then every input opened through input_file.h, and every file of a
// break series, is recorded when it is closed. Start at InputDigest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nettle/sha2.h>

namespace files {

struct InputRecord {
  std::string name;    // the path it was opened by
  std::uint64_t size;  // its bytes as stored (compressed, for a .gz)
  std::string sha256;  // of those bytes, in lower-case hexadecimal
};

// Starts recording the inputs read from here on (and forgets any recorded).
void input_record_start();
bool input_record_on();
// The inputs recorded, each once, in the order their reading ended.
std::vector<InputRecord> input_records();
// Back to not recording, for tests.
void input_record_reset();

// The hash of one open input. Its reader hands it every stretch of bytes
// it reads with the offset they were read at; a stretch that goes on from
// what was hashed is hashed. At end() the bytes its reader never reached
// (a reader that stopped early, or one that seeks, as the genebank's does)
// are read and hashed, from where the hash stands, and the file recorded.
// A file that was opened but never read (a check that it opens) is not.
class InputDigest {
 public:
  // Starts on the file at path, open on fd, when recording is on.
  void begin(const std::string& path, int fd);
  void read_at(std::uint64_t offset, const void* bytes, std::size_t n);
  // The file is read again from its start: the hash starts again.
  void restart();
  void end();
  bool active() const { return fd_ >= 0; }

 private:
  int fd_ = -1;       // the file's descriptor while recording, else -1
  std::string path_;  // its name
  sha256_ctx ctx_{};  // the hash of bytes [0, hashed_)
  std::uint64_t hashed_ = 0;
  bool read_ = false;  // its reader read from it
};

}  // namespace files
