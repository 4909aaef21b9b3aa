// The text of "quorin --version" and "quorin version".
#pragma once

#include <string>

namespace app {

// "quorin 0.2.0-14-gabc1234" and a line of the libraries linked.
std::string version_text();

}  // namespace app
