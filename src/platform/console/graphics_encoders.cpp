// The frame encoders. Sixel and half blocks are written here rather than
// through a library so that their bytes are ours to test: a sixel band is six
// pixel rows, painted colour by colour with run-length runs; half blocks set
// colours only when they change along a row.
#include "platform/console/graphics_encoders.h"

#include <algorithm>
#include <array>

#include "platform/console/terminal_colours.h"

namespace console {
namespace {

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

// One pixel is three bytes of RGB, which base64 writes as exactly four
// characters: each of the 16 colours has its fixed four.
std::array<std::array<char, 4>, 16> kitty_pixel_codes() {
  static constexpr char kBase64[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<std::array<char, 4>, 16> codes{};
  for (int c = 0; c < 16; ++c) {
    Rgb rgb = ega_rgb(c);
    std::uint32_t n = (rgb.r << 16) | (rgb.g << 8) | rgb.b;
    for (int k = 0; k < 4; ++k) {
      codes[c][k] = kBase64[(n >> (18 - 6 * k)) & 63];
    }
  }
  return codes;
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

// ESC [ H, then ESC P q " 1 ; 1 ; width ; height (square pixels, the size),
// # n ; 2 ; r ; g ; b for each colour used (percent), then per band of six
// rows: # n + data for each colour in it, '$' between colours, '-' between
// bands; ESC \ ends the image.
std::string encode_sixel(const Framebuffer& fb, int width, int height) {
  std::string out = "\x1b[H\x1bPq\"1;1;";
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

// ESC [ H, then ESC _ G a=T,f=24,s=w,v=h,c=cols,r=rows,i=1,p=1,q=2,C=1,m=1 ;
// base64 ESC \ and further chunks ESC _ G m=1 ; base64 ESC \, the last with
// m=0. C=1 keeps the cursor still so a full-screen image never scrolls.
std::string encode_kitty(const Framebuffer& fb, int cols, int rows) {
  static const std::array<std::array<char, 4>, 16> codes = kitty_pixel_codes();
  std::string data;
  data.reserve(static_cast<std::size_t>(fb.width) * fb.height * 4);
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      const std::array<char, 4>& code = codes[pixel(fb, x, y)];
      data.append(code.data(), code.size());
    }
  }
  constexpr std::size_t kChunk = 4096;
  std::string out = "\x1b[H";
  out.reserve(data.size() + (data.size() / kChunk + 1) * 16 + 100);
  std::size_t pos = 0;
  do {
    std::size_t n = std::min(kChunk, data.size() - pos);
    bool more = pos + n < data.size();
    out += "\x1b_G";
    if (pos == 0) {
      out += "a=T,f=24,s=";
      append_int(out, fb.width);
      out += ",v=";
      append_int(out, fb.height);
      out += ",c=";
      append_int(out, cols);
      out += ",r=";
      append_int(out, rows);
      out += ",i=";
      append_int(out, kKittyImageId);
      out += ",p=1,q=2,C=1,";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, pos, n);
    out += "\x1b\\";
    pos += n;
  } while (pos < data.size());
  return out;
}

// ESC _ G a=d,d=I,i=1,q=2 ESC \ : delete the image with its data.
std::string kitty_delete() {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(kKittyImageId) + ",q=2\x1b\\";
}

// Per row: ESC [ row ; 1 H, then for each cell ESC [ fg ; bg m when the pair
// changed (30-37/90-97, 40-47/100-107) and U+2580; ESC [ 0 m at the end.
std::string encode_half_blocks(const Framebuffer& fb, int cols, int rows) {
  std::string out;
  if (cols <= 0 || rows <= 0 || fb.width <= 0 || fb.height <= 0) {
    return out;
  }
  std::vector<std::uint8_t> scaled = scale(fb, cols, rows * 2);
  for (int r = 0; r < rows; ++r) {
    out += "\x1b[";
    append_int(out, r + 1);
    out += ";1H";
    const std::uint8_t* top = &scaled[static_cast<std::size_t>(2 * r) * cols];
    const std::uint8_t* bottom = top + cols;
    int last_fg = -1, last_bg = -1;
    for (int c = 0; c < cols; ++c) {
      int fg = ansi_from_pc(top[c]);
      int bg = ansi_from_pc(bottom[c]);
      if (fg != last_fg || bg != last_bg) {
        append_sgr_colour(out, fg, bg);
        last_fg = fg;
        last_bg = bg;
      }
      out += "\u2580";
    }
  }
  return out + "\x1b[0m";
}

}  // namespace console
