// The PNG writer against an independent reader: cairo's own, through
// libpng, reads back every pixel of a page of bands, lines, gradients and
// edges, at sizes whose rows are not a multiple of anything.
#include "plots/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace plots {
namespace {

// A cursor over an in-memory PNG feeds cairo's stream reader, so the round trip needs no file on
// disk. The test draws an RGB24 page, encodes it with png_file, decodes the bytes through
// read_bytes and compares the two surfaces. The string is only borrowed, so it must outlive the
// read; the position moves on with each successful read and must end at the string's size.
struct Bytes {
  const std::string* data;
  std::size_t at = 0;
};

cairo_status_t read_bytes(void* closure, unsigned char* out, unsigned int length) {
  auto* in = static_cast<Bytes*>(closure);
  // Subtracting the position, which never passes the size, cannot wrap. A request longer than the
  // rest fails whole and leaves the position unmoved.
  if (in->data->size() - in->at < length) {
    return CAIRO_STATUS_READ_ERROR;
  }
  in->data->copy(reinterpret_cast<char*>(out), length, in->at);
  in->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The pixel at x, y, without the unused byte.
std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
  // The stride counts bytes, so the row is found before the cast to 32-bit words.
  const unsigned char* row = cairo_image_surface_get_data(s) +
                             static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

TEST(PngFile, CairosReaderReadsBackEveryPixel) {
  for (const auto& [width, height] : {std::pair{1, 1}, {37, 5}, {301, 211}}) {
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(page);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0.9, 0.1, 0.3);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0.1, 0.8, 1.0);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.1);
    // At 37 by 5 this spans x from 9.25 to about 21.58, so its edges blend within pixels.
    cairo_rectangle(cr, width / 4.0, 0, width / 3.0, height / 2.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 0, height);
    cairo_line_to(cr, width, 0.3 * height);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_pattern_destroy(ramp);

    const std::string png = png_file(page, 300);
    ASSERT_FALSE(png.empty());
    Bytes in{&png};
    cairo_surface_t* back = cairo_image_surface_create_from_png_stream(read_bytes, &in);
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS) << width << "x" << height;
    ASSERT_EQ(cairo_image_surface_get_width(back), width);
    ASSERT_EQ(cairo_image_surface_get_height(back), height);
    int differ = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Counting gives one failure per size instead of up to 63511 at 301 by 211.
        differ += pixel(page, x, y) != pixel(back, x, y);
      }
    }
    EXPECT_EQ(differ, 0) << width << "x" << height;
    EXPECT_EQ(in.at, png.size()) << "the reader took the whole file";
    cairo_surface_destroy(back);
    cairo_surface_destroy(page);
  }
}

}  // namespace
}  // namespace plots
