// The help text is laid out for an 80-column terminal: option names in a
// column, what they do wrapped beside them.
#include "cli/help_text.h"

namespace cli {
namespace {

// Lays out a command's help from its description and finds which command a line runs. command_help
// joins the wrapped usage, the summary and the sections that have entries, and add_help_entry sets
// the two columns for each entry. A kind is known by the last word of its full name, both in the
// listing and when command_for matches the command line.
constexpr std::size_t kColumn = 24;  // where the explanations start
constexpr std::size_t kWidth = 79;

// text wrapped at word boundaries into lines of at most kWidth columns, the
// first one continuing after head, the others indented to kColumn.
}  // namespace

void add_help_entry(std::string& out, std::string head, std::string_view text) {
  std::string line = "  " + head;
  // Keeps at least two blanks between head and text. A head of 20 characters, such as "--screen
  // 480|350|200", makes a line of 22 and still fits; one of 21 gets a line to itself and the text
  // starts below it.
  if (line.size() + 2 > kColumn) {
    out += line + "\n";
    line.clear();
  }
  line.resize(kColumn, ' ');
  std::size_t filled = kColumn;
  while (!text.empty()) {
    std::size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    // With 70 columns filled, a word of 8 ends at 79 and stays, while one of 9 wraps. The first
    // test lets a word too long for the column stand on a fresh line instead of leaving an empty
    // one before it.
    if (filled > kColumn && filled + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(kColumn, ' ');
      filled = kColumn;
    }
    if (filled > kColumn) {
      line += ' ';
      ++filled;
    }
    line += word;
    filled += word.size();
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  out += line + "\n";
}

namespace {

// The usage line wrapped at kWidth between its words (never inside a
// bracket or a parenthesis), the continuations lined up after "usage:
// quorin CMD ".
std::string wrapped_usage(const CommandDescription& description) {
  std::string_view usage = description.usage;
  // For "fragment" this is 14 + 8 + 1 = 23, the column where its first option starts. Continuation
  // lines are padded to one less, because each word brings its own leading blank.
  const std::size_t indent =
      std::string_view("usage: quorin ").size() + description.name.size() + 1;
  std::string out = "usage:";
  std::size_t filled = out.size();
  int depth = 0;
  std::size_t word_start = 0;
  // Runs one step past the end, where c is taken as a blank, so that the last word is written too.
  for (std::size_t i = 0; i <= usage.size(); ++i) {
    char c = i < usage.size() ? usage[i] : ' ';
    // Depth counts open brackets and parentheses. The blank in "[--input NAME]" is met at depth 1
    // and skipped, so the group moves to the next line whole.
    depth += c == '[' || c == '(' ? 1 : c == ']' || c == ')' ? -1 : 0;
    if (c != ' ' || depth > 0) {
      continue;
    }
    std::string_view word = usage.substr(word_start, i - word_start);
    word_start = i + 1;
    if (word.empty()) {
      continue;
    }
    // The second test is false at the start of a continuation line, and also right after the
    // command's name, so an overlong group is not preceded by a bare line.
    if (filled + 1 + word.size() > kWidth && filled > indent) {
      out += "\n" + std::string(indent - 1, ' ');
      filled = indent - 1;
    }
    out += " " + std::string(word);
    filled += 1 + word.size();
  }
  return out + "\n";
}

// An empty default counts as none: --start shows only its help, while --idle ends in "(default:
// 0)".
std::string option_help(const OptionDescription& option) {
  std::string text(option.help);
  if (!option.default_value.empty()) {
    text += " (default: " + std::string(option.default_value) + ")";
  }
  return text;
}

// Gives "muller" for "plot muller", and the whole name when it has no blank. The result is a view
// into the description, which must outlive it.
std::string_view kind_word(const CommandDescription& kind) {
  std::string_view name = kind.name;
  std::size_t space = name.rfind(' ');
  return space == std::string_view::npos ? name : name.substr(space + 1);
}

}  // namespace

void add_option_entry(std::string& out, const OptionDescription& option) {
  std::string value = option_value_text(option);
  add_help_entry(out, std::string(option.name) + (value.empty() ? "" : " " + value),
                 option_help(option));
}

const std::vector<OptionDescription>& common_options() {
  static const std::vector<OptionDescription> options = {
      {"--quiet", "", "show no progress, even on a terminal"},
      {"--help", "", "show the command's help and exit (also -h)"},
  };
  return options;
}

// A fixed set wins over the value name, so choices of tsv, csv and json read "tsv|csv|json"
// whatever value says.
std::string option_value_text(const OptionDescription& option) {
  if (option.choices.empty()) {
    return std::string(option.value);
  }
  std::string text;
  for (std::string_view choice : option.choices) {
    text += (text.empty() ? "" : "|") + std::string(choice);
  }
  return text;
}

std::string command_help(const CommandDescription& description) {
  std::string out = wrapped_usage(description) + "\n" + std::string(description.summary) + "\n";
  if (!description.operands.empty()) {
    out += "\narguments:\n";
    for (const OperandDescription& operand : description.operands) {
      add_help_entry(out, std::string(operand.name), operand.help);
    }
  }
  if (!description.kinds.empty()) {
    out += "\nkinds (quorin " + std::string(description.name) +
           " KIND --help shows each one's options):\n";
    for (const CommandDescription* kind : description.kinds) {
      add_help_entry(out, std::string(kind_word(*kind)), kind->summary);
    }
  }
  out += "\noptions:\n";
  for (const OptionDescription& option : description.options) {
    std::string value = option_value_text(option);
    add_help_entry(out, std::string(option.name) + (value.empty() ? "" : " " + value),
                   option_help(option));
  }
  // These are flags without values or defaults, so their names and help go in as they are.
  for (const OptionDescription& option : common_options()) {
    add_help_entry(out, std::string(option.name), option.help);
  }
  if (!description.example.empty()) {
    out += "\nexample:\n  " + std::string(description.example) + "\n";
  }
  return out;
}

// For "plot muller --follow" this returns the muller kind with first at 2. A word that names no
// kind gives description itself with first at 1, which leaves that word for the caller to parse.
const CommandDescription& command_for(const CommandDescription& description,
                                      int argc,
                                      char** argv,
                                      int& first) {
  first = 1;
  if (argc > 1) {
    for (const CommandDescription* kind : description.kinds) {
      // kind_word returns a view, so this compares the text and not the pointers.
      if (kind_word(*kind) == argv[1]) {
        first = 2;
        return *kind;
      }
    }
  }
  return description;
}

std::vector<std::string_view> kind_names(const CommandDescription& description) {
  std::vector<std::string_view> names;
  for (const CommandDescription* kind : description.kinds) {
    names.push_back(kind_word(*kind));
  }
  return names;
}

}  // namespace cli
