// Text in the 8x8 bitmap font, magnified by the text size: each font pixel
// becomes a size x size square. Only the set pixels of a glyph are drawn, so
// what was under the text shows through (a changing value is erased first
// with a colour-0 bar). Pixels off the screen are clipped one by one. Each
// text is also noted beside the pixels, for consoles that write it as
// characters.
#include <algorithm>

#include "platform/device/device.h"
#include "platform/device/font8x8.h"
#include "platform/device/plot.h"

namespace device {
namespace {

// Magnifications the built-in font offers.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 10;
// Texts noted at most: a display redraws its few labels in place, so only a
// screen that is never cleared comes near it; the oldest go first.
constexpr std::size_t kMaxLabels = 256;

void draw_glyph(int x, int y, std::uint8_t code, int size, int color) {
  for (int row = 0; row < 8; ++row) {
    std::uint8_t bits = kFont8x8[code][row];
    for (int col = 0; col < 8; ++col) {
      if ((bits & (0x80 >> col)) == 0) {
        continue;
      }
      for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
          device_plot(x + col * size + dx, y + row * size + dy, color);
        }
      }
    }
  }
}

// A text at the place of another replaces it: a changing value is erased and
// redrawn where it was.
void note_label(int x, int y, int size, const char* text) {
  std::vector<console::TextLabel>& labels = device_state.fb.labels;
  std::erase_if(labels, [&](const console::TextLabel& l) { return l.x == x && l.y == y; });
  if (labels.size() >= kMaxLabels) {
    labels.erase(labels.begin());
  }
  labels.push_back({x, y, size, static_cast<std::uint8_t>(device_state.color & 0x0F), text});
}

}  // namespace

// Only the built-in font exists; the font and direction are not used.
void settextstyle(int /*font*/, int /*direction*/, int size) {
  device_state.text_size = size < kMinSize ? kMinSize : size > kMaxSize ? kMaxSize : size;
}

void outtextxy(int x, int y, const char* text) {
  int size = device_state.text_size;
  note_label(x, y, size, text);
  long step = 8L * size;
  for (long i = 0; text[i] != '\0'; ++i) {
    long cx = x + i * step;
    if (cx > getmaxx()) {
      break;
    }
    draw_glyph(static_cast<int>(cx), y, static_cast<std::uint8_t>(text[i]), size,
               device_state.color);
  }
  ++device_state.fb.version;
}

}  // namespace device
