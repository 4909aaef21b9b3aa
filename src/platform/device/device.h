// The graphics device: an indexed 16-colour framebuffer and the drawing
// operations of the PC graphics library that the program relies on, under
// their classic names. There are no driver files: detectgraph reports an
// emulated VGA whose mode is the screen size chosen at start-up, and
// initgraph attaches the framebuffer to the console. Start at DeviceState.
#pragma once

#include <cstdint>

#include "platform/console/screen.h"

namespace device {

// Adapter numbers as detectgraph reports them; 0 asks initgraph to detect.
enum Adapter {
  DETECT = 0,
  CGA = 1,
  MCGA = 2,
  EGA = 3,
  EGA64 = 4,
  EGAMONO = 5,
  IBM8514 = 6,
  HERCMONO = 7,
  ATT400 = 8,
  VGA = 9,
  PC3270 = 10,
};

// VGA modes: the screen heights 200, 350 and 480 lines.
enum VgaMode { VGALO = 0, VGAMED = 1, VGAHI = 2 };

// initgraph results left in its driver argument.
enum GraphResult {
  grOk = 0,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grInvalidMode = -10,
};

enum Colors { BLACK = 0, BLUE = 1, WHITE = 15 };
enum FillPattern { EMPTY_FILL = 0, SOLID_FILL = 1 };

struct DeviceState {
  console::Framebuffer fb;    // the screen; attached to the console by initgraph
  int detected_mode = VGAHI;  // the VGA mode detectgraph reports (--screen)
  bool open = false;          // between initgraph and closegraph
  int color = WHITE;          // colour of lines and text
  int fill_color = WHITE;     // colour of bars
  int text_size = 1;          // magnification of the 8x8 font
  int cur_x = 0;              // current position, moved by moveto/lineto
  int cur_y = 0;
};

extern DeviceState device_state;

// Back to program start: closed, nothing attached, 480-line screen.
void device_reset();

// Chooses the screen that detectgraph will report by its height in lines:
// 480, 350 or 200. False, and nothing changed, for any other height.
bool device_select_screen(int lines);

// The VGA mode of a screen height, or -1; and the height of a VGA mode, or 0.
int device_mode_for_lines(int lines);
int device_lines_for_mode(int mode);

void detectgraph(int* driver, int* mode);
void initgraph(int* driver, int* mode, const char* path);
void restorecrtmode();
void setgraphmode(int mode);
void closegraph();

int getmaxcolor();
int getmaxx();
int getmaxy();
void setcolor(int color);
void setfillstyle(int pattern, int color);
void bar(int left, int top, int right, int bottom);
void settextstyle(int font, int direction, int size);
void outtextxy(int x, int y, const char* text);
void moveto(int x, int y);
void lineto(int x, int y);
void cleardevice();

// Pixel read-back and write for the screen dump; off the screen getpixel
// reads 0 and putpixel does nothing.
int getpixel(int x, int y);
void putpixel(int x, int y, int color);
// Row y of the screen as getpixel reads it, x from 0 to width - 1, into row.
void getrow(int y, std::uint8_t* row, int width);

}  // namespace device
