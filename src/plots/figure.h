// One figure being drawn: a cairo surface of the format the output file's
// extension names (.png, .svg, .pdf), text set with pango in DejaVu Sans,
// and the file written through a temporary and a rename when it is done.
// Everything is drawn in points; a PNG is rendered at --dpi pixels per inch
// (300 by default). Texts are given at their sizes for 8-point body text
// and set at the figure's text size (--font-size). Start at Figure::open.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plots/palette.h"

namespace plots {

enum class FigureFormat { kPng, kSvg, kPdf };

// The format of a path by its extension, in either case; nothing for others.
std::optional<FigureFormat> figure_format(std::string_view path);

// A PNG's pixels per inch unless --dpi says otherwise.
inline constexpr int kDefaultDpi = 300;
// Pixels of a PNG per point of the layout at dpi pixels per inch.
inline double png_pixels_per_point(int dpi) {
  return dpi / 72.0;
}

// A size as --size gives it: pixels for PNG, points for SVG and PDF.
struct FigureSize {
  int width = 0;
  int height = 0;
};
// "WxH", each a whole number from 1 to 20000; nothing otherwise.
std::optional<FigureSize> parse_figure_size(std::string_view text);
// A journal column, 3.5 by 2.5 inches: 252 x 180 points, 1050 x 750 pixels
// at 300 dpi.
FigureSize default_figure_size(FigureFormat format, int dpi = kDefaultDpi);
// The size in the format's unit of a page of that many points.
int figure_units(FigureFormat format, int dpi, double points);

// The width and height of a text as set.
struct TextExtent {
  double width = 0;
  double height = 0;
};

// How a text sits on its anchor point: fractions of its box across (0 left,
// 0.5 centre, 1 right) and down (0 top, 0.5 middle, 1 bottom), before an
// upward turn of the whole text when `upright` is set (an axis name).
struct TextPlace {
  double across = 0;
  double down = 0;
  bool upright = false;
};

// The sizes of the figures' texts, in points, as the drawing code gives
// them: the figure sets them at its own text size, in proportion.
inline constexpr double kTitlePoints = 9;
inline constexpr double kTextPoints = 8;
// The smallest text a figure is set in to fit its page (see plot_write).
inline constexpr double kSmallestTextPoints = 6;

class Figure {
 public:
  Figure();
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;
  ~Figure();

  // Starts a figure of size for path (already resolved) in format, on a
  // white page. Empty on success, else the message.
  std::string open(const std::string& path,
                   FigureFormat format,
                   FigureSize size,
                   int dpi = kDefaultDpi);
  // A page of size that is measured and drawn on but never written, for
  // finding what fits.
  std::string open_scratch(FigureFormat format, FigureSize size, int dpi = kDefaultDpi);
  // The body text's size in points (kTextPoints unless set); every text is
  // scaled with it.
  void set_text_points(double points) { text_scale_ = points / kTextPoints; }
  double text_points() const { return kTextPoints * text_scale_; }
  // Whether the text is as small as a figure sets it.
  bool smallest_text() const { return text_points() <= kSmallestTextPoints + 1e-9; }
  // The page in points.
  double width() const { return width_; }
  double height() const { return height_; }
  cairo_t* cr() const { return cr_; }

  TextExtent measure(const std::string& text, double points) const;
  void text(double x,
            double y,
            const std::string& text,
            double points,
            TextPlace place,
            Rgb colour = ink_colour());

  // Ends the drawing and writes the file. Empty on success, else the
  // message; the target is then untouched.
  std::string finish();
  // Ends the drawing of an SVG and hands its document over instead of
  // writing it; false when cairo failed.
  bool finish_into(std::string& document);

  // Links for a page that holds the SVG: from here on each class the drawing
  // names by link() becomes a link to "#" + prefix + its name, over the
  // shape given, and so does every text that is exactly that name. Off for
  // a figure of its own, which has nowhere to link to.
  void link_classes(const std::string& prefix) { link_prefix_ = prefix; }
  // The current path (as it is about to be filled, or stroked as wide as
  // `stroke`, when that is above 0) stands for the class `name`.
  void link(const std::string& name, double stroke = 0);

 private:
  struct SvgText;
  struct SvgLink;
  std::string svg_with_texts() const;

  std::string path_;  // where the figure goes
  FigureFormat format_ = FigureFormat::kPng;
  double width_ = 0;  // page in points
  double height_ = 0;
  double text_scale_ = 1;               // the text's size over the size the code gives
  int dpi_ = kDefaultDpi;               // a PNG's pixels per inch, recorded in it
  cairo_surface_t* surface_ = nullptr;  // the page, null until open()
  cairo_t* cr_ = nullptr;               // drawing on it
  std::string bytes_;                   // what cairo has written so far
  std::vector<SvgText> svg_texts_;      // SVG: texts kept as text, added at the end
  std::string link_prefix_;             // SVG: the target prefix of links; none when empty
  std::vector<SvgLink> svg_links_;      // SVG: the shapes of the classes linked, over the rest
};

// The message of a figure that cannot be written, naming the path as
// files::resolve does.
std::string figure_write_error(const std::string& path);

// The versions of the drawing libraries linked: "cairo 1.16.0, pango 1.50.12".
std::string figure_library_versions();

}  // namespace plots
