// Reads back a GIF that a display wrote: the palette index of each pixel of
// its last image.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace displays_test {

struct GifPixels {
  int width = 0;
  int height = 0;
  int frames = 0;
  std::vector<std::uint8_t> pixels;  // row-major palette indices of the last image
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline GifPixels read_gif(const std::string& path) {
  GifPixels out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    return out;
  }
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& im = gif->SavedImages[gif->ImageCount - 1];
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.frames = gif->ImageCount;
    out.pixels.assign(im.RasterBits,
                      im.RasterBits + static_cast<std::size_t>(out.width) * out.height);
  }
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace displays_test
