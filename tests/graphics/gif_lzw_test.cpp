// Our LZW encoder against giflib's, the oracle: a table of images (noise that
// fills the code table many times, flat screens, stripes, gradients, sparse
// dots, the test card) at every size and depth the dumps write, images cut off
// at every length around the points where the codes widen and the table is
// cleared, and pixels handed over in pieces of any size.
#include "graphics/gif_lzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics/test_card.h"
#include "platform/device/device.h"

namespace {

struct Image {
  int width;
  int height;
  int bits;
  std::vector<std::uint8_t> pixels;
};

Image make_image(int width, int height, int bits, const std::function<unsigned(int, int)>& pixel) {
  Image image{width, height, bits, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.push_back(static_cast<std::uint8_t>(pixel(x, y) & ((1u << bits) - 1)));
    }
  }
  return image;
}

int append_output(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// What giflib writes for the image after its descriptor and code size: the
// data sub-blocks, without the empty block that ends them.
std::string giflib_blocks(const Image& image) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_output, &error);
  EXPECT_NE(gif, nullptr);
  std::vector<GifColorType> colors(1u << image.bits);
  ColorMapObject* map = GifMakeMapObject(1 << image.bits, colors.data());
  EXPECT_EQ(EGifPutScreenDesc(gif, image.width, image.height, image.bits, 0, map), GIF_OK);
  GifFreeMapObject(map);
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr), GIF_OK);
  const std::size_t start = out.size();
  EXPECT_EQ(out.back(), graphics::GifLzwEncoder::code_size(image.bits));
  std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(image.pixels.begin() + static_cast<long>(y) * image.width, image.width,
                row.begin());
    EXPECT_EQ(EGifPutLine(gif, row.data(), image.width), GIF_OK);
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  // The empty block, then the trailer.
  EXPECT_EQ(out.substr(out.size() - 2), std::string("\0;", 2));
  return out.substr(start, out.size() - 2 - start);
}

// Ours, the pixels handed over piece pixels at a time.
std::string our_blocks(const Image& image, std::size_t piece) {
  graphics::GifLzwEncoder encoder(image.bits);
  for (std::size_t at = 0; at < image.pixels.size(); at += piece) {
    encoder.put(image.pixels.data() + at, std::min(piece, image.pixels.size() - at));
  }
  return encoder.finish();
}

unsigned noise(std::mt19937& random) {
  return static_cast<unsigned>(random());
}

TEST(GifLzw, TheCodesOfGiflibForEverySizeAndPattern) {
  struct Size {
    int width, height, bits;
  } sizes[] = {
      {640, 480, 4}, {640, 350, 4}, {640, 200, 4}, {800, 600, 4}, {640, 350, 2},
      {640, 200, 2}, {640, 350, 1}, {720, 350, 1}, {640, 480, 8}, {1, 1, 4},
      {2, 1, 1},     {3, 7, 2},     {255, 3, 4},   {17, 300, 4},
  };
  std::mt19937 random(5);
  const std::pair<const char*, std::function<unsigned(int, int)>> patterns[] = {
      {"noise", [&](int, int) { return noise(random); }},
      {"flat", [](int, int) { return 0u; }},
      {"stripes", [](int x, int) { return static_cast<unsigned>(x / 7); }},
      {"gradient", [](int x, int y) { return static_cast<unsigned>(x * y >> 5); }},
      {"dots on bands",
       [&](int, int y) { return noise(random) % 50 == 0 ? noise(random) : y / 3u; }},
  };
  for (const Size& s : sizes) {
    for (const auto& [name, pixel] : patterns) {
      SCOPED_TRACE(::testing::Message()
                   << name << " " << s.width << "x" << s.height << " of " << s.bits << " bits");
      const Image image = make_image(s.width, s.height, s.bits, pixel);
      EXPECT_TRUE(our_blocks(image, image.pixels.size()) == giflib_blocks(image));
    }
  }
}

TEST(GifLzw, TheCodesOfGiflibForTheTestCard) {
  for (int lines : {200, 350, 480}) {
    SCOPED_TRACE(lines);
    device::device_reset();
    device::device_select_screen(lines);
    int driver = device::DETECT;
    int mode = 0;
    device::initgraph(&driver, &mode, "");
    graphics::draw_test_card();
    const console::Framebuffer& fb = device::device_state.fb;
    const Image image = make_image(fb.width, fb.height, 4, [&](int x, int y) {
      return fb.pixels[static_cast<std::size_t>(y) * fb.width + x];
    });
    EXPECT_TRUE(our_blocks(image, image.pixels.size()) == giflib_blocks(image));
  }
  device::device_reset();
}

// An image may end just as the codes widen or the table is cleared: with
// noise of 8 bits the codes reach 12 bits at pixel 1812 and the first clear
// code comes at pixel 3932; of 4 bits, at 4158 and 9269.
TEST(GifLzw, TheCodesOfGiflibWhereverTheImageEnds) {
  struct Window {
    int bits, first, last;
  } windows[] = {
      {8, 1, 80},      {8, 1790, 1830}, {8, 3910, 3950}, {4, 1, 80},
      {4, 4140, 4170}, {4, 9250, 9280}, {1, 1, 80},
  };
  for (const Window& w : windows) {
    std::mt19937 random(7);
    std::vector<unsigned> values(static_cast<std::size_t>(w.last));
    for (unsigned& v : values) {
      v = noise(random);
    }
    for (int length = w.first; length <= w.last; ++length) {
      SCOPED_TRACE(::testing::Message() << length << " pixels of " << w.bits << " bits");
      const Image image = make_image(
          length, 1, w.bits, [&](int x, int) { return values[static_cast<std::size_t>(x)]; });
      ASSERT_TRUE(our_blocks(image, image.pixels.size()) == giflib_blocks(image));
    }
  }
}

TEST(GifLzw, PiecesOfAnySizeGiveTheSameCodes) {
  std::mt19937 random(3);
  const Image image = make_image(640, 40, 4, [&](int x, int y) {
    return y < 20 ? noise(random) : static_cast<unsigned>(x / 50);
  });
  const std::string whole = giflib_blocks(image);
  for (std::size_t piece : {1, 2, 7, 640, 1000}) {
    EXPECT_TRUE(our_blocks(image, piece) == whole) << piece;
  }
}

}  // namespace
