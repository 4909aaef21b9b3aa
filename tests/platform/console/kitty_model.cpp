// The kitty model: enough of the protocol to follow what the console sends.
#include "kitty_model.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace kitty_model {
namespace {

// Gathers six bits per character and puts out a byte once eight are there. Decoding stops at the
// first padding sign and drops the bits left over: "TWE=" gives 18 bits, which are the two bytes
// "Ma" and two spare bits.
std::string unbase64(const std::string& b64) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int have = 0;
  for (char ch : b64) {
    if (ch == '=') {
      break;
    }
    // Bits already put out are not cleared. They shift off the top of the unsigned word, and the
    // mask below keeps them out of the next byte.
    bits = (bits << 6) | static_cast<std::uint32_t>(kAlphabet.find(ch));
    have += 6;
    if (have >= 8) {
      have -= 8;
      out += static_cast<char>((bits >> have) & 0xFF);
    }
  }
  return out;
}

bool inflate_all(const std::string& packed, std::string& out) {
  // uncompress needs its room beforehand. Data that inflates to more than 2 MiB fails here; a 640
  // x 480 picture takes 921600 bytes.
  out.assign(1 << 21, '\0');
  // Goes in as the room available and comes back as the length written, which the resize below
  // relies on.
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}

}  // namespace

int Command::key(const std::string& name, int missing) const {
  auto it = keys.find(name);
  // std::stoi throws on text that does not start with a number, so this is for numeric keys only.
  return it == keys.end() ? missing : std::stoi(it->second);
}

std::vector<Command> commands(const std::string& out) {
  std::vector<Command> list;
  std::string data;
  bool open = false;  // a command waits for more chunks
  for (std::size_t at = out.find("\x1b_G"); at != std::string::npos;
       at = out.find("\x1b_G", at + 1)) {
    std::size_t end = out.find("\x1b\\", at);
    // A command cut off before its terminator ends the scan, and the commands found so far are
    // returned.
    if (end == std::string::npos) {
      break;
    }
    std::string body = out.substr(at + 3, end - at - 3);
    std::size_t semi = body.find(';');
    std::string head = body.substr(0, semi);
    std::map<std::string, std::string> keys;
    for (std::size_t k = 0; k < head.size();) {
      std::size_t comma = head.find(',', k);
      std::string kv = head.substr(k, comma == std::string::npos ? comma : comma - k);
      std::size_t eq = kv.find('=');
      if (eq != std::string::npos) {
        keys[kv.substr(0, eq)] = kv.substr(eq + 1);
      }
      k = comma == std::string::npos ? head.size() : comma + 1;
    }
    // Only a first chunk starts a Command. Of a later chunk, just the data and the m key are used,
    // so chunks with m=1, m=1 and m=0 make one entry.
    if (!open) {
      list.push_back({keys, "", true});
      // the cursor: the last ESC [ row ; col H before the command
      for (std::size_t move = out.rfind('H', at); move != std::string::npos && move > 1;
           move = out.rfind('H', move - 1)) {
        std::size_t csi = out.rfind("\x1b[", move);
        int row = 0, col = 0;
        char final = 0;
        // An H counts only if it ends a row and column pair with nothing but digits and semicolons
        // before it. Otherwise the search goes on to an earlier H, so a letter in text is passed
        // over.
        if (csi != std::string::npos &&
            std::sscanf(out.c_str() + csi, "\x1b[%d;%d%c", &row, &col, &final) == 3 && final == 'H' &&
            out.find_first_not_of("0123456789;", csi + 2) == move) {
          list.back().row = row;
          list.back().col = col;
          break;
        }
      }
      data.clear();
    }
    data += semi == std::string::npos ? "" : body.substr(semi + 1);
    open = keys.count("m") != 0 && keys["m"] == "1";
    // Decoding waits for the last chunk, since neither base64 nor zlib data need break at a
    // chunk's end.
    if (!open) {
      Command& c = list.back();
      if (!data.empty() && c.keys["o"] == "z") {
        c.inflated = inflate_all(unbase64(data), c.rgb);
      } else {
        c.rgb = unbase64(data);
      }
    }
  }
  return list;
}

void Terminal::apply(const Command& c) {
  // A command without an action key counts as a transmission.
  const std::string action = c.keys.count("a") ? c.keys.at("a") : "t";
  const int id = c.key("i");
  if (!c.inflated) {
    errors.push_back("bad zlib data for image " + std::to_string(id));
    return;
  }
  if (action == "T" || action == "t") {
    Image image{c.key("s"), c.key("v"), c.rgb, c.row, c.col, c.key("c"), c.key("r")};
    if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
      errors.push_back("image " + std::to_string(id) + ": pixels do not fit s and v");
    }
    // Stored even when its size was reported as wrong; an image already held under this id is
    // replaced.
    images[id] = image;
  } else if (action == "f") {
    auto it = images.find(id);
    const int x = c.key("x"), y = c.key("y"), w = c.key("s"), h = c.key("v");
    // The key r has two meanings: here it is the frame to edit, while for a loaded image it is the
    // number of rows covered.
    if (it == images.end() || c.key("r") != 1) {
      errors.push_back("edit of image " + std::to_string(id) + " not loaded, or not frame 1");
      return;
    }
    Image& image = it->second;
    // Tested before any pixel is copied, so a refused edit leaves the image as it was.
    if (x < 0 || y < 0 || x + w > image.width || y + h > image.height ||
        c.rgb.size() != static_cast<std::size_t>(w) * h * 3) {
      errors.push_back("edit of image " + std::to_string(id) + " out of its bounds");
      return;
    }
    for (int row = 0; row < h; ++row) {
      // Box rows are packed tightly, but image rows are image.width apart. For a box at x 1, y 1
      // in an image 4 wide, the first row goes to byte (1 * 4 + 1) * 3 = 15.
      std::copy_n(c.rgb.begin() + static_cast<std::ptrdiff_t>(row) * w * 3, w * 3,
                  image.rgb.begin() + (static_cast<std::ptrdiff_t>(y + row) * image.width + x) * 3);
    }
  } else if (action == "d") {
    auto it = images.find(id);
    // Deleting an id that is not held is ignored and is not listed as an error.
    if (it != images.end()) {
      freed[id] = it->second;
      images.erase(it);
    }
  }
}

}  // namespace kitty_model
