// Writing one figure: the page is drawn in full before anything reaches the
// disk, so a failure half-way leaves no file. The smallest size that fits
// is searched for on pages of the same shape that are measured but never
// written, in the smallest text, by halving the gap between a size that
// fails and one that draws.
#include "plots/plot_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/files/paths.h"

namespace plots {
namespace {

constexpr int kLargest = 20000;  // the largest --size side

// Draws on a fresh page in text of each size from points down to the
// smallest until one fits: the last draw's answer.
std::string draw_fitting(std::unique_ptr<Figure>& figure,
                         const FigureRequest& request,
                         const std::function<std::string(Figure&)>& draw) {
  for (double points = request.text_points;; points -= 0.5) {
    points = std::max(points, kSmallestTextPoints);
    figure = std::make_unique<Figure>();
    std::string why =
        figure->open(files::resolve(request.output), request.format, request.size, request.dpi);
    if (!why.empty()) {
      return why;
    }
    figure->set_text_points(points);
    why = draw(*figure);
    if (why != kFigureTooSmall || points <= kSmallestTextPoints) {
      return why;
    }
  }
}

FigureSize scaled(FigureSize size, double f) {
  return {std::min(kLargest, static_cast<int>(std::ceil(size.width * f))),
          std::min(kLargest, static_cast<int>(std::ceil(size.height * f)))};
}

// Whether a page of size draws at the smallest text, on a scratch page.
bool draws(const FigureRequest& request,
           FigureSize size,
           const std::function<std::string(Figure&)>& draw) {
  Figure scratch;
  if (!scratch.open_scratch(request.format, size, request.dpi).empty()) {
    return false;
  }
  scratch.set_text_points(kSmallestTextPoints);
  return draw(scratch).empty();
}

std::string too_small(const FigureRequest& request,
                      const std::function<std::string(Figure&)>& draw) {
  char text[160];
  double lo = 1, hi = 2;
  while (!draws(request, scaled(request.size, hi), draw)) {
    lo = hi;
    hi *= 2;
    if (scaled(request.size, lo).width >= kLargest || scaled(request.size, lo).height >= kLargest) {
      std::snprintf(text, sizeof text, "--size %dx%d is too small for the figure's labels",
                    request.size.width, request.size.height);
      return text;
    }
  }
  // Halve the gap until the sizes are a unit apart along the longer side.
  while ((hi - lo) * std::max(request.size.width, request.size.height) > 1) {
    double mid = (lo + hi) / 2;
    (draws(request, scaled(request.size, mid), draw) ? hi : lo) = mid;
  }
  FigureSize fits = scaled(request.size, hi);
  std::snprintf(text, sizeof text,
                "--size %dx%d is too small for the figure's labels; the smallest of its shape "
                "that fits is %dx%d",
                request.size.width, request.size.height, fits.width, fits.height);
  return text;
}

}  // namespace

std::string plot_write(const FigureRequest& request,
                       const std::function<std::string(Figure&)>& draw) {
  std::unique_ptr<Figure> figure;
  std::string why = draw_fitting(figure, request, draw);
  if (why == kFigureTooSmall) {
    return too_small(request, draw);
  }
  if (!why.empty()) {
    return why;  // the figure is dropped with its temporary never made
  }
  why = figure->finish();
  // The message names the file as the user gave it.
  return why.empty() ? why : figure_write_error(request.output);
}

}  // namespace plots
