// Both scripts are tables written out from the descriptions: for each
// command line ("bars", "plot trace") its options, and for each option with
// a fixed set its values. A CLASS value completes to the class names of the
// run summaries of a run directory on the line, the words after a genebank
// directory of Template and Probe to its genebank files and genotypes;
// everything else completes file names.
#include "docs/completions.h"

#include "app/options.h"
#include "cli/help_text.h"
#include "cli/subcommands.h"

namespace docs {
namespace {

// Joins with single spaces and puts none before the first word. The result goes unescaped into
// single quotes in the bash script and bare into the zsh one, where the shell splits it again at
// the spaces, so a word must hold no space, quote or other character special to the shell.
std::string joined(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::string_view w : words) {
    out += (out.empty() ? "" : " ") + std::string(w);
  }
  return out;
}

std::vector<std::string_view> option_names(const cli::CommandDescription& description) {
  std::vector<std::string_view> names;
  for (const cli::OptionDescription& o : description.options) {
    names.push_back(o.name);
  }
  // An empty name marks quorin's own description, which is listed without the common options.
  if (!description.name.empty()) {
    for (const cli::OptionDescription& o : cli::common_options()) {
      names.push_back(o.name);
    }
  }
  return names;
}

std::vector<std::string_view> subcommand_names() {
  std::vector<std::string_view> names;
  // The table has no count: its end is the entry with a null name, so that entry must stay last.
  for (const cli::Subcommand* s = cli::kSubcommands; s->name != nullptr; ++s) {
    names.emplace_back(s->name);
  }
  names.emplace_back("help");
  names.emplace_back("version");
  return names;
}

// The case arms "key) words ;;" of a shell case over "command option".
// For quorin's own options the command word is an option: the pattern's
// key is then an unquoted -*.
std::string case_key(const cli::CommandDescription& description, std::string_view option) {
  // The key is matched against "$cmd $prev". For bars and an option --x it is 'bars --x', quoted
  // whole. With an empty name it is -*' --x': the quote opens after the star, so the star stays a
  // wildcard while the space and the option are matched literally.
  std::string key = description.name.empty() ? "-*'" : "'" + std::string(description.name);
  return key + " " + std::string(option) + "'";
}

// Shell functions both scripts share (bash and zsh read them alike): the
// names a run's summaries hold, from the first run directory on the line
// (the directory itself, or the top one holding ovrana/rd), and a genebank
// directory's files with the genotypes its run's summary names.
constexpr const char* kNameFunctions =
    "_quorin_classes() {\n"
    "  local w f\n"
    "  for w in \"$@\"; do\n"
    "    for f in \"$w\"/run_info.g \"$w\"/run_info \"$w\"/ovrana/rd/run_info.g "
    "\"$w\"/ovrana/rd/run_info; do\n"
    "      [[ -f $f ]] && awk '$1 ~ /^[0-9]+[a-z-]+$/ {print $1}' \"$f\"\n"
    "    done\n"
    "  done 2>/dev/null | sort -u\n"
    "}\n"
    "_quorin_genotypes() {\n"
    "  local w\n"
    "  for w in \"$@\"; do\n"
    "    [[ -d $w/ovrana/gb ]] && w=$w/ovrana/gb\n"
    "    [[ -d $w ]] || continue\n"
    "    ls -- \"$w\" | grep '^[0-9]*\\.gen$'\n"
    "    _quorin_classes \"$w/../rd\" | grep -v -- '-$'\n"
    "  done 2>/dev/null | sort -u\n"
    "}\n";

// The commands whose operands after the genebank directory are genotypes.
bool takes_genotypes(const cli::CommandDescription& description) {
  return description.name == "template" || description.name == "probe";
}

// Writes one case arm per option whose value can be completed. CLASS is tested first, so it wins
// over a list of choices. A zsh arm offers its words and returns; a bash arm sets words and leaves
// the offering to the code after the case in bash_completion.
std::string value_arms(const cli::CommandDescription& description,
                       std::string_view indent,
                       bool zsh) {
  std::string out;
  for (const cli::OptionDescription& o : description.options) {
    if (o.value == "CLASS") {
      out += std::string(indent) + case_key(description, o.name) +
             (zsh ? ") compadd -- $(_quorin_classes ${words[@]:1}); return ;;\n"
                  : ") words=$(_quorin_classes \"${COMP_WORDS[@]:1}\") ;;\n");
    } else if (!o.choices.empty()) {
      out += std::string(indent) + case_key(description, o.name) +
             (zsh ? ") compadd -- " + joined(o.choices) + "; return ;;\n"
                  : ") words='" + joined(o.choices) + "' ;;\n");
    } else if (zsh && !o.value.empty()) {
      // Free values need an arm in zsh alone: without it the script would run on and could offer
      // options or genotypes for the value. In bash, words stays empty for them, which already
      // means file names.
      out += std::string(indent) + case_key(description, o.name) + ") _files; return ;;\n";
    }
  }
  return out;
}

// Names the options followed by a value, of whichever kind. The bash script keeps them in takes to
// tell whether the word before the cursor still awaits its value.
std::string value_taking(const cli::CommandDescription& description) {
  std::vector<std::string_view> names;
  for (const cli::OptionDescription& o : description.options) {
    if (!o.value.empty()) {
      names.push_back(o.name);
    }
  }
  return joined(names);
}

// The commands of takes_genotypes, joined by sep for a shell pattern.
std::string genotype_commands(std::string_view sep) {
  // With "|" as sep this gives a pattern such as template|probe. The bash script uses it unquoted,
  // so each name must be a single word, and at least one command must qualify: an empty pattern
  // before the ")" is a syntax error that would break the whole script.
  std::string out;
  for (const cli::CommandDescription* description : cli::command_lines()) {
    if (takes_genotypes(*description)) {
      out += (out.empty() ? "" : std::string(sep)) + std::string(description->name);
    }
  }
  return out;
}

}  // namespace

