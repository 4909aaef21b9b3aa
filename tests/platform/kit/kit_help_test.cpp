/*
 * Checks how a topic's text is taken from help text, given as a string or read from a file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/kit/help.h"
#include "support/scratch_dir.h"

namespace {

// Lines of a paragraph are joined by a space, a blank line becomes one "\n", and comments,
// carriage returns and trailing blank lines are dropped.
constexpr const char* kFile =
    "# comment before any topic\n"
    "[Bars]\n"
    "Bar chart of\n"
    "# a comment inside\n"
    "the sizes.\n"
    "\n"
    "Ctrl-Enter runs.\n"
    "\n"
    "\n"
    "[Trace]\r\n"
    "Two sizes.\r\n"
    "[Empty]\n"
    "[Run Info]\n"
    "Writes run_info.";

TEST(KitHelp, FindsTopicsOfTheHelpFormat) {
  struct Case {
    const char* topic;
    std::optional<std::string> text;
  } cases[] = {
      {"Bars", "Bar chart of the sizes.\nCtrl-Enter runs."},
      {"Trace", "Two sizes."},
      {"Empty", ""},
      {"Run Info", "Writes run_info."},
      {"bars", std::nullopt},  // names match exactly
      {"Diversity", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // A topic with no lines gives an empty text, while an unknown one gives no value.
    EXPECT_EQ(kit::help_topic(kFile, c.topic), c.text) << "topic " << c.topic;
  }
}

TEST(KitHelp, ReadsTheFileAndMissesWithoutOne) {
  testing_support::ScratchDir dir;
  const std::string path = dir.path("kit_help_test.hlp");
  std::ofstream(path) << kFile;
  EXPECT_EQ(kit::exhlpfyl(path, "Trace"), "Two sizes.");
  std::remove(path.c_str());
  // The same call now finds nothing, so the text is not kept from the earlier read.
  EXPECT_EQ(kit::exhlpfyl(path, "Trace"), std::nullopt);
}

}  // namespace
