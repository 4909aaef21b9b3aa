// quorin_docs KIND FILE: writes the man page (man), the bash completion
// (bash) or the zsh completion (zsh) made from the commands' descriptions;
// the build runs it, the program never does.
#include <cstdio>
#include <cstring>
#include <string>

#include "docs/completions.h"
#include "docs/man_page.h"
#include "platform/files/output_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorin_docs man|bash|zsh FILE\n");
    return 2;
  }
  std::string text;
  if (std::strcmp(argv[1], "man") == 0) {
    text = docs::man_page();
  } else if (std::strcmp(argv[1], "bash") == 0) {
    text = docs::bash_completion();
  } else if (std::strcmp(argv[1], "zsh") == 0) {
    text = docs::zsh_completion();
  } else {
    std::fprintf(stderr, "quorin_docs: unknown kind %s\n", argv[1]);
    return 2;
  }
  files::OutputFile out;
  if (!out.open(argv[2]) || std::fputs(text.c_str(), out.stream()) < 0 || !out.commit()) {
    std::fprintf(stderr, "quorin_docs: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
