// Figures through cairo and pango; a PNG is written by png_file, with the
// resolution of --dpi. Cairo turns the text
// of an SVG into glyph outlines, which a reader cannot search or edit; so in an SVG every text is
// kept as a <text> element instead, added to the document when it is done.
// PNG and PDF draw the text with pango, laid out at 72 units per inch so
// that a point of the layout is a unit of the page. Every text is made
// valid UTF-8 without control characters first (text::valid_text): pango
// lays out nothing of an invalid text, and XML refuses both.
#include "plots/figure.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "platform/text/valid_text.h"
#include "plots/markup.h"
#include "plots/png_file.h"

namespace plots {

// One text of an SVG, stored by text() and written out by svg_with_texts() once cairo has finished
// the document.
struct Figure::SvgText {
  double x = 0;  // anchor point, page points
  double y = 0;
  double baseline = 0;  // from the anchor to the baseline, page points (before the turn)
  std::string text;
  double points = kTextPoints;
  TextPlace place;
  Rgb colour;
};

struct Figure::SvgLink {
  std::string name;   // the class
  std::string path;   // its shape, as SVG path data in page points
  double stroke = 0;  // the width of a line; 0 for an area
};

namespace {

// Used both for measuring with pango and in the SVG's font-family, so that the room laid out for a
// text fits the font the reader is asked for.
constexpr const char* kFontFamily = "DejaVu Sans";

// Cairo hands over the document in pieces, which are joined in order. The closure is the address
// of the figure's bytes_, which the SVG and PDF surfaces keep, so the Figure must not move while
// its surface lives.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A layout of text at points on cr, at 72 units per inch.
PangoLayout* make_layout(cairo_t* cr, const std::string& text, double points) {
  // The caller owns the layout and releases it with g_object_unref.
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* context = pango_layout_get_context(layout);
  pango_cairo_context_set_resolution(context, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  // Unhinted metrics: the layout is the same at every size and in every format.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  // The context was changed after the layout was made from it, so the layout must be told to drop
  // what it had computed.
  pango_layout_context_changed(layout);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFontFamily);
  // Pango counts sizes in 1/1024 point: 7.5 points are 7680 units.
  pango_font_description_set_size(font, static_cast<int>(points * PANGO_SCALE));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  return layout;
}

TextExtent layout_extent(PangoLayout* layout) {
  PangoRectangle logical;
  // The logical rectangle, not the ink: its height is that of the line, so "a" and "g" are equally
  // high and labels line up.
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

std::string svg_number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Channels outside 0 to 1 are clamped first, so each gives exactly two digits: 1.2 becomes ff, and
// 0.5 becomes 127.5, rounded to 128, or 80.
std::string svg_colour(Rgb c) {
  char buf[16];
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

}  // namespace

std::optional<FigureFormat> figure_format(std::string_view path) {
  std::size_t dot = path.rfind('.');
  // A slash after the last dot means the dot belongs to a directory: "run.1/plot" has no format.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string ext;
  for (char c : path.substr(dot + 1)) {
    // Lowers ASCII letters only, whatever the locale, so "PNG" and "png" are the same.
    ext += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (ext == "png") {
    return FigureFormat::kPng;
  }
  if (ext == "svg") {
    return FigureFormat::kSvg;
  }
  if (ext == "pdf") {
    return FigureFormat::kPdf;
  }
  return std::nullopt;
}

// Splits at the first x, so "800x600x2" leaves "600x2" for the height, which is refused because
// the number must reach the end of its part.
std::optional<FigureSize> parse_figure_size(std::string_view text) {
  std::size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  auto whole = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars takes a minus sign, so "-5" parses and is then refused by the lower limit; a
    // number too large for int is refused through ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1 || v > 20000) {
      return std::nullopt;
    }
    return v;
  };
  std::optional<int> w = whole(text.substr(0, x));
  std::optional<int> h = whole(text.substr(x + 1));
  if (!w || !h) {
    return std::nullopt;
  }
  return FigureSize{*w, *h};
}

FigureSize default_figure_size(FigureFormat format, int dpi) {
  return {figure_units(format, dpi, 252), figure_units(format, dpi, 180)};
}

int figure_units(FigureFormat format, int dpi, double points) {
  double scale = format == FigureFormat::kPng ? png_pixels_per_point(dpi) : 1;
  return static_cast<int>(std::lround(points * scale));
}

// Defined here, as is the destructor, because the element type of svg_texts_ is complete only in
// this file.
Figure::Figure() = default;

Figure::~Figure() {
  // finish() sets both pointers to null, so this releases only what an unfinished figure still
  // holds. Nothing is written to path_ in that case.
  if (cr_ != nullptr) {
    cairo_destroy(cr_);
  }
  if (surface_ != nullptr) {
    cairo_surface_destroy(surface_);
  }
}

std::string Figure::open(const std::string& path, FigureFormat format, FigureSize size, int dpi) {
  path_ = path;
  format_ = format;
  dpi_ = dpi;
  double scale = format == FigureFormat::kPng ? png_pixels_per_point(dpi) : 1;
  width_ = size.width / scale;
  height_ = size.height / scale;
  switch (format) {
    case FigureFormat::kPng:
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
      break;
    case FigureFormat::kSvg:
      surface_ = cairo_svg_surface_create_for_stream(append_bytes, &bytes_, width_, height_);
      break;
    case FigureFormat::kPdf:
      surface_ = cairo_pdf_surface_create_for_stream(append_bytes, &bytes_, width_, height_);
      break;
  }
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    return figure_write_error(path);
  }
  if (format == FigureFormat::kSvg) {
    cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PT);
  }
  cr_ = cairo_create(surface_);
  cairo_scale(cr_, scale, scale);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  return {};
}

