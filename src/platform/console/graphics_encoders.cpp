// The frame encoders. Sixel and half blocks are written here rather than
// through a library so that their bytes are ours to test: a sixel band is six
// pixel rows, painted colour by colour with run-length runs; half blocks set
// colours only when they change along a row. zlib packs the kitty images: a
// screen of mostly black is a few kilobytes instead of 1.2 MB of base64.
#include "platform/console/graphics_encoders.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "platform/console/block_texts.h"
#include "platform/console/cp437.h"
#include "platform/console/terminal_colours.h"

namespace console {
namespace {

// zlib's level for the kitty images: flat colour packs 2.6 times smaller at
// the default level than at the fastest, in 5 ms for the whole screen; the
// best level saves a little more in four times that.
constexpr int kPackLevel = Z_DEFAULT_COMPRESSION;

std::uint8_t pixel(const Framebuffer& fb, int x, int y) {
  std::size_t i = static_cast<std::size_t>(y) * fb.width + x;
  return i < fb.pixels.size() ? fb.pixels[i] & 0x0F : 0;
}

void append_int(std::string& out, long v) {
  out += std::to_string(v);
}

// The commonest non-black colour in the box [x0,x1) x [y0,y1), or black.
std::uint8_t box_colour(const Framebuffer& fb, int x0, int x1, int y0, int y1) {
  if (x1 - x0 == 1 && y1 - y0 == 1) {
    return pixel(fb, x0, y0);
  }
  std::array<int, 16> count{};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++count[pixel(fb, x, y)];
    }
  }
  auto best = std::max_element(count.begin() + 1, count.end());
  return *best > 0 ? static_cast<std::uint8_t>(best - count.begin()) : 0;
}

// The pixels of output slot i of n over size source pixels: [lo, hi), at
// least one.
std::pair<int, int> source_span(int i, int n, int size) {
  int lo = static_cast<int>(static_cast<long>(i) * size / n);
  int hi = static_cast<int>(static_cast<long>(i + 1) * size / n);
  return {lo, std::max(hi, lo + 1)};
}

// The framebuffer scaled to width x height. Growing repeats pixels;
// shrinking keeps thin lines: an output pixel shows the commonest non-black
// colour under it.
std::vector<std::uint8_t> scale(const Framebuffer& fb, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  std::vector<std::pair<int, int>> xs(width);
  for (int x = 0; x < width; ++x) {
    xs[x] = source_span(x, width, fb.width);
  }
  for (int y = 0; y < height; ++y) {
    auto [y0, y1] = source_span(y, height, fb.height);
    for (int x = 0; x < width; ++x) {
      out[static_cast<std::size_t>(y) * width + x] =
          box_colour(fb, xs[x].first, xs[x].second, y0, y1);
    }
  }
  return out;
}

// Sixel data bytes for one colour of a band: '?' + six bits a column, runs of
// more than three the same written "!n" + byte; trailing empty columns left out.
void append_sixel_row(std::string& out, const std::string& row) {
  std::size_t end = row.find_last_not_of('?');
  for (std::size_t i = 0; end != std::string::npos && i <= end;) {
    std::size_t j = i;
    while (j <= end && row[j] == row[i]) {
      ++j;
    }
    std::size_t run = j - i;
    if (run > 3) {
      out += '!';
      append_int(out, static_cast<long>(run));
      out += row[i];
    } else {
      out.append(run, row[i]);
    }
    i = j;
  }
}

// Standard base64 with padding.
std::string base64(const unsigned char* data, std::size_t size) {
  static constexpr char kBase64[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    std::uint32_t n = static_cast<std::uint32_t>(data[i]) << 16;
    if (i + 1 < size) {
      n |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    }
    if (i + 2 < size) {
      n |= data[i + 2];
    }
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < size ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < size ? kBase64[n & 63] : '=';
  }
  return out;
}

// The pixels [x0, x1) x [y0, y1) as RGB bytes, packed by zlib a row at a
// time. Empty if zlib fails.
std::vector<unsigned char> packed_rgb(const Framebuffer& fb, int x0, int x1, int y0, int y1) {
  std::array<std::array<unsigned char, 3>, 16> rgb_of{};
  for (int c = 0; c < 16; ++c) {
    Rgb rgb = ega_rgb(c);
    rgb_of[c] = {rgb.r, rgb.g, rgb.b};
  }
  z_stream z{};
  if (deflateInit(&z, kPackLevel) != Z_OK) {
    return {};
  }
  const int width = std::max(x1 - x0, 0);
  const std::size_t raw = static_cast<std::size_t>(width) * std::max(y1 - y0, 0) * 3;
  std::vector<unsigned char> packed(deflateBound(&z, static_cast<uLong>(raw)));
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  int result = Z_OK;
  for (int y = y0; y < y1 && result == Z_OK; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto& c = rgb_of[pixel(fb, x, y)];
      std::copy(c.begin(), c.end(), row.begin() + 3 * (x - x0));
    }
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    result = deflate(&z, y + 1 == y1 ? Z_FINISH : Z_NO_FLUSH);
  }
  if (y1 <= y0) {
    result = deflate(&z, Z_FINISH);
  }
  packed.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END ? packed : std::vector<unsigned char>{};
}

