// Random break-file lines for the tests that hold one decoder against
// another.
#pragma once

#include <random>
#include <string>

namespace rundata {

// A random line: either bytes of an alphabet close to the format, or words
// of the forms the format tells apart (hexadecimal, digits, one letter,
// labels, words too long), so that every rule of the table is met.
inline std::string random_line(std::mt19937& rng) {
  std::string line;
  if (rng() % 2 == 0) {
    const char alphabet[] = "0123456789abcdefxABd -\t\r\v";
    int len = static_cast<int>(rng() % 24);
    for (int i = 0; i < len; ++i) {
      line += alphabet[rng() % (sizeof alphabet - 1)];
    }
  } else {
    const char* words[] = {"0",  "1a",    "ffffffff", "123456789", "0x1f", "b",   "d",       "x",
                           "80", "65535", "65536",    "0045",      "7z",   "aaa", "zzz",     "aAa",
                           "ab", "abcd",  "bb",       "1ab",       "fff",  "G1",  "99999999"};
    const char* blanks[] = {" ", " ", " ", "  ", "\t", " \v"};
    int n = static_cast<int>(rng() % 6);
    if (rng() % 8 == 0) {
      line += blanks[rng() % 6];
    }
    for (int i = 0; i < n; ++i) {
      if (i > 0) {
        line += blanks[rng() % 6];
      }
      line += words[rng() % (sizeof words / sizeof words[0])];
    }
    if (rng() % 8 == 0) {
      line += blanks[rng() % 6];
    }
  }
  if (rng() % 4 != 0) {
    line += '\n';
  }
  return line;
}

}  // namespace rundata
