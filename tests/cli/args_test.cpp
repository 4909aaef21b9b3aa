// The parser's switches and spellings on a small description: a flag and an
// option of yes or no each take yes or no or stand alone (then a word after
// it that is neither is an operand), and the other spelling of an option is
// taken as the one described.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/args.h"

namespace {

const cli::CommandDescription& description() {
  static const cli::CommandDescription d{
      .name = "test",
      .options = {{"--genotypes", "", "a flag"},
                  {"--update", "YES|NO", "a yes or no", "yes", {"yes", "no"}},
                  {"--axis", "AXIS", "an axis", "inst", {"pop", "inst"}},
                  {"--input", "NAME", "a value"}},
      .operands = {{"WORD", "a word", true}},
  };
  return d;
}

// What parse_args made of words: the flags, the values and the positional
// words, or the error.
std::string parsed(std::vector<std::string> words) {
  words.insert(words.begin(), "test");
  std::vector<char*> argv;
  for (std::string& w : words) {
    argv.push_back(w.data());
  }
  std::string error;
  const auto args =
      cli::parse_args(static_cast<int>(argv.size()), argv.data(), 1, description(), error);
  if (!args) {
    return "error: " + error;
  }
  std::ostringstream out;
  for (const std::string& f : args->flags_set) {
    out << f << " ";
  }
  for (const auto& [name, value] : args->values) {
    out << name << "=" << value << " ";
  }
  for (const std::string& p : args->positional) {
    out << "[" << p << "]";
  }
  return out.str();
}

TEST(ParseArgs, SwitchesTakeYesOrNoOrStandAlone) {
  const struct {
    std::vector<std::string> words;
    std::string expected;
  } cases[] = {
      {{"--genotypes"}, "--genotypes "},
      {{"--genotypes", "yes"}, "--genotypes "},
      {{"--genotypes=yes"}, "--genotypes "},
      {{"--genotypes", "no"}, ""},
      {{"--genotypes", "--genotypes=no"}, ""},
      {{"--genotypes", "w"}, "--genotypes [w]"},
      {{"--genotypes=w"}, "error: --genotypes takes no value but yes or no"},
      {{"--update"}, "--update=yes "},
      {{"--update", "no"}, "--update=no "},
      {{"--update", "w"}, "--update=yes [w]"},
      {{"--update=w"}, "--update=w "},  // the command's check refuses it
      {{"--update", "--input", "w"}, "--input=w --update=yes "},
      {{"--update", "--genotypes"}, "--genotypes --update=yes "},
      {{"--x-axis", "pop"}, "--axis=pop "},
      {{"--x-axis=pop"}, "--axis=pop "},
      {{"--input"}, "error: --input needs a value"},
      {{"--input", "no"}, "--input=no "},
      {{"--inptu", "a"}, "error: unknown option --inptu; did you mean --input?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parsed(c.words), c.expected) << testing::PrintToString(c.words);
  }
}

TEST(ParseArgs, HelpIsFoundPastASwitchAlone) {
  for (std::vector<std::string> words : {std::vector<std::string>{"test", "--update", "--help"},
                                         {"test", "--genotypes", "no", "--help"}}) {
    std::vector<char*> argv;
    for (std::string& w : words) {
      argv.push_back(w.data());
    }
    EXPECT_TRUE(cli::help_asked(static_cast<int>(argv.size()), argv.data(), 1, description()))
        << testing::PrintToString(words);
  }
}

}  // namespace
