// curses keeps its terminal descriptions and its colour-pair index (a C
// library tsearch tree, which this program does not use itself), and
// fontconfig its font cache, for the life of the process, which
// LeakSanitizer in the test build reports as leaks at exit; they are not
// ours, so the sanitizer is told to pass over them. It is part of each
// executable that needs it because the sanitizer looks it up there.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libncursesw.so\nleak:libtinfo.so\nleak:tsearch\nleak:libfontconfig.so\n";
}

// Quiet about the suppressions themselves: they would be printed on the
// user's terminal after every exit of a test build.
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
