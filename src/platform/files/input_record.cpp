// The records are kept under a lock: the decoding threads of a replay end
// their files each on its own thread.
#include "platform/files/input_record.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace files {
namespace {

struct RecordState {
  std::mutex lock;                   // guards the fields below
  bool on = false;                   // inputs are being recorded
  std::vector<InputRecord> records;  // those whose reading ended
};
RecordState record_state;

// Two digits a byte, high half first, so 0x0A gives "0a" and n bytes give 2n characters.
std::string hex(const std::uint8_t* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace

void input_record_start() {
  std::lock_guard<std::mutex> held(record_state.lock);
  record_state.on = true;
  record_state.records.clear();
}

bool input_record_on() {
  std::lock_guard<std::mutex> held(record_state.lock);
  return record_state.on;
}

std::vector<InputRecord> input_records() {
  std::lock_guard<std::mutex> held(record_state.lock);
  // The copy is made while the lock is held, so the caller's list stays as it is when other
  // threads end their files.
  return record_state.records;
}

void input_record_reset() {
  std::lock_guard<std::mutex> held(record_state.lock);
  record_state.on = false;
  record_state.records.clear();
}

void InputDigest::begin(const std::string& path, int fd) {
  // Whether this file is recorded is settled here: with fd_ at -1, read_at() and end() return at
  // once, even if recording starts later.
  fd_ = input_record_on() ? fd : -1;
  path_ = path;
  restart();
}

void InputDigest::restart() {
  sha256_init(&ctx_);
  hashed_ = 0;
  read_ = false;
}

void InputDigest::read_at(std::uint64_t offset, const void* bytes, std::size_t n) {
  if (fd_ < 0) {
    return;
  }
  // Set for a read of 0 bytes too, so an empty file read to its end is still recorded.
  read_ = true;
  const std::uint64_t stretch_end = offset + n;
  // With hashed_ at 100, 50 bytes read at 80 skip 20 and hash 30, leaving hashed_ at 130. A
  // stretch starting at 200 would leave a gap, so it is passed over and end() reads those bytes
  // itself.
  if (offset <= hashed_ && stretch_end > hashed_) {
    const std::size_t skip = static_cast<std::size_t>(hashed_ - offset);
    sha256_update(&ctx_, n - skip, static_cast<const std::uint8_t*>(bytes) + skip);
    hashed_ = stretch_end;
  }
}

void InputDigest::end() {
  if (fd_ < 0) {
    return;
  }
  const int fd = fd_;
  // A second end() does nothing. The descriptor is not closed here and must stay open until end()
  // returns.
  fd_ = -1;
  if (!read_) {
    return;
  }
  std::uint8_t block[64 << 10];
  for (;;) {
    ssize_t got = ::pread(fd, block, sizeof block, static_cast<off_t>(hashed_));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    sha256_update(&ctx_, static_cast<std::size_t>(got), block);
    hashed_ += static_cast<std::uint64_t>(got);
  }
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx_, SHA256_DIGEST_SIZE, digest);
  InputRecord record{path_, hashed_, hex(digest, SHA256_DIGEST_SIZE)};
  // Locked only after the reading and hashing, so threads ending other files do not wait for them.
  std::lock_guard<std::mutex> held(record_state.lock);
  if (!record_state.on) {
    return;
  }
  auto same = [&](const InputRecord& r) { return r.name == record.name; };
  if (std::none_of(record_state.records.begin(), record_state.records.end(), same)) {
    record_state.records.push_back(std::move(record));
  }
}

}  // namespace files
