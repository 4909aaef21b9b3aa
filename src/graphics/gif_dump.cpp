// GIF output, the only file that talks to giflib: the still dump with its
// progress mark and the animation share one way of writing an image, giflib's
// records around the codes of our own LZW encoder (gif_lzw.h). giflib writes
// through a duplicate of an OutputFile's descriptor, so the file gets the usual
// permissions and replaces the target only once it is complete. The dump marks
// each row on the screen as it reads it, and takes the marks off again, whatever
// the outcome.
#include "graphics/gif_dump.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "graphics/gif_lzw.h"
#include "platform/device/device.h"
#include "platform/files/paths.h"

namespace graphics {

GifDumpState gif_dump;

const GifRgb EGAColorMap[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 170, 0}, {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};
const GifRgb EGA64ColorMap[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const GifRgb MonoChromeColorMap[2] = {{0, 0, 0}, {255, 255, 255}};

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

// Each of count colour indices cut to the layout's bits.
void cut_to_bits(const GifLayout& layout, std::uint8_t* pixels, std::size_t count) {
  const int mask = (1 << layout.bits) - 1;
  for (std::size_t i = 0; i < count; ++i) {
    pixels[i] = static_cast<std::uint8_t>(pixels[i] & mask);
  }
}

// Row y of the screen, each index cut to the layout's bits.
void read_screen_row(const GifLayout& layout, int y, std::uint8_t* row) {
  device::getrow(y, row, layout.width);
  cut_to_bits(layout, row, static_cast<std::size_t>(layout.width));
}

// The error of a failed giflib call, never 0, so that a failure is never
// taken for success.
int last_error(const GifFileType* gif) {
  return gif->Error != 0 ? gif->Error : E_GIF_ERR_WRITE_FAILED;
}

// A giflib handle writing into out, which must be open; null on failure with
// error set to a giflib error code. gif_finish closes the handle and commits
// out; after a failure gif_abandon closes it and discards out.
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

// Logical screen descriptor: the layout's size, colour resolution and bits,
// background 0, its colour map as the global map. Returns a giflib error
// code, 0 when written.
int gif_put_screen(GifFileType* gif, const GifLayout& layout) {
  std::vector<GifColorType> colors;
  for (int i = 0; i < 1 << layout.bits; ++i) {
    colors.push_back({layout.colors[i].red, layout.colors[i].green, layout.colors[i].blue});
  }
  ColorMapObject* map = GifMakeMapObject(1 << layout.bits, colors.data());
  if (map == nullptr) {
    return E_GIF_ERR_NOT_ENOUGH_MEM;
  }
  // The descriptor keeps a copy of the map.
  int ok = EGifPutScreenDesc(gif, layout.width, layout.height, layout.bits, 0, map);
  GifFreeMapObject(map);
  return ok == GIF_OK ? 0 : last_error(gif);
}

// The compressed data of an image, after its descriptor (which wrote the code
// size): blocks are its sub-blocks, handed to giflib as they are, then the
// empty block that ends them. Returns a giflib error code, 0 when written.
int gif_put_codes(GifFileType* gif, int code_size, const std::string& blocks) {
  const auto* block = reinterpret_cast<const GifByteType*>(blocks.data());
  const GifByteType* end = block + blocks.size();
  if (EGifPutCode(gif, code_size, block) == GIF_ERROR) {
    return last_error(gif);
  }
  for (block += 1 + block[0]; block < end; block += 1 + block[0]) {
    if (EGifPutCodeNext(gif, block) == GIF_ERROR) {
      return last_error(gif);
    }
  }
  return EGifPutCodeNext(gif, nullptr) == GIF_ERROR ? last_error(gif) : 0;
}

// One full-screen image, not interlaced, on the global map, compressed by our
// own encoder, whose codes are giflib's: row_at(y, scratch) gives row y's
// layout.width colour indices, read into scratch (as wide) or where they are.
// Returns a giflib error code, 0 when written.
int gif_put_image(GifFileType* gif,
                  const GifLayout& layout,
                  const std::function<const std::uint8_t*(int y, std::uint8_t* scratch)>& row_at) {
  if (EGifPutImageDesc(gif, 0, 0, layout.width, layout.height, false, nullptr) == GIF_ERROR) {
    return last_error(gif);
  }
  std::string blocks;
  try {
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(layout.width));
    GifLzwEncoder encoder(layout.bits);
    for (int y = 0; y < layout.height; ++y) {
      encoder.put(row_at(y, scratch.data()), scratch.size());
    }
    blocks = encoder.finish();
  } catch (const std::bad_alloc&) {
    return E_GIF_ERR_NOT_ENOUGH_MEM;
  }
  return gif_put_codes(gif, GifLzwEncoder::code_size(layout.bits), blocks);
}

// A giflib handle that appends what it writes to a string (its user data).
int append_output(GifFileType* gif, const GifByteType* bytes, int length) {
  try {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return 0;  // giflib takes the short write for a failure
  }
  return length;
}

// One frame of the animation: its graphics control extension and its image,
// from pixels (layout.width x layout.height indices, cut to the layout's bits
// here). Each image's codes start afresh, so a handle of its own, writing into
// memory, gives the very bytes the animation's handle would; the header that
// handle writes first is cut off. Empty when memory ran out.
std::string encode_frame(const GifLayout& layout, std::uint8_t* pixels, int delay_cs) {
  cut_to_bits(layout, pixels, static_cast<std::size_t>(layout.width) * layout.height);
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, append_output, &error);
  if (gif == nullptr) {
    return {};
  }
  EGifSetGifVersion(gif, true);
  std::size_t start = 0;
  if (gif_put_screen(gif, layout) == 0) {
    start = bytes.size();
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = delay_cs;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    error =
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR ? last_error(gif) : 0;
  } else {
    error = E_GIF_ERR_NOT_ENOUGH_MEM;
  }
  if (error == 0) {
    error = gif_put_image(gif, layout, [&](int y, std::uint8_t*) {
      return pixels + static_cast<std::size_t>(y) * layout.width;
    });
  }
  const std::size_t end = bytes.size();
  int dropped = 0;
  EGifCloseFile(gif, &dropped);  // its trailer is not part of the frame
  if (error != 0) {
    return {};
  }
  return bytes.substr(start, end - start);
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
      return row;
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
  return "cannot write " + files::resolve(path) + (why != nullptr ? std::string(": ") + why : "");
}

