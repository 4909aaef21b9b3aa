// Dashes and hatchings. The hatching is drawn in translucent ink, which
// shows on the pale hues and the dark ones alike; its lines are laid over
// the path's extents and clipped to the path.
#include "plots/class_strokes.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace plots {
namespace {

// On and off lengths in points, a pattern per style after the solid one.
const std::vector<double> kDashes[kClassStyles - 1] = {
    {3, 1.5},   {0.8, 1.2},       {3, 1.2, 0.8, 1.2}, {6, 1.5}, {6, 1.5, 0.8, 1.5, 0.8, 1.5},
    {1.5, 1.5}, {6, 1.5, 3, 1.5}, {0.8, 3},
};

// The angles of a hatching's lines, degrees; a style of none is dots.
struct Hatch {
  double angles[2];
  int count;
  double spacing;  // points between lines
};
constexpr Hatch kHatches[kClassStyles - 1] = {
    {{45, 0}, 1, 2.5}, {{135, 0}, 1, 2.5}, {{0, 0}, 1, 2.5}, {{90, 0}, 1, 2.5},
    {{45, 135}, 2, 3}, {{0, 90}, 2, 3},    {{0, 0}, 0, 2.5}, {{45, 0}, 1, 1.4},
};

void hatch_lines(cairo_t* cr,
                 double angle,
                 double spacing,
                 double x0,
                 double y0,
                 double x1,
                 double y1) {
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  double reach = std::hypot(x1 - x0, y1 - y0) / 2 + spacing;
  double a = angle * M_PI / 180;
  double dx = std::cos(a), dy = -std::sin(a);  // along a line (page y runs down)
  for (double off = -reach; off <= reach; off += spacing) {
    double px = cx - dy * off, py = cy + dx * off;  // a point of the line, across from the centre
    cairo_move_to(cr, px - dx * reach, py - dy * reach);
    cairo_line_to(cr, px + dx * reach, py + dy * reach);
  }
}

void hatch_dots(cairo_t* cr, double spacing, double x0, double y0, double x1, double y1) {
  for (double y = y0; y <= y1; y += spacing) {
    for (double x = x0; x <= x1; x += spacing) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 0.45, 0, 2 * M_PI);
    }
  }
}

}  // namespace

void stroke_styled(cairo_t* cr, Rgb colour, double width, int style) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_set_line_width(cr, width);
  if (style > 0) {
    const std::vector<double>& dashes = kDashes[(style - 1) % std::size(kDashes)];
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void fill_styled(cairo_t* cr, Rgb colour, int style) {
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  if (style <= 0) {
    cairo_fill(cr);
    return;
  }
  cairo_fill_preserve(cr);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  const Hatch& h = kHatches[(style - 1) % std::size(kHatches)];
  if (h.count == 0) {
    hatch_dots(cr, h.spacing, x0, y0, x1, y1);
    cairo_fill(cr);
  } else {
    for (int i = 0; i < h.count; ++i) {
      hatch_lines(cr, h.angles[i], h.spacing, x0, y0, x1, y1);
    }
    cairo_set_line_width(cr, 0.4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace plots