// The script gathers candidates in words and filters them by the current word in its last compgen;
// option values and operands return earlier. Position 1 takes subcommands and quorin's own
// options. For plot, cmd is widened to two words, as in "plot trace", so that it equals the names
// in the descriptions.
std::string bash_completion() {
  const cli::CommandDescription& program = app::program_description();
  std::string out =
      "# bash completion for quorin, made from its commands' descriptions.\n" +
      std::string(kNameFunctions) +
      "_quorin() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local cmd=${COMP_WORDS[1]} i=2 words='' takes=''\n"
      "  if [[ $COMP_CWORD -eq 1 ]]; then\n"
      "    words='" +
      joined(subcommand_names()) + " " + joined(option_names(program)) +
      " --version'\n"
      "  else\n"
      "    if [[ $cmd == plot && $COMP_CWORD -gt 2 ]]; then cmd=\"plot ${COMP_WORDS[2]}\"; i=3; fi\n"
      "    if [[ $cmd == help ]]; then\n"
      "      [[ $COMP_CWORD -eq 2 ]] && words='" +
      joined(subcommand_names()) +
      "'\n"
      "    elif [[ $cmd == plot && $COMP_CWORD -eq 2 ]]; then\n"
      "      words='";
  std::vector<std::string_view> kinds;
  for (const cli::CommandDescription* kind : cli::plot_description().kinds) {
    // Keeps the last word of the name: in "plot trace" the space is at 4, so substr(5) gives
    // "trace". A name without a space stays whole, since npos + 1 wraps to 0.
    kinds.push_back(kind->name.substr(kind->name.rfind(' ') + 1));
  }
  out += joined(kinds) + "'\n    else\n      case \"$cmd\" in\n";
  for (const cli::CommandDescription* description : cli::command_lines()) {
    out += "        '" + std::string(description->name) + "') words='" +
           joined(option_names(*description)) + "' takes='" + value_taking(*description) + "' ;;\n";
  }
  // When quorin's own options come first, cmd is itself an option, so this arm is an unquoted
  // wildcard rather than a name.
  out += "        -*) words='" + joined(option_names(program)) + "' takes='" +
         value_taking(program) + "' ;;\n";
  // $takes is left unquoted so that the shell splits it into options. words still holds the option
  // names here and must be cleared before the inner case, or a free value would be offered options
  // instead of files.
  out +=
      "      esac\n"
      "      local w\n"
      "      for w in $takes; do\n"
      "        if [[ $prev == \"$w\" ]]; then\n"
      "          words=''\n"
      "          case \"$cmd $prev\" in\n";
  for (const cli::CommandDescription* description : cli::command_lines()) {
    out += value_arms(*description, "            ", false);
  }
  out += value_arms(program, "            ", false);
  // Past the loop the word is no option's value. One without a leading dash is an operand, and the
  // slice passes the words between the command and the cursor: in "quorin probe DIR" with the
  // cursor on the next word, COMP_CWORD is 3 and the slice is DIR alone. If no genotypes come
  // back, file names are offered.
  out +=
      "          esac\n"
      "          if [[ -z $words ]]; then COMPREPLY=($(compgen -f -- \"$cur\")); return; fi\n"
      "          COMPREPLY=($(compgen -W \"$words\" -- \"$cur\")); return\n"
      "        fi\n"
      "      done\n"
      "      if [[ $cur != -* ]]; then\n"
      "        case \"$cmd\" in\n"
      "          " +
      genotype_commands("|") +
      ")\n"
      "            words=$(_quorin_genotypes \"${COMP_WORDS[@]:2:COMP_CWORD-2}\")\n"
      "            if [[ -n $words ]]; then COMPREPLY=($(compgen -W \"$words\" -- \"$cur\")); return; fi ;;\n"
      "        esac\n"
      "        COMPREPLY=($(compgen -f -- \"$cur\")); return\n"
      "      fi\n"
      "    fi\n"
      "  fi\n"
      "  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
      "}\n"
      "complete -o filenames -F _quorin quorin\n";
  return out;
}

