// The GIF encoder against giflib's own compression of the same images, in the
// same run: a bar chart like a Bars frame (long runs of one colour), the test
// card and noise, each 640 x 480 in sixteen colours. Checks first that both
// give the same bytes, then prints how many times faster ours is on each.
#include <gif_lib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphics/gif_lzw.h"
#include "graphics/test_card.h"
#include "platform/device/device.h"
#include "ratio_reporter.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Frame {
  const char* name;
  std::vector<std::uint8_t> pixels;
};

void open_screen() {
  device::device_reset();
  device::device_select_screen(kHeight);
  int driver = device::DETECT;
  int mode = 0;
  device::initgraph(&driver, &mode, "");
}

// A Bars frame: the time and the largest count on top, then a row a class,
// its name on the left and a bar of random length, with a mark beyond some.
std::vector<std::uint8_t> bar_chart() {
  open_screen();
  std::mt19937 random(1);
  device::settextstyle(0, 0, 2);
  device::setcolor(15);
  device::outtextxy(10, 10, "T = 10706");
  device::outtextxy(350, 10, "I_max = 33536");
  device::setfillstyle(device::SOLID_FILL, 14);
  for (int row = 0; row < 24; ++row) {
    const int y = 40 + row * 18;
    const std::string name = std::to_string(63 + static_cast<int>(random() % 3)) + "a" +
                             static_cast<char>('a' + random() % 26) + "k";
    device::outtextxy(10, y, name.c_str());
    const int length = row % 3 == 0 ? static_cast<int>(random() % 520) : 0;
    if (length > 0) {
      device::bar(95, y, 95 + length, y + 12);
    }
    if (row % 5 == 0) {
      device::bar(100 + static_cast<int>(random() % 500), y, 101 + static_cast<int>(random() % 500),
                  y + 12);
    }
  }
  return device::device_state.fb.pixels;
}

std::vector<std::uint8_t> test_card() {
  open_screen();
  graphics::draw_test_card();
  return device::device_state.fb.pixels;
}

std::vector<std::uint8_t> noise() {
  std::mt19937 random(2);
  std::vector<std::uint8_t> pixels(kWidth * kHeight);
  for (std::uint8_t& p : pixels) {
    p = static_cast<std::uint8_t>(random() & 15);
  }
  return pixels;
}

const std::vector<Frame>& frames() {
  static const std::vector<Frame> all = {
      {"bar chart", bar_chart()}, {"test card", test_card()}, {"noise", noise()}};
  return all;
}

int append_output(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// giflib's data sub-blocks of the frame, as the dumps wrote them before.
std::string giflib_blocks(const std::vector<std::uint8_t>& pixels) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_output, &error);
  std::vector<GifColorType> colors(16);
  ColorMapObject* map = GifMakeMapObject(16, colors.data());
  EGifPutScreenDesc(gif, kWidth, kHeight, 4, 0, map);
  GifFreeMapObject(map);
  EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
  const std::size_t start = out.size();
  std::vector<GifPixelType> row(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    std::copy_n(pixels.begin() + y * kWidth, kWidth, row.begin());
    EGifPutLine(gif, row.data(), kWidth);
  }
  EGifCloseFile(gif, &error);
  // Without the empty block and the trailer.
  return out.substr(start, out.size() - 2 - start);
}

std::string our_blocks(const std::vector<std::uint8_t>& pixels) {
  graphics::GifLzwEncoder encoder(4);
  encoder.put(pixels.data(), pixels.size());
  return encoder.finish();
}

void BM_Giflib(benchmark::State& state) {
  const Frame& frame = frames()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    benchmark::DoNotOptimize(giflib_blocks(frame.pixels));
  }
}
BENCHMARK(BM_Giflib)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_Ours(benchmark::State& state) {
  const Frame& frame = frames()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    benchmark::DoNotOptimize(our_blocks(frame.pixels));
  }
}
BENCHMARK(BM_Ours)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (const Frame& frame : frames()) {
    if (our_blocks(frame.pixels) != giflib_blocks(frame.pixels)) {
      std::fprintf(stderr, "gif_lzw_bench: the encoders disagree on the %s\n", frame.name);
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (std::size_t i = 0; i < frames().size(); ++i) {
    const std::string arg = std::to_string(i);
    const double giflib_s = reporter.seconds[std::string("BM_Giflib/").append(arg)];
    const double ours_s = reporter.seconds[std::string("BM_Ours/").append(arg)];
    if (giflib_s > 0 && ours_s > 0) {
      std::printf("%s: giflib %.3f ms, ours %.3f ms, %.1fx faster\n", frames()[i].name,
                  giflib_s * 1e3, ours_s * 1e3, giflib_s / ours_s);
    }
  }
  return 0;
}