// The part of box on the framebuffer.
PixelBox clipped(const Framebuffer& fb, const PixelBox& box) {
  const int x0 = std::clamp(box.x, 0, std::max(fb.width, 0));
  const int x1 = std::clamp(box.x + box.width, x0, std::max(fb.width, 0));
  const int y0 = std::clamp(box.y, 0, std::max(fb.height, 0));
  const int y1 = std::clamp(box.y + box.height, y0, std::max(fb.height, 0));
  return {x0, y0, x1 - x0, y1 - y0};
}

// A kitty command of keys carrying the packed pixels of a
// rectangle: base64 in chunks of 4096, the first with the keys, each but
// the last with m=1, the last of several with m=0.
std::string kitty_command(const std::string& keys, const Framebuffer& fb, const PixelBox& b) {
  std::vector<unsigned char> packed = packed_rgb(fb, b.x, b.x + b.width, b.y, b.y + b.height);
  std::string data = base64(packed.data(), packed.size());
  constexpr std::size_t kChunk = 4096;
  std::string out;
  out.reserve(data.size() + (data.size() / kChunk + 1) * 16 + keys.size() + 8);
  std::size_t pos = 0;
  do {
    std::size_t n = std::min(kChunk, data.size() - pos);
    bool more = pos + n < data.size();
    out += "\x1b_G";
    if (pos == 0) {
      // a single chunk needs no m (0 is the default)
      out += keys;
      out += more ? ",m=1;" : ";";
    } else {
      out += more ? "m=1;" : "m=0;";
    }
    out.append(data, pos, n);
    out += "\x1b\\";
    pos += n;
  } while (pos < data.size());
  return out;
}

void append_sgr_colour(std::string& out, int fg, int bg) {
  out += "\x1b[";
  append_int(out, fg < 8 ? 30 + fg : 90 + fg - 8);
  out += ';';
  append_int(out, bg < 8 ? 40 + bg : 100 + bg - 8);
  out += 'm';
}

}  // namespace

Rgb ega_rgb(int index) {
  static constexpr Rgb kEga[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  return kEga[index & 0x0F];
}

// ESC P q " 1 ; 1 ; width ; height (square pixels, the size),
// # n ; 2 ; r ; g ; b for each colour used (percent), then per band of six
// rows: # n + data for each colour in it, '$' between colours, '-' between
// bands; ESC \ ends the image.
std::string encode_sixel(const Framebuffer& fb, int width, int height) {
  std::string out = "\x1bPq\"1;1;";
  append_int(out, width);
  out += ';';
  append_int(out, height);
  if (width <= 0 || height <= 0 || fb.width <= 0 || fb.height <= 0) {
    return out + "\x1b\\";
  }
  std::vector<std::uint8_t> scaled = scale(fb, width, height);
  std::array<bool, 16> used{};
  for (std::uint8_t c : scaled) {
    used[c] = true;
  }
  for (int c = 0; c < 16; ++c) {
    if (used[c]) {
      Rgb rgb = ega_rgb(c);
      out += '#';
      append_int(out, c);
      out += ";2;";
      append_int(out, (rgb.r * 100 + 127) / 255);
      out += ';';
      append_int(out, (rgb.g * 100 + 127) / 255);
      out += ';';
      append_int(out, (rgb.b * 100 + 127) / 255);
    }
  }
  std::array<std::string, 16> rows;
  for (int band = 0; band < height; band += 6) {
    for (std::string& r : rows) {
      r.assign(width, '?');
    }
    std::array<bool, 16> in_band{};
    for (int dy = 0; dy < 6 && band + dy < height; ++dy) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t c = scaled[static_cast<std::size_t>(band + dy) * width + x];
        rows[c][x] = static_cast<char>(rows[c][x] + (1 << dy));
        in_band[c] = true;
      }
    }
    if (band > 0) {
      out += '-';
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!in_band[c]) {
        continue;
      }
      if (!first) {
        out += '$';
      }
      first = false;
      out += '#';
      append_int(out, c);
      append_sixel_row(out, rows[c]);
    }
  }
  return out + "\x1b\\";
}

