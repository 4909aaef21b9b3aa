// GIF LZW: the table starts with a clear code; a string that is not in it writes
// its prefix's code and becomes the next code; the codes widen by one bit once
// the next code no longer fits (to 12 bits at most), and when the table holds
// 4095 codes a clear code empties it. A new code's row of children is emptied as
// the code is made, so a clear costs only the roots' rows. The screens are mostly
// long runs of one colour, so each colour also keeps the codes of its runs, and
// a run is walked in one step instead of a table probe a pixel.
#include "graphics/gif_lzw.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace graphics {

namespace {

constexpr unsigned kMaxCodeBits = 12;
constexpr unsigned kTableFull = 4095;  // no string gets this code: a clear code comes first
constexpr std::size_t kSubBlock = 255;

// How many of the first limit pixels are pixel, eight at a time.
std::size_t same_pixels(const std::uint8_t* pixels, std::size_t limit, unsigned pixel) {
  const std::uint64_t all = 0x0101010101010101u * pixel;
  std::size_t n = 0;
  for (; n + 8 <= limit; n += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, pixels + n, 8);
    if (word != all) {
      // The first pixel that differs: the lowest differing byte in memory order.
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(word ^ all)
                                                                 : std::countl_zero(word ^ all);
      return n + static_cast<std::size_t>(bit) / 8;
    }
  }
  while (n < limit && pixels[n] == pixel) {
    ++n;
  }
  return n;
}

}  // namespace

GifLzwEncoder::GifLzwEncoder(int bits)
    : code_size_(code_size(bits)),
      clear_code_(1u << code_size_),
      // Neither table is cleared here: a row is emptied as its code is made.
      child_(new std::uint16_t[static_cast<std::size_t>(kTableFull + 1) << code_size_]),
      run_(new std::uint16_t[static_cast<std::size_t>(kTableFull + 1) << code_size_]),
      run_length_(clear_code_) {
  restart();
  emit(clear_code_);
}

void GifLzwEncoder::restart() {
  next_code_ = clear_code_ + 2;
  code_bits_ = code_size_ + 1;
  std::fill_n(child_.get(), clear_code_ << code_size_, 0);
  for (unsigned pixel = 0; pixel < clear_code_; ++pixel) {
    run_[pixel] = static_cast<std::uint16_t>(pixel);
    run_length_[pixel] = 1;
  }
}

void GifLzwEncoder::emit(unsigned code) {
  bit_buffer_ |= static_cast<std::uint64_t>(code) << bit_count_;
  bit_count_ += code_bits_;
  if (bit_count_ >= 32) {
    const char word[4] = {static_cast<char>(bit_buffer_), static_cast<char>(bit_buffer_ >> 8),
                          static_cast<char>(bit_buffer_ >> 16),
                          static_cast<char>(bit_buffer_ >> 24)};
    bytes_.append(word, 4);
    bit_buffer_ >>= 32;
    bit_count_ -= 32;
  }
}

// The width grows once a string's code is written, before the next code is
// made: from then on that code may need one bit more.
void GifLzwEncoder::emit_string(unsigned code) {
  emit(code);
  if (next_code_ >= 1u << code_bits_ && code_bits_ < static_cast<int>(kMaxCodeBits)) {
    ++code_bits_;
  }
}

void GifLzwEncoder::put(const std::uint8_t* pixels, std::size_t count) {
  if (count == 0) {
    return;
  }
  std::size_t i = 0;
  unsigned prefix = 0;
  if (prefix_ < 0) {
    prefix = pixels[i++];
  } else {
    prefix = static_cast<unsigned>(prefix_);
  }
  const int shift = code_size_;
  std::uint16_t* child = child_.get();
  std::uint16_t* run = run_.get();
  while (i < count) {
    unsigned pixel = pixels[i];
    if (pixel == prefix) {
      // A lone pixel followed by itself: the walk goes down the codes of its
      // run for as far as the pixels repeat it, in one step.
      const std::size_t steps =
          same_pixels(pixels + i, std::min<std::size_t>(run_length_[pixel] - 1, count - i), pixel);
      prefix = run[steps << shift | pixel];
      i += steps;
      if (i == count) {
        break;
      }
      pixel = pixels[i];
    }
    const std::size_t slot = static_cast<std::size_t>(prefix) << shift | pixel;
    const unsigned longer = child[slot];
    ++i;
    if (longer != 0) {
      prefix = longer;
      continue;
    }
    emit_string(prefix);
    if (next_code_ >= kTableFull) {
      emit(clear_code_);
      restart();
    } else {
      child[slot] = static_cast<std::uint16_t>(next_code_);
      std::fill_n(child + (static_cast<std::size_t>(next_code_) << shift), 1u << shift, 0);
      unsigned& length = run_length_[pixel];
      if (run[static_cast<std::size_t>(length - 1) << shift | pixel] == prefix) {
        run[static_cast<std::size_t>(length) << shift | pixel] =
            static_cast<std::uint16_t>(next_code_);
        ++length;
      }
      ++next_code_;
    }
    prefix = pixel;
  }
  prefix_ = static_cast<int>(prefix);
}

std::string GifLzwEncoder::finish() {
  if (prefix_ >= 0) {
    emit_string(static_cast<unsigned>(prefix_));
  }
  emit(clear_code_ + 1);  // the end of the image
  for (; bit_count_ > 0; bit_count_ -= 8) {
    bytes_.push_back(static_cast<char>(bit_buffer_));
    bit_buffer_ >>= 8;
  }
  std::string blocks;
  blocks.reserve(bytes_.size() + bytes_.size() / kSubBlock + 1);
  for (std::size_t at = 0; at < bytes_.size(); at += kSubBlock) {
    const std::size_t length = std::min(kSubBlock, bytes_.size() - at);
    blocks.push_back(static_cast<char>(length));
    blocks.append(bytes_, at, length);
  }
  bytes_.clear();
  return blocks;
}

}  // namespace graphics
