// A figure's pixels as a PNG file, written here rather than by cairo, for
// two reasons: cairo records no resolution, which print workflows read from
// a pHYs chunk, and its writer spends most of a figure's drawing time in
// zlib, trying every row filter at zlib's default level. A figure is bands,
// lines and flat ground, so every row is filtered by its difference from
// the row above and packed with zlib's run-length strategy: six times
// faster, for a file a few per cent larger.
#pragma once

#include <cairo.h>

#include <string>

namespace plots {

// The PNG of an RGB24 image surface with its resolution in dots per inch;
// empty if zlib fails.
std::string png_file(cairo_surface_t* image, int dpi);

}  // namespace plots
