// Screens to GIF: DumpScreen2Gif is the one-image dump that the displays
// call on g or G (GIF87a, with its progress mark down the left edge);
// GifAnimation the animated GIF of a batch replay (GIF89a, looping, a frame
// per call). The encoder behind both stays inside gif_dump.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "graphics/ordered_work.h"
#include "platform/files/output_file.h"

namespace graphics {

struct GifDumpState {
  int GraphDriver = -1;     // adapter the last dump was asked for
  int GraphMode = -1;       // and its mode
  long ScreenXMax = 0;      // width of the last dump's image in pixels
  long ScreenYMax = 0;      // and its height
  int ScreenColorBits = 0;  // bits per pixel, also the colour resolution written
};

extern GifDumpState gif_dump;

// Back to program start, for tests.
void gif_dump_reset();

// A colour of the fixed maps, as the GIF's colour table holds it.
struct GifRgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// The fixed colour maps; the screen's palette is never read.
extern const GifRgb EGAColorMap[16];
extern const GifRgb EGA64ColorMap[4];
extern const GifRgb MonoChromeColorMap[2];

// The image that an adapter and mode dump to.
struct GifLayout {
  int width;
  int height;
  int bits;              // bits per pixel; the colour map has 2^bits entries
  const GifRgb* colors;  // the global colour map
  bool progress_mark;    // whether the dump marks the rows it has read
};

// The layout for an adapter and mode, or nothing when they are not supported.
std::optional<GifLayout> gif_layout(int adapter, int mode);

// Writes the screen to FileName as a GIF87a image for the adapter and mode
// ReqGraphDriver / ReqGraphMode1 (the other two modes are not used). Returns
// 0 when written, -1 when the pair is not supported (no file is touched),
// otherwise the giflib error code; then the file is as it was before and the
// screen shows no progress mark.
int DumpScreen2Gif(const char* FileName,
                   int ReqGraphDriver,
                   int ReqGraphMode1,
                   int ReqGraphMode2,
                   int ReqGraphMode3);

// The message of a GIF that could not be written: "cannot write PATH" (as
// files::resolve names it, with / between the names), with
// giflib's words for a giflib error code (a positive one).
std::string gif_write_error(const std::string& path, int code);

// An animated GIF of the 640 x 480 sixteen-colour screen, written frame by
// frame; nothing is left at path unless finish() succeeds. The frames may be
// encoded on worker threads; the file is the same whatever their number.
class GifAnimation {
 public:
  // threads: workers that encode frames; 0 encodes each as it is taken.
  explicit GifAnimation(int threads = 0);
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;
  ~GifAnimation();

  // Creates the output; empty on success, else why not.
  std::string open(const std::string& path);
  // Appends the screen as it is, shown for delay_cs hundredths of a second.
  void frame(int delay_cs = 10);
  // Holds the last frame longer, closes and commits; empty on success.
  std::string finish();
  int frames() const { return frames_; }

 private:
  struct Encoder;  // the encoder's handle, kept out of this header
  void take_frame(std::string& bytes);
  void flush();

  std::string path_;                  // where the animation goes, as given
  files::OutputFile out_;             // its temporary until finish()
  std::unique_ptr<Encoder> encoder_;  // null when not open, or once finished
  GifLayout layout_{};                // the 640 x 480 sixteen-colour image
  int error_ = 0;                     // first encoder or write error, 0 while none
  int frames_ = 0;                    // frames taken
  OrderedWork work_;                  // the frames being encoded, written in order
};

// The version of the GIF library the dumps are written with: "giflib 5.2.1".
std::string gif_library_version();

}  // namespace graphics
