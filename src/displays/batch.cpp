// Batch screens and GIFs. An animation frame is a full image: players need
// no disposal rules, and the encoder compresses the unchanged parts well.
#include "displays/batch.h"

#include "graphics/graphics.h"
#include "platform/device/device.h"
#include "platform/files/paths.h"

namespace displays {

std::string batch_display(const BatchOutput& output,
                          const std::function<std::string(const DisplayDriver&)>& replay) {
  if (!batch_open_screen(output.lines)) {
    return graphics::kNoGraphicsScreen;
  }
  Animation animation;
  DisplayDriver driver;
  driver.batch = true;
  driver.data = output.data;
  std::string why;
  if (!output.animate.empty()) {
    why = animation.open(output.animate);
    driver.frame_events = output.frame_events;
    driver.frame = [&animation] { animation.frame(); };
  }
  if (why.empty()) {
    why = replay(driver);
  }
  if (why.empty()) {
    why = batch_write_gif(output.gif);
  }
  if (why.empty() && !output.animate.empty()) {
    why = animation.finish();
  }
  batch_close_screen();
  return why;
}

std::optional<int> batch_screen_lines(const std::string& text) {
  for (int lines : {480, 350, 200}) {
    if (text == std::to_string(lines)) {
      return lines;
    }
  }
  return std::nullopt;
}

std::optional<int> batch_yes_no(const std::string& text) {
  if (text == "yes") {
    return 1;
  }
  if (text == "no") {
    return 0;
  }
  return std::nullopt;
}

bool batch_open_screen(int lines) {
  return graphics::gr_open_screen(lines);
}

void batch_close_screen() {
  device::closegraph();
}

std::string batch_write_gif(const std::string& path) {
  int result = graphics::DumpScreen2Gif(path.c_str(), 9, 2, 2, 2);
  return result == 0 ? std::string() : graphics::gif_write_error(path, result);
}

Animation::~Animation() {
  if (gif_ != nullptr) {
    graphics::gif_abandon(gif_, out_);
  }
}

std::string Animation::open(const std::string& path) {
  path_ = path;
  layout_ = *graphics::gif_layout(9, 2);
  if (!out_.open(files::resolve(path))) {
    return graphics::gif_write_error(path, 0);
  }
  gif_ = graphics::gif_open(out_, error_);
  if (gif_ == nullptr) {
    out_.discard();
    return graphics::gif_write_error(path, error_);
  }
  EGifSetGifVersion(gif_, true);
  error_ = graphics::gif_put_screen(gif_, layout_);
  // The application extension that makes players loop the animation.
  static const char kLoop[] = "NETSCAPE2.0";
  static const unsigned char kForever[] = {1, 0, 0};
  if (error_ == 0 && (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
                      EGifPutExtensionBlock(gif_, 11, kLoop) == GIF_ERROR ||
                      EGifPutExtensionBlock(gif_, 3, kForever) == GIF_ERROR ||
                      EGifPutExtensionTrailer(gif_) == GIF_ERROR)) {
    error_ = gif_->Error;
  }
  return error_ == 0 ? std::string() : graphics::gif_write_error(path, error_);
}

void Animation::frame(int delay_cs) {
  if (gif_ == nullptr || error_ != 0) {
    return;
  }
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.DelayTime = delay_cs;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR) {
    error_ = gif_->Error;
    return;
  }
  error_ = graphics::gif_put_framebuffer(gif_, layout_);
  ++frames_;
}

std::string Animation::finish() {
  if (gif_ == nullptr) {
    return graphics::gif_write_error(path_, 0);
  }
  frame(300);  // the final screen, held
  if (error_ != 0) {
    graphics::gif_abandon(gif_, out_);
    gif_ = nullptr;
    return graphics::gif_write_error(path_, error_);
  }
  int result = graphics::gif_finish(gif_, out_);
  gif_ = nullptr;
  return result == 0 ? std::string() : graphics::gif_write_error(path_, result);
}

}  // namespace displays
