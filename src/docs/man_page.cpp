// The page is written from the same descriptions the parsers take, so a
// command or an option cannot be left out of it; the keys and the exit
// statuses are the README's.
#include "docs/man_page.h"

#include "app/options.h"
#include "cli/help_text.h"
#include "cli/subcommands.h"

namespace docs {
namespace {

// Text for roff: backslashes and dashes escaped, a line never starting
// with a control character.
std::string roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    // One pass over the source characters, so the backslash added for a dash is not itself
    // escaped: a\b-c becomes a\eb\-c. Text that is already roff must not come through here, or its
    // \- would turn into \e\-.
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // A bare dash may be set as a typographic hyphen; \- stays a minus sign, so an option can be
      // searched for and copied from the page.
      out += "\\-";
    } else {
      out += c;
    }
  }
  // Done after the loop, since the backslash of the inserted \& would otherwise be escaped. \& has
  // no width: .x becomes \&.x and prints as .x instead of being read as a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
    out.insert(0, "\\&");
  }
  return out;
}

// Appends one tagged paragraph per option, the description's own first. The page must end in a
// newline on entry, because a request counts only at the start of a line.
void add_options(std::string& page, const cli::CommandDescription& description) {
  auto add = [&page](const cli::OptionDescription& option) {
    std::string value = cli::option_value_text(option);
    // .TP takes the next input line as its tag, so name and value stay on one line and the help
    // starts a new one. An option --x with value text N gives .B \-\-x \fIN\fR.
    page += ".TP\n.B " + roff(option.name);
    if (!value.empty()) {
      page += " \\fI" + roff(value) + "\\fR";
    }
    page += "\n" + roff(option.help);
    if (!option.default_value.empty()) {
      page += " (default: " + roff(option.default_value) + ")";
    }
    page += "\n";
  };
  for (const cli::OptionDescription& option : description.options) {
    add(option);
  }
  // The options shared by the commands are listed under each named description; one with an empty
  // name gets just its own.
  if (!description.name.empty()) {
    for (const cli::OptionDescription& option : cli::common_options()) {
      add(option);
    }
  }
}

// A summary as a sentence: capitalised, with a full stop.
std::string sentence(std::string_view summary) {
  std::string text(summary);
  // The empty test guards text[0]. Only a to z change, so a summary opening with a digit or a
  // capital keeps it; "list runs" becomes "List runs." and an empty summary a lone full stop.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  return text + ".";
}

// The usage text without its "usage: " and the indent of its other lines.
std::string synopsis(std::string_view usage) {
  std::string out;
  // Seven characters, cut from every line whatever they are, so continuation lines must be
  // indented by at least seven.
  const std::size_t prefix = std::string_view("usage: ").size();
  while (!usage.empty()) {
    std::size_t end = usage.find('\n');
    std::string_view line = usage.substr(0, end);
    // The min keeps substr from throwing on a line shorter than the prefix, which comes out empty.
    // Escaping line by line guards the start of each one.
    out += roff(line.substr(std::min(prefix, line.size()))) + "\n";
    // The last line has no newline to step over: npos + 1 would wrap to 0 and the loop would never
    // end.
    usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
  }
  return out;
}

// Writes a command's section, then recurses into its kinds, which become sections of the same
// level right after it. The kinds must be non-null and form no cycle.
void add_command(std::string& page, const cli::CommandDescription& description) {
  page += ".SS " + roff(description.name) + "\n" + roff(description.usage) + "\n.PP\n" +
          roff(sentence(description.summary)) + "\n";
  for (const cli::OperandDescription& operand : description.operands) {
    page += ".TP\n.I " + roff(operand.name) + "\n" + roff(operand.help) + "\n";
  }
  add_options(page, description);
  if (!description.example.empty()) {
    // .nf keeps the example's line breaks and .RS indents it; .fi and .RE must close both, or the
    // rest of the page would stay unfilled and indented.
    page += ".PP\nExample:\n.RS\n.nf\n" + roff(description.example) + "\n.fi\n.RE\n";
  }
  for (const cli::CommandDescription* kind : description.kinds) {
    add_command(page, *kind);
  }
}

