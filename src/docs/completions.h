// Shell completion for quorin, made from the commands' descriptions at
// build time: subcommands, plot kinds, options, and the values of options
// that take one of a fixed set. Start at bash_completion().
#pragma once

#include <string>

namespace docs {

// A bash-completion script defining _quorin and "complete -F _quorin quorin".
std::string bash_completion();
// A zsh completion function (#compdef quorin) for a directory of fpath.
std::string zsh_completion();

}  // namespace docs
