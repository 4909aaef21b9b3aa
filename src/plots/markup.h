// Text inside the markup quorin writes (SVG figures, the report's HTML):
// one escaping for both, after valid_text, so that no name, label or title
// can end an element or an attribute early, whatever bytes it holds.
#pragma once

#include <string>
#include <string_view>

namespace plots {

// text for an XML or HTML element or a quoted attribute: valid_text, with
// &, <, > and " written as entities.
std::string markup_escaped(std::string_view text);

}  // namespace plots
