// Texts from outside (a run directory's name, a title, a label edited into
// a run summary by hand) as the files quorin writes for other programs can
// hold them: valid UTF-8 with no control character. Every table and figure
// writer passes its texts through valid_text, so a text is mended the same
// way whatever the format, and the command says once that it mended one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// text as valid UTF-8 without control characters: a byte that is not part of
// a well-formed UTF-8 sequence (a surrogate and an overlong form included)
// becomes U+FFFD, as do the noncharacters U+FFFE and U+FFFF, which XML
// refuses; a control byte (0x00-0x1F, 0x7F) becomes "\xNN" and a C1 control
// (U+0080-U+009F) "\u00NN". Tab, line feed and carriage return are kept:
// every format has its own way of writing them.
std::string valid_text(std::string_view text);

// The first text valid_text had to mend since the last call, as it was
// written; nothing when none was. For the one warning a command gives.
std::optional<std::string> take_first_mended();

}  // namespace text
