// GIF output. giflib writes through a duplicate of an OutputFile's
// descriptor, so the file gets the usual permissions and replaces the target
// only once it is complete; the encoder reads each row into its own buffer
// because EGifPutLine changes the buffer it is given. The dump marks each row
// on the screen as it reads it, and takes the marks off again, whatever the
// outcome.
#include "graphics/gif_dump.h"

#include <unistd.h>

#include <new>
#include <vector>

#include "platform/device/device.h"
#include "platform/files/paths.h"

namespace graphics {

GifDumpState gif_dump;

const GifColorType EGAColorMap[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 170, 0}, {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};
const GifColorType EGA64ColorMap[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const GifColorType MonoChromeColorMap[2] = {{0, 0, 0}, {255, 255, 255}};

namespace {

constexpr int kAnyMode = -1;

struct SupportedMode {
  int adapter;
  int mode;  // kAnyMode: every mode of the adapter
  GifLayout layout;
};

const SupportedMode kSupported[] = {
    {device::EGA, 0, {640, 200, 4, EGAColorMap, true}},
    {device::EGA, 1, {640, 350, 4, EGAColorMap, true}},
    {device::EGA64, 0, {640, 200, 2, EGA64ColorMap, true}},
    {device::EGA64, 1, {640, 350, 2, EGA64ColorMap, true}},
    {device::EGAMONO, 0, {640, 350, 1, MonoChromeColorMap, true}},
    {device::HERCMONO, kAnyMode, {720, 350, 1, MonoChromeColorMap, false}},
    {device::VGA, 0, {640, 200, 4, EGAColorMap, true}},
    {device::VGA, 1, {640, 350, 4, EGAColorMap, true}},
    {device::VGA, 2, {640, 480, 4, EGAColorMap, true}},
    {999, kAnyMode, {800, 600, 4, EGAColorMap, true}},
};

// The progress mark: the two left-most pixels of a row, exclusive-or colour 1.
void toggle_mark(int y) {
  device::putpixel(0, y, device::getpixel(0, y) ^ 1);
  device::putpixel(1, y, device::getpixel(1, y) ^ 1);
}

// Row y of the screen, each index cut to the layout's bits.
void read_screen_row(const GifLayout& layout, int y, std::uint8_t* row) {
  int mask = (1 << layout.bits) - 1;
  for (int x = 0; x < layout.width; ++x) {
    row[x] = static_cast<std::uint8_t>(device::getpixel(x, y) & mask);
  }
}

// The error of a failed giflib call, never 0, so that a failure is never
// taken for success.
int last_error(const GifFileType* gif) {
  return gif->Error != 0 ? gif->Error : E_GIF_ERR_WRITE_FAILED;
}

}  // namespace

void gif_dump_reset() {
  gif_dump = GifDumpState{};
}

std::optional<GifLayout> gif_layout(int adapter, int mode) {
  for (const SupportedMode& s : kSupported) {
    if (s.adapter == adapter && (s.mode == kAnyMode || s.mode == mode)) {
      return s.layout;
    }
  }
  return std::nullopt;
}

GifFileType* gif_open(files::OutputFile& out, int& error) {
  int fd = out.descriptor() < 0 ? -1 : dup(out.descriptor());
  if (fd < 0) {
    error = E_GIF_ERR_OPEN_FAILED;
    return nullptr;
  }
  // giflib owns the duplicate from here on, and closes it with the handle.
  GifFileType* gif = EGifOpenFileHandle(fd, &error);
  if (gif == nullptr) {
    close(fd);
  }
  return gif;
}

int gif_finish(GifFileType* gif, files::OutputFile& out) {
  int error = 0;
  if (EGifCloseFile(gif, &error) == GIF_ERROR) {
    out.discard();
    return error != 0 ? error : E_GIF_ERR_CLOSE_FAILED;
  }
  return out.commit() ? 0 : E_GIF_ERR_CLOSE_FAILED;
}

void gif_abandon(GifFileType* gif, files::OutputFile& out) {
  int dropped = 0;
  EGifCloseFile(gif, &dropped);
  out.discard();
}

int gif_put_screen(GifFileType* gif, const GifLayout& layout) {
  ColorMapObject* map = GifMakeMapObject(1 << layout.bits, layout.colors);
  if (map == nullptr) {
    return E_GIF_ERR_NOT_ENOUGH_MEM;
  }
  // The descriptor keeps a copy of the map.
  int ok = EGifPutScreenDesc(gif, layout.width, layout.height, layout.bits, 0, map);
  GifFreeMapObject(map);
  return ok == GIF_OK ? 0 : last_error(gif);
}

int gif_put_image(GifFileType* gif,
                  const GifLayout& layout,
                  const std::function<void(int y, std::uint8_t* row)>& read_row) {
  std::vector<GifPixelType> row;
  try {
    row.resize(static_cast<std::size_t>(layout.width));
  } catch (const std::bad_alloc&) {
    return E_GIF_ERR_NOT_ENOUGH_MEM;
  }
  if (EGifPutImageDesc(gif, 0, 0, layout.width, layout.height, false, nullptr) == GIF_ERROR) {
    return last_error(gif);
  }
  for (int y = 0; y < layout.height; ++y) {
    read_row(y, row.data());
    if (EGifPutLine(gif, row.data(), layout.width) == GIF_ERROR) {
      return last_error(gif);
    }
  }
  return 0;
}

int gif_put_framebuffer(GifFileType* gif, const GifLayout& layout) {
  return gif_put_image(gif, layout,
                       [&](int y, std::uint8_t* row) { read_screen_row(layout, y, row); });
}

int DumpScreen2Gif(const char* FileName,
                   int ReqGraphDriver,
                   int ReqGraphMode1,
                   int /*ReqGraphMode2*/,
                   int /*ReqGraphMode3*/) {
  std::optional<GifLayout> layout = gif_layout(ReqGraphDriver, ReqGraphMode1);
  if (!layout) {
    return -1;
  }
  gif_dump.GraphDriver = ReqGraphDriver;
  gif_dump.GraphMode = ReqGraphMode1;
  gif_dump.ScreenXMax = layout->width;
  gif_dump.ScreenYMax = layout->height;
  gif_dump.ScreenColorBits = layout->bits;

  files::OutputFile out;
  if (FileName == nullptr || !out.open(files::resolve(FileName))) {
    return E_GIF_ERR_OPEN_FAILED;
  }
  int error = 0;
  GifFileType* gif = gif_open(out, error);
  if (gif == nullptr) {
    return error;
  }
  // Must precede the screen descriptor, which writes the version stamp.
  EGifSetGifVersion(gif, false);

  int rows_marked = 0;
  error = gif_put_screen(gif, *layout);
  if (error == 0) {
    error = gif_put_image(gif, *layout, [&](int y, std::uint8_t* row) {
      read_screen_row(*layout, y, row);
      if (layout->progress_mark) {
        toggle_mark(y);
        rows_marked = y + 1;
      }
    });
  }
  for (int y = 0; y < rows_marked; ++y) {
    toggle_mark(y);
  }
  if (error != 0) {
    gif_abandon(gif, out);
    return error;
  }
  return gif_finish(gif, out);
}

std::string gif_write_error(const std::string& path, int code) {
  const char* why = code > 0 ? GifErrorString(code) : nullptr;
  return "cannot write " + path + (why != nullptr ? std::string(": ") + why : "");
}

}  // namespace graphics
