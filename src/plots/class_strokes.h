// How a class's style (plots/palette.h) is drawn: a dash pattern for a
// line, a hatching over the fill for an area, so that the classes past the
// twelfth hue stay apart from those of the same hue. Style 0 is a solid
// line and a plain area.
#pragma once

#include <cairo.h>

#include "plots/palette.h"

namespace plots {

// Strokes the current path in colour and width, dashed as the style is.
void stroke_styled(cairo_t* cr, Rgb colour, double width, int style);
// Fills the current path in colour and hatches it as the style is.
void fill_styled(cairo_t* cr, Rgb colour, int style);

}  // namespace plots
