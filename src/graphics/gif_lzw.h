// The LZW compression of a GIF image's pixels: the code table is a trie with a
// direct child array per code (2^code size entries, 16 for the sixteen-colour
// screen), so a pixel costs one table probe and no hashing. Its codes, code
// widths, clear codes and sub-blocks are those giflib writes for the same pixels
// (the tests hold it to that); it only compresses, and gif_dump.cpp hands its
// sub-blocks to giflib as raw code blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graphics {

class GifLzwEncoder {
 public:
  // The minimum code size of an image of bits bits per pixel (1 to 8), the
  // byte that opens its data.
  static int code_size(int bits) { return bits < 2 ? 2 : bits; }

  // An encoder for pixels of bits bits per pixel (1 to 8); every index put
  // must be below 2^bits.
  explicit GifLzwEncoder(int bits);

  // Appends pixels to the image, row after row as in the file.
  void put(const std::uint8_t* pixels, std::size_t count);

  // Ends the image and returns its data sub-blocks, each a length byte and up
  // to 255 bytes of codes, without the code size before them or the empty
  // block after them. The encoder is then spent.
  std::string finish();

 private:
  void emit(unsigned code);         // a code at the current width
  void emit_string(unsigned code);  // a string's code, then the width it leaves
  void restart();

  int code_size_;                           // the image's minimum code size
  unsigned clear_code_;                     // 2^code_size: the code that empties the table
  unsigned next_code_ = 0;                  // the code the next new string gets
  int code_bits_ = 0;                       // width of the codes written now
  std::unique_ptr<std::uint16_t[]> child_;  // code << code_size | pixel: the code of that
                                            // string with the pixel appended, 0 while none
  std::unique_ptr<std::uint16_t[]> run_;    // k << code_size | pixel: the code of the pixel
                                            // repeated k + 1 times, for k below run_length_
  std::vector<unsigned> run_length_;        // per pixel: how many of those codes there are
  int prefix_ = -1;               // the code of the pixels not yet written, -1 before the first
  std::uint64_t bit_buffer_ = 0;  // code bits not yet made into bytes, lowest first
  int bit_count_ = 0;             // how many there are
  std::string bytes_;             // the packed codes
};

}  // namespace graphics