struct GifAnimation::Encoder {
  GifFileType* gif = nullptr;  // writes the header and the trailer into pending
  std::string pending;         // bytes not yet written to the file
};

GifAnimation::GifAnimation(int threads) : work_(threads, 2 * threads + 1) {}

GifAnimation::~GifAnimation() {
  if (encoder_ != nullptr) {
    int dropped = 0;
    EGifCloseFile(encoder_->gif, &dropped);
    out_.discard();
  }
}

// Writes the pending bytes to the file; the first failure is kept.
void GifAnimation::flush() {
  std::string& pending = encoder_->pending;
  std::size_t done = 0;
  while (error_ == 0 && done < pending.size()) {
    ssize_t n = write(out_.descriptor(), pending.data() + done, pending.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      error_ = E_GIF_ERR_WRITE_FAILED;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  pending.clear();
}

std::string GifAnimation::open(const std::string& path) {
  path_ = path;
  layout_ = *gif_layout(9, 2);
  if (!out_.open(files::resolve(path))) {
    return gif_write_error(path, 0);
  }
  encoder_ = std::make_unique<Encoder>();
  GifFileType* gif = EGifOpen(&encoder_->pending, append_output, &error_);
  if (gif == nullptr) {
    encoder_.reset();
    out_.discard();
    return gif_write_error(path, error_);
  }
  encoder_->gif = gif;
  EGifSetGifVersion(gif, true);
  error_ = gif_put_screen(gif, layout_);
  // The application extension that makes players loop the animation.
  static const char kLoop[] = "NETSCAPE2.0";
  static const unsigned char kForever[] = {1, 0, 0};
  if (error_ == 0 && (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
                      EGifPutExtensionBlock(gif, 11, kLoop) == GIF_ERROR ||
                      EGifPutExtensionBlock(gif, 3, kForever) == GIF_ERROR ||
                      EGifPutExtensionTrailer(gif) == GIF_ERROR)) {
    error_ = gif->Error;
  }
  return error_ == 0 ? std::string() : gif_write_error(path, error_);
}

// A frame is a full image: players need no disposal rules, and the encoder
// compresses the unchanged parts well. The screen is copied here, and only
// copied: the main thread draws the next frame while a worker may encode
// this one, and the frames are written in order.
void GifAnimation::frame(int delay_cs) {
  if (encoder_ == nullptr || error_ != 0) {
    return;
  }
  std::shared_ptr<std::uint8_t[]> pixels;
  try {
    pixels = std::make_shared_for_overwrite<std::uint8_t[]>(
        static_cast<std::size_t>(layout_.width) * layout_.height);
  } catch (const std::bad_alloc&) {
    error_ = E_GIF_ERR_NOT_ENOUGH_MEM;
    return;
  }
  for (int y = 0; y < layout_.height; ++y) {
    device::getrow(y, pixels.get() + static_cast<std::size_t>(y) * layout_.width, layout_.width);
  }
  work_.submit(
      [layout = layout_, pixels = std::move(pixels), delay_cs] {
        try {
          return encode_frame(layout, pixels.get(), delay_cs);
        } catch (const std::bad_alloc&) {
          return std::string();
        }
      },
      [this](std::string& bytes) { take_frame(bytes); });
  ++frames_;
}

void GifAnimation::take_frame(std::string& bytes) {
  if (error_ != 0) {
    return;
  }
  if (bytes.empty()) {
    error_ = E_GIF_ERR_NOT_ENOUGH_MEM;
    return;
  }
  encoder_->pending += bytes;
  flush();
}

std::string GifAnimation::finish() {
  if (encoder_ == nullptr) {
    return gif_write_error(path_, 0);
  }
  frame(300);  // the final screen, held
  work_.finish([this](std::string& bytes) { take_frame(bytes); });
  int error = 0;
  const bool closed = EGifCloseFile(encoder_->gif, &error) == GIF_OK;  // writes the trailer
  if (error_ == 0 && !closed) {
    error_ = error != 0 ? error : E_GIF_ERR_CLOSE_FAILED;
  }
  flush();
  encoder_.reset();
  if (error_ != 0) {
    out_.discard();
    return gif_write_error(path_, error_);
  }
  return out_.commit() ? std::string() : gif_write_error(path_, E_GIF_ERR_CLOSE_FAILED);
}

std::string gif_library_version() {
  return "giflib " + std::to_string(GIFLIB_MAJOR) + "." + std::to_string(GIFLIB_MINOR) + "." +
         std::to_string(GIFLIB_RELEASE);
}

}  // namespace graphics
