// Code page 437, the PC's character set, shown as Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The Unicode character that the PC showed for a code page 437 byte.
char32_t cp437_to_unicode(std::uint8_t byte);

void append_utf8(std::string& out, char32_t cp);

// A string of code page 437 bytes as UTF-8.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace console