// Unlike the bash script, each branch here adds its own matches. zsh counts words from 1, so the
// command is words[2] and CURRENT is one more than COMP_CWORD would be.
std::string zsh_completion() {
  std::string out =
      "#compdef quorin\n"
      "# zsh completion for quorin, made from its commands' descriptions.\n" +
      std::string(kNameFunctions) +
      "_quorin() {\n"
      "  local cmd=${words[2]} prev=${words[CURRENT-1]} cur=${words[CURRENT]}\n"
      "  local -a opts values\n"
      "  if (( CURRENT == 2 )); then\n"
      "    compadd -- " +
      joined(subcommand_names()) + " " + joined(option_names(app::program_description())) +
      " --version\n"
      "    return\n"
      "  fi\n"
      "  if [[ $cmd == help ]]; then\n"
      "    (( CURRENT == 3 )) && compadd -- " +
      joined(subcommand_names()) +
      "\n"
      "    return\n"
      "  fi\n"
      "  if [[ $cmd == plot ]]; then\n"
      "    if (( CURRENT == 3 )); then\n"
      "      compadd --";
  for (const cli::CommandDescription* kind : cli::plot_description().kinds) {
    // The leading space separates each kind from the "compadd --" or the kind before it.
    out += " " + std::string(kind->name.substr(kind->name.rfind(' ') + 1));
  }
  out +=
      "\n      return\n"
      "    fi\n"
      "    cmd=\"plot ${words[3]}\"\n"
      "  fi\n"
      "  case \"$cmd $prev\" in\n";
  // These arms must come before the option lists and operands below: their return keeps a word
  // that is an option's value from being completed as either.
  for (const cli::CommandDescription* description : cli::command_lines()) {
    out += value_arms(*description, "    ", true);
  }
  out += value_arms(app::program_description(), "    ", true);
  out += "  esac\n  case \"$cmd\" in\n";
  for (const cli::CommandDescription* description : cli::command_lines()) {
    // The names stand unquoted between the parentheses, so each becomes an element of the array
    // opts, which is offered when the current word starts with a dash.
    out += "    '" + std::string(description->name) + "') opts=(" +
           joined(option_names(*description)) + ") ;;\n";
  }
  // The slice skips quorin and the command and stops before the cursor: with the cursor on word 4,
  // CURRENT-3 is 1 and just word 3, the directory, is passed. An empty values falls through to
  // file names.
  out +=
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    compadd -- $opts\n"
      "  elif [[ $cmd == (" +
      genotype_commands("|") +
      ") ]] && values=($(_quorin_genotypes "
      "${words[@]:2:CURRENT-3})) && (( ${#values} )); then\n"
      "    compadd -- $values\n"
      "  else\n"
      "    _files\n"
      "  fi\n"
      "}\n"
      "# Autoloaded from fpath the file is the completion itself; sourced, it registers it.\n"
      "if [[ ${funcstack[1]} == _quorin ]]; then _quorin \"$@\"; else compdef _quorin quorin; fi\n";
  return out;
}

}  // namespace docs