// ESC _ G a=T,f=24,o=z,s=w,v=h,c=cols,r=rows,i=1,p=1,q=2,C=1,m=1 ; base64
// ESC \ and further chunks ESC _ G m=1 ; base64 ESC \, the last with m=0.
// C=1 keeps the cursor still so a full-screen image never scrolls.
std::string encode_kitty_part(const Framebuffer& fb, const PixelBox& part, int cols, int rows,
                              int id) {
  const PixelBox b = clipped(fb, part);
  std::string keys = "a=T,f=24,o=z,s=" + std::to_string(b.width) + ",v=" + std::to_string(b.height) +
                     ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows) +
                     ",i=" + std::to_string(id) + ",p=1,q=2,C=1";
  return kitty_command(keys, fb, b);
}

// ESC _ G a=f,r=1,i=id,x=X,y=Y,s=w,v=h,f=24,o=z,q=2 ; base64 ESC \ (in
// chunks as above): the pixels of the box written into frame 1 of the
// image, which every placement of it shows.
std::string encode_kitty_edit(const Framebuffer& fb, const PixelBox& box, int id) {
  const PixelBox b = clipped(fb, box);
  std::string keys = "a=f,r=1,i=" + std::to_string(id) + ",x=" + std::to_string(b.x) +
                     ",y=" + std::to_string(b.y) + ",s=" + std::to_string(b.width) +
                     ",v=" + std::to_string(b.height) + ",f=24,o=z,q=2";
  return kitty_command(keys, fb, b);
}

// ESC _ G a=d,d=I,i=id,q=2 ESC \ : delete the image with its data.
std::string kitty_delete(int id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

std::vector<BlockCell> half_block_cells(const Framebuffer& fb, int cols, int rows) {
  if (cols <= 0 || rows <= 0 || fb.width <= 0 || fb.height <= 0) {
    return {};
  }
  std::vector<std::uint8_t> scaled = scale(fb, cols, rows * 2);
  std::vector<TextCell> texts = text_cells(fb, cols, rows);
  std::vector<BlockCell> cells(static_cast<std::size_t>(cols) * rows);
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* top = &scaled[static_cast<std::size_t>(2 * r) * cols];
    const std::uint8_t* bottom = top + cols;
    for (int c = 0; c < cols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * cols + c;
      const TextCell& text = texts[i];
      cells[i] = {text.used ? text.ch : U'\u2580',
                  static_cast<std::uint8_t>(ansi_from_pc(text.used ? text.colour : top[c])),
                  static_cast<std::uint8_t>(ansi_from_pc(text.used ? 0 : bottom[c]))};
    }
  }
  return cells;
}

// Per run of cells: ESC [ row ; col H, then for each cell ESC [ fg ; bg m
// when the pair changed (30-37/90-97, 40-47/100-107) and its character;
// ESC [ 0 m at the end.
std::string encode_half_block_changes(const std::vector<BlockCell>& before,
                                      const std::vector<BlockCell>& after, int cols, int rows) {
  // A run ends at this many unchanged cells: writing fewer costs less than
  // moving the cursor and setting the colours again.
  constexpr int kCellGap = 4;
  std::string out;
  const std::size_t size = static_cast<std::size_t>(std::max(cols, 0)) * std::max(rows, 0);
  if (after.size() != size || size == 0) {
    return out;
  }
  const bool all = before.size() != size;
  for (int r = 0; r < rows; ++r) {
    const BlockCell* now = &after[static_cast<std::size_t>(r) * cols];
    const BlockCell* was = all ? nullptr : &before[static_cast<std::size_t>(r) * cols];
    for (int c = 0; c < cols;) {
      if (was != nullptr && now[c] == was[c]) {
        ++c;
        continue;
      }
      // the run ends where kCellGap cells in a row are unchanged
      int end = c + 1, same = 0;
      for (int k = c + 1; was != nullptr && k < cols && same < kCellGap; ++k) {
        same = now[k] == was[k] ? same + 1 : 0;
        if (same == 0) {
          end = k + 1;
        }
      }
      if (was == nullptr) {
        end = cols;
      }
      out += "\x1b[";
      append_int(out, r + 1);
      out += ';';
      append_int(out, c + 1);
      out += 'H';
      int last_fg = -1, last_bg = -1;
      for (int k = c; k < end; ++k) {
        if (now[k].fg != last_fg || now[k].bg != last_bg) {
          append_sgr_colour(out, now[k].fg, now[k].bg);
          last_fg = now[k].fg;
          last_bg = now[k].bg;
        }
        append_utf8(out, now[k].ch);
      }
      c = end;
    }
  }
  return out.empty() ? out : out + "\x1b[0m";
}

std::string encode_half_blocks(const Framebuffer& fb, int cols, int rows) {
  return encode_half_block_changes({}, half_block_cells(fb, cols, rows), cols, rows);
}

}  // namespace console
