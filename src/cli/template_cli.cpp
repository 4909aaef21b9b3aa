// "quorin template": the Template command without its windows. The form's
// values come from the arguments, go through the form's own checks, and the
// search's uses are written as a table (TSV unless --format says otherwise).
#include <cstdio>

#include "cli/args.h"
#include "cli/genotype_operands.h"
#include "cli/subcommands.h"
#include "cli/table_args.h"
#include "genome/messages.h"
#include "genome/templates.h"
#include "platform/files/paths.h"
#include "tables/genome_tables.h"

namespace cli {

namespace {
// Fills a genome::TemplateValues from the options and operands, checks it, runs the search, and
// writes the uses found as a table. The genotype can be named in one operand or in two, and both
// forms end up in the same genefile and genotype fields, so the later steps do not tell them
// apart. The search runs before write_table opens the output, so a genotype that is not found
// leaves the output unopened.
constexpr const char* kUsage =
    "quorin template [--min N] [--format tsv|csv|json] [--output FILE] [--tag KEY=VALUE]... "
    "[--provenance FILE.json] GBDIR (GENOTYPE | GENEFILE LABEL)";
}

const CommandDescription& template_description() {
  static const CommandDescription description{
      .name = "template",
      .usage = kUsage,
      .summary = "list the template uses in one genome",
      .options = with_table_options(
          {{"--min", "N", "the fewest nop instructions that make a template", "3"}}),
      .operands = {{"GBDIR", "the genebank directory"},
                   {"GENEFILE",
                    "the genebank file, 0080.gen; or, named short, the genotype: 0080aaa"},
                   {"LABEL", "with a genebank file: the genotype's three-letter label", true}},
      .example = "quorin template ovrana/gb 0080aaa",
  };
  return description;
}

int template_main(int argc, char** argv) {
  std::string error;
  auto args = parse_args(argc, argv, 1, template_description(), error);
  if (!args) {
    return usage_error("template", error, kUsage);
  }
  auto table = table_args(*args, error);
  if (!table) {
    return usage_error("template", error, kUsage);
  }
  genome::TemplateValues v;
  if (args->has("--min")) {
    auto min = parse_long(args->value_or("--min", ""));
    // The limits are the whole numbers that fit in three characters, the minus sign included: -99
    // and 999 pass, -100 and 1000 do not. Without --min the default in TemplateValues stands.
    if (!min || *min < -99 || *min > 999) {
      return usage_error("template", "--min needs a whole number of at most three digits", kUsage);
    }
    v.min_temp_siz = static_cast<int>(*min);
  }
  const auto& pos = args->positional;
  v.genepath = pos[0];
  // LABEL is the one optional operand, so two operands mean the short form: 0080aaa is split into
  // the file 0080.gen and the label aaa. Otherwise the code reads pos[2], relying on parse_args to
  // have let through only two or three operands.
  if (pos.size() == 2) {
    const std::optional<GenotypeFile> named = genotype_file(pos[1]);
    if (!named) {
      return usage_error("template", not_a_genotype(pos[1]), kUsage);
    }
    v.genefile = named->file;
    v.genotype = named->label;
  } else {
    v.genefile = pos[1];
    v.genotype = pos[2];
  }
  // The input path is joined from genefile, so this has to follow the reading of either operand
  // form.
  const rundata::RunInputs inputs{{v.genepath}, {}, {files::join(v.genepath, v.genefile)}, {}};
  if (std::optional<int> refused =
          refuse_outputs("template", kUsage, table_outputs(*table), inputs)) {
    return *refused;
  }
  if (kit::Refusal refused =
          kit::first_refusal(v, genome::template_check, genome::kTemplateFields)) {
    return input_error("template", refused.batch_text());
  }
  if (!genome::templat_search(v)) {
    return input_error("template", genome::msg::kGenotypeNotInFile);
  }
  // The callback has no failure of its own to report; the refusals and the failed search have
  // returned before it.
  return write_table("template", *table, [&](std::FILE* out) {
    tables::write_templates(out, table->format, v);
    return summary::Result{};
  });
}

}  // namespace cli
