// Screen dumps to GIF through giflib. The pieces are public so that a
// display can also write an animated GIF: open an output with gif_open,
// write the screen descriptor with gif_put_screen, then one gif_put_image
// (or gif_put_framebuffer) per frame, and gif_finish. DumpScreen2Gif is the
// one-image dump that the displays call on g or G.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

// The fixed colour maps; the screen's palette is never read.
extern const GifColorType EGAColorMap[16];
extern const GifColorType EGA64ColorMap[4];
extern const GifColorType MonoChromeColorMap[2];

// The image that an adapter and mode dump to.
struct GifLayout {
  int width;
  int height;
  int bits;                    // bits per pixel; the colour map has 2^bits entries
  const GifColorType* colors;  // the global colour map
  bool progress_mark;          // whether the dump marks the rows it has read
};

// The layout for an adapter and mode, or nothing when they are not supported.
std::optional<GifLayout> gif_layout(int adapter, int mode);

// A giflib handle writing into out, which must be open; null on failure with
// error set to a giflib error code. gif_finish closes the handle and commits
// out; after a failure gif_abandon closes it and discards out.
GifFileType* gif_open(files::OutputFile& out, int& error);
int gif_finish(GifFileType* gif, files::OutputFile& out);
void gif_abandon(GifFileType* gif, files::OutputFile& out);

// Logical screen descriptor: the layout's size, colour resolution and bits,
// background 0, its colour map as the global map. Returns a giflib error
// code, 0 when written.
int gif_put_screen(GifFileType* gif, const GifLayout& layout);

// One full-screen image, not interlaced, on the global map: row y is filled
// by read_row(y, row) with layout.width colour indices, then written. The
// row buffer is the encoder's own, so read_row is called for every row.
// Returns a giflib error code, 0 when written.
int gif_put_image(GifFileType* gif,
                  const GifLayout& layout,
                  const std::function<void(int y, std::uint8_t* row)>& read_row);

// gif_put_image of the device's screen as it is; pixels beyond the screen
// are 0 and every index is cut to the layout's bits.
int gif_put_framebuffer(GifFileType* gif, const GifLayout& layout);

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

// The message of a GIF that could not be written: "cannot write PATH", with
// giflib's words for a giflib error code (a positive one).
std::string gif_write_error(const std::string& path, int code);

}  // namespace graphics
