// What a terminal with the kitty graphics protocol makes of the bytes sent
// to it, for the tests: the commands (chunks joined, their pixels base64
// decoded and inflated), and the images they leave, transmitted, edited
// in place and deleted.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kitty_model {

struct Command {
  std::map<std::string, std::string> keys;  // as sent, the first chunk's
  std::string rgb;                          // the pixels, inflated ("" if none)
  bool inflated = true;                     // the data was valid zlib
  int row = 0, col = 0;                     // the cursor's cell (from 1; 0: never placed)
  int key(const std::string& name, int missing = 0) const;
};

// The graphics commands in out, in order, each with the cell that the last
// cursor move before it (ESC [ row ; col H) chose.
std::vector<Command> commands(const std::string& out);

struct Image {
  int width = 0, height = 0;
  std::string rgb;          // width x height x 3 bytes
  int row = 0, col = 0;     // where it was placed (the cursor's cell)
  int cols = 0, rows = 0;   // over how many cells (c, r)
};

// The images the commands leave: a=T loads (and replaces) one, a=f with
// r=1 writes a box into it, a=d,d=I frees it (the image as it was at that
// moment goes to freed). Anything it cannot follow is listed in errors.
struct Terminal {
  std::map<int, Image> images;
  std::map<int, Image> freed;
  std::vector<std::string> errors;
  void apply(const Command& c);
};

}  // namespace kitty_model
