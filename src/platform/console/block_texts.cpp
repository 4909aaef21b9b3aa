// Texts placed one label at a time, oldest first, so that labels drawn top
// to bottom keep their order; what a label's characters need is known
// before any is written, so a label goes whole to one row or not at all.
#include "platform/console/block_texts.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/console/cp437.h"

namespace console {
namespace {

struct Box {
  int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box char_box(const TextLabel& l, int i) {
  const int step = 8 * l.size;
  return {l.x + i * step, l.y, l.x + (i + 1) * step, l.y + step};
}

// Some pixel of the character's glyph box is in the label's colour (a bar
// drawn over it, or a colour-0 erase, leaves none).
bool has_own_pixels(const Framebuffer& fb, const TextLabel& l, int i) {
  const Box b = char_box(l, i);
  for (int y = std::max(b.y0, 0); y < std::min(b.y1, fb.height); ++y) {
    for (int x = std::max(b.x0, 0); x < std::min(b.x1, fb.width); ++x) {
      if ((fb.pixels[static_cast<std::size_t>(y) * fb.width + x] & 0x0F) == l.colour) {
        return true;
      }
    }
  }
  return false;
}

// A later text has a glyph (not a blank) on the character's place.
bool drawn_over(const std::vector<TextLabel>& labels, std::size_t k, int i) {
  const Box b = char_box(labels[k], i);
  for (std::size_t j = k + 1; j < labels.size(); ++j) {
    const TextLabel& later = labels[j];
    for (int n = 0; n < static_cast<int>(later.text.size()); ++n) {
      if (later.text[static_cast<std::size_t>(n)] != ' ' && char_box(later, n).overlaps(b)) {
        return true;
      }
    }
  }
  return false;
}

class Placer {
 public:
  Placer(const Framebuffer& fb, int cols, int rows)
      : fb_(fb), cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols) * rows) {}

  void place(std::size_t k);
  std::vector<TextCell> take() { return std::move(cells_); }

 private:
  int row_of(long y) const { return static_cast<int>(y * rows_ / fb_.height); }
  int col_of(long x) const { return static_cast<int>(x * cols_ / fb_.width); }
  TextCell& at(int r, int c) { return cells_[static_cast<std::size_t>(r) * cols_ + c]; }
  bool fits(int row, int col, const std::vector<int>& offsets);
  std::vector<int> rows_for(const TextLabel& l) const;

  const Framebuffer& fb_;
  int cols_, rows_;
  std::vector<TextCell> cells_;
};

// The rows a label's glyphs fill a quarter or more of, the one under their
// middle first, then by distance from it.
std::vector<int> Placer::rows_for(const TextLabel& l) const {
  const int step = 8 * l.size;
  const int middle = row_of(l.y + step / 2);
  std::vector<int> rows;
  for (int r = std::max(row_of(std::max(l.y, 0)), 0);
       r < rows_ && r <= row_of(std::min(l.y + step, fb_.height) - 1); ++r) {
    const long top = std::max<long>(l.y, static_cast<long>(r) * fb_.height / rows_);
    const long bottom = std::min<long>(l.y + step, static_cast<long>(r + 1) * fb_.height / rows_);
    if (r == middle || 4 * (bottom - top) >= step) {
      rows.push_back(r);
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [&](int a, int b) { return std::abs(a - middle) < std::abs(b - middle); });
  return rows;
}

// The characters at these offsets from col land on the row inside the
// picture, on no character of another text.
bool Placer::fits(int row, int col, const std::vector<int>& offsets) {
  for (int i : offsets) {
    if (col + i < 0 || col + i >= cols_ || at(row, col + i).written) {
      return false;
    }
  }
  return true;
}

void Placer::place(std::size_t k) {
  const TextLabel& l = fb_.labels[k];
  std::vector<int> seen;  // offsets of the characters still seen
  for (int i = 0; i < static_cast<int>(l.text.size()); ++i) {
    if (has_own_pixels(fb_, l, i) && !drawn_over(fb_.labels, k, i)) {
      seen.push_back(i);
    }
  }
  const std::vector<int> rows = rows_for(l);
  if (seen.empty() || rows.empty()) {
    return;
  }
  // the blanks under the glyphs seen, on every row they reach
  const int step = 8 * l.size;
  for (int i : seen) {
    const Box b = char_box(l, i);
    for (int r = std::max(row_of(std::max(b.y0, 0)), 0);
         r < rows_ && r <= row_of(std::min(b.y1, fb_.height) - 1); ++r) {
      for (int c = std::max(col_of(std::max(b.x0, 0)), 0);
           c < cols_ && c <= col_of(std::min(b.x1, fb_.width) - 1); ++c) {
        if (!at(r, c).used) {
          at(r, c) = TextCell{U' ', l.colour, true, false};
        }
      }
    }
  }
  const int first = col_of(std::max(l.x, 0));
  // beside another text, a blank between, up to one cell past its glyphs
  const int last =
      col_of(std::min<long>(l.x + static_cast<long>(l.text.size()) * step, fb_.width) - 1) + 1;
  int row = -1, col = first;
  for (int r : rows) {
    if (fits(r, first, seen)) {
      row = r;
      break;
    }
  }
  for (std::size_t n = 0; row < 0 && n < rows.size(); ++n) {
    for (int c = first + 1; c + seen.back() <= last; ++c) {
      if (!at(rows[n], c - 1).written && fits(rows[n], c, seen)) {
        row = rows[n], col = c;
        break;
      }
    }
  }
  if (row < 0) {
    return;  // too crowded to show at this size
  }
  for (int i : seen) {
    at(row, col + i) =
        TextCell{cp437_to_unicode(static_cast<std::uint8_t>(l.text[static_cast<std::size_t>(i)])),
                 l.colour, true, true};
  }
}

}  // namespace

std::vector<TextCell> text_cells(const Framebuffer& fb, int cols, int rows) {
  Placer placer(fb, cols, rows);
  for (std::size_t k = 0; k < fb.labels.size(); ++k) {
    placer.place(k);
  }
  return placer.take();
}

}  // namespace console
