// The report page's style and script, inline in every page.
#pragma once

namespace report {

extern const char* const kPageStyle;
extern const char* const kPageScript;

}  // namespace report
