// The help-file lookup as F1 on the main menu uses it, over the file's
// contents in memory, for the two topics the program asks for and for a
// topic named by the input's first line.
#include <string_view>

#include "platform/kit/help.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view contents(reinterpret_cast<const char*>(data), size);
  kit::help_topic(contents, "Bars");
  kit::help_topic(contents, "Trace");
  kit::help_topic(contents, contents.substr(0, contents.find('\n')));
  return 0;
}
