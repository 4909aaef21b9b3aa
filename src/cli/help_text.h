// "quorin CMD --help": a command's help made from its description, the same
// description its parser takes, so the help lists every option it accepts.
// Start at command_help().
#pragma once

#include <string>
#include <string_view>

#include "cli/args.h"

namespace cli {

// The help of a command: usage, summary, arguments, options with their
// values and defaults, the kinds (for "plot"), one example.
std::string command_help(const CommandDescription& description);

// What an option's value is written as: its fixed set ("pop|inst"), else
// its value name; empty for a flag.
std::string option_value_text(const OptionDescription& option);

// The command that argv (argv[0] the command's name) runs: one of description's
// kinds when argv[1] names it, else description itself. first is where its options
// start.
const CommandDescription& command_for(const CommandDescription& description,
                                      int argc,
                                      char** argv,
                                      int& first);

// The words of description's kinds ("diversity", ...), none for a command
// without kinds.
std::vector<std::string_view> kind_names(const CommandDescription& description);

// Adds "  head  text" to out, text wrapped beside head in a column.
void add_help_entry(std::string& out, std::string head, std::string_view text);

// Adds an option's entry: its name and value, what it does, its default.
void add_option_entry(std::string& out, const OptionDescription& option);

// The options every command takes besides its own, as their help lists them.
const std::vector<OptionDescription>& common_options();

}  // namespace cli
