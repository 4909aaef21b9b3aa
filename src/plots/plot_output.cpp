// Writing one figure: the page is drawn in full before anything reaches the
// disk, so a failure half-way leaves no file.
#include "plots/plot_output.h"

#include "platform/files/paths.h"

namespace plots {

std::string default_title(const std::string& directory, const std::string& kind) {
  return directory + ": " + kind;
}

std::string plot_write(const FigureRequest& request,
                       const std::function<std::string(Figure&)>& draw) {
  Figure figure;
  std::string why = figure.open(files::resolve(request.output), request.format, request.size);
  if (why.empty()) {
    why = draw(figure);
  }
  if (!why.empty()) {
    return why;  // the figure is dropped with its temporary never made
  }
  why = figure.finish();
  // The message names the file as the user gave it.
  return why.empty() ? why : figure_write_error(request.output);
}

}  // namespace plots