// Already roff, with dashes escaped by hand, and appended as it stands. The final newline lets the
// next section's request start a line.
constexpr const char* kKeys =
    ".SH KEYS\n"
    "Menus: the arrows move, Enter or an item's letter chooses (two items that share a letter "
    "take turns under the highlight), Esc leaves, F1 shows help on the highlighted item, Alt\\-Q "
    "quits from anywhere.\n"
    ".PP\n"
    "Forms: Up, Down, Enter and Tab move between fields; typing at the start of a field replaces "
    "its text; Backspace, Delete, Left, Right, Home and End edit; Ctrl\\-U empties the field; Esc "
    "goes back to the menu; Ctrl\\-Enter (or Ctrl\\-J, or F10) runs the command.\n"
    ".PP\n"
    "Displays: p pauses until the next key, g saves the screen as image.gif, + and \\- double "
    "and halve the pace, 0 runs at full speed, Esc stops.\n"
    ".PP\n"
    "The terminal's last line, below the 80x25 screen, is the status line: the pace of a "
    "replay, \"paused (any key resumes)\" during a pause (the key that resumes does "
    "nothing else), what g, Run Info and Fragment wrote, and how to make a missing run "
    "summary. Below the text screen it shows where the terminal has a 26th line.\n";

constexpr const char* kExitStatus =
    ".SH EXIT STATUS\n"
    ".TP\n.B 0\nQuit; a batch command that did its work.\n"
    ".TP\n.B 1\nA batch command's input was refused (the form's own message on standard "
    "error); plot without its figure module.\n"
    ".TP\n.B 2\nA command line or a \\-\\-script file that cannot be run.\n"
    ".TP\n.B 3\nA \\-\\-script that ran out of keys, or the keyboard's input ended.\n"
    ".TP\n.B 4\nA replay stopped by a fatal error of the run's data; nothing half\\-written is "
    "left.\n"
    ".PP\n"
    "The genebank reader keeps its own fatal codes: the system error number, or 102 for an "
    "opcode map that vanished.\n";

}  // namespace

std::string man_page() {
  const cli::CommandDescription& program = app::program_description();
  // QUORIN_VERSION must be a string literal, as it is joined to its neighbours at compile time.
  // The fixed text carries its own escapes: c:\eovrana prints as c:\ovrana. The synopsis sits
  // between .nf and .fi so that each usage keeps its own line.
  std::string page =
      ".TH QUORIN 1 \"\" \"quorin " QUORIN_VERSION
      "\" \"User Commands\"\n"
      ".SH NAME\n"
      "quorin \\- replay and read the run directories of the ovrana simulator\n"
      ".SH SYNOPSIS\n.nf\n" +
      synopsis(program.usage) +
      "quorin \\-\\-version\n.fi\n"
      ".SH DESCRIPTION\n"
      "quorin replays and reads the run directories of the ovrana simulator: run summaries, an "
      "animated size\\-distribution bar chart, trajectories of two size classes and of two "
      "diversity indices, template listings, genome alignment, run fragments and GIF screen "
      "dumps; in the terminal, headless from a script, or as batch commands.\n.PP\n" +
      roff(program.summary) +
      " Paths: the compiled\\-in defaults c:\\eovrana\\erd and c:\\eovrana\\egb mean "
      "./ovrana/rd and ./ovrana/gb below the directory quorin was started in.\n"
      ".SH OPTIONS\n";
  add_options(page, program);
  page += ".TP\n.B \\-\\-version\nShow the version and the libraries linked, and exit.\n";
  page += ".TP\n.B \\-\\-help\nShow the options and the subcommands, and exit (also \\-h).\n";
  page +=
      ".SH COMMANDS\n"
      "Each subcommand runs one command in batch, with the form's defaults and checks. A "
      "check's message goes to standard error as \"quorin COMMAND: message\"; results go "
      "to standard output. An output FILE may be \\- (standard output), a device, a FIFO or "
      "a link: a regular file is replaced through a temporary when complete, a link's target "
      "is replaced and the link kept, anything else is written straight. An output that is, "
      "or leads to, a file of the run the command reads is refused before anything is read, "
      "as are two outputs over one file.\n.PP\n"
      ".B quorin help COMMAND\n"
      "shows a command's options.\n";
  // The table ends at an entry with a null name, and its order is the order of the sections.
  for (const cli::Subcommand* s = cli::kSubcommands; s->name != nullptr; ++s) {
    add_command(page, s->description());
  }
  page += kKeys;
  page += kExitStatus;
  page +=
      ".SH ENVIRONMENT\n"
      ".TP\n.B NO_COLOR\nWhen set to a non\\-empty text, batch output is not coloured; the "
      "interactive screen keeps its colours.\n"
      ".SH FILES\n"
      ".TP\n.I quorin.hlp\nThe help of the menu items, looked for in the working directory, "
      "then in share/quorin beside the installed program.\n"
      ".TP\n.I quorin\\-plots.so\nThe figure module, which plot and \\-\\-version load: in "
      "lib/quorin under the installed program's prefix (lib/<triplet>/quorin for /usr), or "
      "beside the program in a build tree.\n";
  return page;
}

}  // namespace docs
