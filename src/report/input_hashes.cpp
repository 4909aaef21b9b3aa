// An input its reader hashed as it read it (platform/files/input_record.h)
// is taken from there; any other is read and hashed here with nettle's
// SHA-256, a block at a time.
#include "report/input_hashes.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/files/input_record.h"
#include "platform/files/paths.h"

namespace report {

std::vector<InputHash> hash_inputs(const std::vector<std::string>& paths) {
  std::vector<InputHash> hashes;
  std::vector<std::uint8_t> block(1 << 16);
  const std::vector<files::InputRecord> read = files::input_records();
  for (const std::string& path : paths) {
    InputHash h{path, 0, {}};
    auto it = std::find_if(read.begin(), read.end(),
                           [&](const files::InputRecord& r) { return r.name == path; });
    if (it != read.end()) {
      h.size = it->size;
      h.sha256 = it->sha256;
      hashes.push_back(std::move(h));
      continue;
    }
    std::unique_ptr<std::FILE, decltype(&std::fclose)> f(
        std::fopen(files::resolve(path).c_str(), "rb"), &std::fclose);
    if (f) {
      sha256_ctx ctx;
      sha256_init(&ctx);
      std::size_t got = 0;
      while ((got = std::fread(block.data(), 1, block.size(), f.get())) > 0) {
        sha256_update(&ctx, got, block.data());
        h.size += got;
      }
      if (!std::ferror(f.get())) {
        std::uint8_t digest[SHA256_DIGEST_SIZE];
        sha256_digest(&ctx, SHA256_DIGEST_SIZE, digest);
        static const char* hex = "0123456789abcdef";
        for (std::uint8_t b : digest) {
          h.sha256 += hex[b >> 4];
          h.sha256 += hex[b & 15];
        }
      }
    }
    hashes.push_back(std::move(h));
  }
  return hashes;
}

}  // namespace report