std::string Figure::open_scratch(FigureFormat format, FigureSize size, int dpi) {
  double scale = format == FigureFormat::kPng ? png_pixels_per_point(dpi) : 1;
  width_ = size.width / scale;
  height_ = size.height / scale;
  format_ = FigureFormat::kPng;  // texts drawn, not kept
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    return "cannot measure the figure";
  }
  cr_ = cairo_create(surface_);
  return {};
}

TextExtent Figure::measure(const std::string& raw, double points) const {
  PangoLayout* layout = make_layout(cr_, text::valid_text(raw), points * text_scale_);
  TextExtent e = layout_extent(layout);
  g_object_unref(layout);
  return e;
}

void Figure::text(double x,
                  double y,
                  const std::string& raw,
                  double points,
                  TextPlace place,
                  Rgb colour) {
  const std::string valid = text::valid_text(raw);
  points *= text_scale_;
  PangoLayout* layout = make_layout(cr_, valid, points);
  TextExtent e = layout_extent(layout);
  double left = -e.width * place.across;
  double top = -e.height * place.down;
  if (format_ == FigureFormat::kSvg) {
    double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    svg_texts_.push_back({x, y, top + baseline, valid, points, place, colour});
  } else {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    if (place.upright) {
      cairo_rotate(cr_, -M_PI / 2);
    }
    cairo_move_to(cr_, left, top);
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
  }
  g_object_unref(layout);
}

void Figure::link(const std::string& name, double stroke) {
  if (format_ != FigureFormat::kSvg || link_prefix_.empty()) {
    return;
  }
  cairo_path_t* path = cairo_copy_path_flat(cr_);
  std::string d;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& head = path->data[i];
    if (head.header.type == CAIRO_PATH_CLOSE_PATH) {
      d += "Z";
      continue;
    }
    double x = path->data[i + 1].point.x;
    double y = path->data[i + 1].point.y;
    cairo_user_to_device(cr_, &x, &y);
    d += (head.header.type == CAIRO_PATH_MOVE_TO ? "M" : "L") + svg_number(x) + " " + svg_number(y);
  }
  cairo_path_destroy(path);
  if (!d.empty()) {
    svg_links_.push_back({text::valid_text(name), d, stroke});
  }
}

std::string Figure::svg_with_texts() const {
  // A linked class is a transparent shape over the drawing, in an <a>, so
  // that a click anywhere on its band or line follows the link.
  auto opening = [this](const std::string& name) {
    std::string a = "<a href=\"#";
    a += markup_escaped(link_prefix_ + name);
    a += "\"><title>";
    a += markup_escaped(name);
    return a + "</title>";
  };
  std::string group;
  std::vector<std::string> linked;
  for (const SvgLink& l : svg_links_) {
    group += opening(l.name) + "<path class=\"link\" d=\"" + l.path + "\" ";
    group += l.stroke > 0 ? "fill=\"none\" stroke=\"#000\" stroke-opacity=\"0\" stroke-width=\"" +
                                svg_number(l.stroke) + "\""
                          : "fill=\"#000\" fill-opacity=\"0\"";
    group += "/></a>\n";
    linked.push_back(l.name);
  }
  group += "<g font-family=\"" + std::string(kFontFamily) + "\">\n";
  for (const SvgText& t : svg_texts_) {
    bool is_link = std::find(linked.begin(), linked.end(), t.text) != linked.end();
    if (is_link) {
      group += opening(t.text);
    }
    // The anchor across is left to the reader's font metrics (text-anchor),
    // so that a wider or narrower substitute font keeps its alignment.
    const char* anchor = t.place.across < 0.25 ? "start" : t.place.across > 0.75 ? "end" : "middle";
    group += "<text x=\"" + svg_number(t.x) + "\" y=\"" + svg_number(t.y + t.baseline) +
             "\" font-size=\"" + svg_number(t.points) + "\" fill=\"" + svg_colour(t.colour) +
             "\" text-anchor=\"" + anchor + "\"";
    if (t.place.upright) {
      group += " transform=\"rotate(-90 " + svg_number(t.x) + " " + svg_number(t.y) + ")\"";
    }
    group += ">";
    group += markup_escaped(t.text);
    group += is_link ? "</text></a>\n" : "</text>\n";
  }
  group += "</g>\n";
  std::string out = bytes_;
  std::size_t end = out.rfind("</svg>");
  if (end == std::string::npos) {
    return {};
  }
  out.insert(end, group);
  return out;
}

std::string Figure::finish() {
  if (cr_ == nullptr) {
    return figure_write_error(path_);
  }
  cairo_destroy(cr_);
  cr_ = nullptr;
  if (format_ == FigureFormat::kPng && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) {
    bytes_ = png_file(surface_, dpi_);
  }
  cairo_surface_finish(surface_);
  const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  std::string out = format_ == FigureFormat::kSvg && ok ? svg_with_texts() : bytes_;
  files::OutputFile file;
  const bool written = ok && !out.empty() && file.open(path_) &&
                       std::fwrite(out.data(), 1, out.size(), file.stream()) == out.size() &&
                       file.commit();
  return written ? std::string() : figure_write_error(path_);
}

bool Figure::finish_into(std::string& document) {
  if (cr_ == nullptr || format_ != FigureFormat::kSvg) {
    return false;
  }
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  document = ok ? svg_with_texts() : std::string();
  return !document.empty();
}

std::string figure_write_error(const std::string& path) {
  return "cannot write " + files::resolve(path);
}

std::string figure_library_versions() {
  // Both functions report the libraries loaded at run time, not the headers compiled against.
  return std::string("cairo ") + cairo_version_string() + ", pango " + pango_version_string();
}

}  // namespace plots
