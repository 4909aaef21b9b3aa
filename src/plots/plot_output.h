// What every kind of figure is asked for, besides its data: the file, its
// format, size and resolution, the text size, the title and the legend's
// place; and the one way a figure is written: opened, drawn (in smaller
// text where the page is short), then committed, or nothing left at all.
// Start at plot_write.
#pragma once

#include <functional>
#include <string>

#include "plots/chart.h"
#include "plots/figure.h"

namespace plots {

struct FigureRequest {
  std::string output;                        // the file as the user named it
  FigureFormat format = FigureFormat::kPng;  // from its extension
  FigureSize size;                           // pixels (PNG) or points
  int dpi = kDefaultDpi;                     // pixels per inch of a PNG
  double text_points = kTextPoints;          // the body text's size
  std::string title;                         // above the chart; may be empty
  LegendMode legend = LegendMode::kAuto;
};

// The message of a page too small for the labels it must hold, as a draw
// function returns it; plot_write adds the smallest size that fits.
inline constexpr const char* kFigureTooSmall = "--size is too small for the figure's labels";

// Opens the request's file, runs draw on the page (which returns empty or
// why it could not draw) and writes the file. A page too small for the
// labels at the text size asked for is drawn again in text down to 6
// points, half a point at a time, before it is refused, and the refusal
// names the smallest size of the same shape that draws. Empty on success,
// else the message; nothing is written then.
std::string plot_write(const FigureRequest& request,
                       const std::function<std::string(Figure&)>& draw);

}  // namespace plots
