// The changed rectangles of a frame. Gaps of a few unchanged rows or columns
// are taken into a box rather than split off: each box costs a command of
// some fifty bytes, a few unchanged pixels of flat colour cost less once
// packed.
#include "platform/console/frame_changes.h"

#include <algorithm>

namespace console {
namespace {

// Unchanged rows (columns) a band (box) may bridge: six join the ends of
// neighbouring bars of a chart into one box.
constexpr int kRowGap = 6;
constexpr int kColumnGap = 16;

struct Span {
  int lo = 0, hi = 0;  // [lo, hi)
};

// The runs of true in marks, runs at most `gap` apart joined.
std::vector<Span> runs(const std::vector<bool>& marks, int gap) {
  std::vector<Span> out;
  for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
    if (!marks[i]) {
      continue;
    }
    if (!out.empty() && i - out.back().hi <= gap) {
      out.back().hi = i + 1;
    } else {
      out.push_back({i, i + 1});
    }
  }
  return out;
}

}  // namespace

std::vector<PixelBox> changed_boxes(const std::vector<std::uint8_t>& before,
                                    const std::vector<std::uint8_t>& after, int width, int height) {
  std::vector<PixelBox> boxes;
  const std::size_t size = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0);
  if (before.size() != size || after.size() != size || size == 0) {
    return boxes;
  }
  auto at = [&](const std::vector<std::uint8_t>& px, int x, int y) {
    return px[static_cast<std::size_t>(y) * width + x];
  };
  std::vector<bool> row_changed(height);
  for (int y = 0; y < height; ++y) {
    const auto from = before.begin() + static_cast<std::ptrdiff_t>(y) * width;
    row_changed[y] = !std::equal(from, from + width, after.begin() + (from - before.begin()));
  }
  std::vector<bool> column_changed(width), row_in_box;
  for (Span band : runs(row_changed, kRowGap)) {
    std::fill(column_changed.begin(), column_changed.end(), false);
    for (int y = band.lo; y < band.hi; ++y) {
      for (int x = 0; row_changed[y] && x < width; ++x) {
        if (at(before, x, y) != at(after, x, y)) {
          column_changed[x] = true;
        }
      }
    }
    for (Span columns : runs(column_changed, kColumnGap)) {
      row_in_box.assign(band.hi - band.lo, false);
      for (int y = band.lo; y < band.hi; ++y) {
        for (int x = columns.lo; x < columns.hi && !row_in_box[y - band.lo]; ++x) {
          row_in_box[y - band.lo] = at(before, x, y) != at(after, x, y);
        }
      }
      for (Span rows : runs(row_in_box, kRowGap)) {
        boxes.push_back({columns.lo, band.lo + rows.lo, columns.hi - columns.lo, rows.hi - rows.lo});
      }
    }
  }
  return boxes;
}

}  // namespace console
