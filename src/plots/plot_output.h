// What every kind of figure is asked for, besides its data: the file, its
// format and size, and the title; and the one way a figure is written:
// opened, drawn, then committed, or nothing left at all. Start at
// plot_write.
#pragma once

#include <functional>
#include <string>

#include "plots/figure.h"

namespace plots {

struct FigureRequest {
  std::string output;                        // the file as the user named it
  FigureFormat format = FigureFormat::kPng;  // from its extension
  FigureSize size;                           // pixels (PNG) or points
  std::string title;                         // above the chart; may be empty
};

// The title a figure gets when none is asked for: "DIR: kind".
std::string default_title(const std::string& directory, const std::string& kind);

// The message of a page too small for the labels it must hold.
inline constexpr const char* kFigureTooSmall = "--size is too small for the figure's labels";

// Opens the request's file, runs draw on the page (which returns empty or
// why it could not draw) and writes the file. Empty on success, else the
// message; nothing is written then.
std::string plot_write(const FigureRequest& request,
                       const std::function<std::string(Figure&)>& draw);

}  // namespace plots
