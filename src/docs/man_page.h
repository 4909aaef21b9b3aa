// quorin(1), made from the commands' descriptions at build time. Start at
// man_page().
#pragma once

#include <string>

namespace docs {

// The whole page in man(7) roff.
std::string man_page();

}  // namespace docs
