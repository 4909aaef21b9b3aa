/*
 * Checks which file names count as a run directory's, a genebank's or a series' files, and which
 * output paths would land on one of them. The name checks work on bare strings. The output checks
 * build a small run directory with links in it, because there the answer also depends on where a
 * path leads.
 */
#include "rundata/run_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_dir.h"

namespace {

TEST(RunFiles, NamesOfTheRunsFiles) {
  const struct {
    const char* name;
    bool run_directory;
    bool genebank;
  } cases[] = {
      {"break.1", true, false},       {"break.12.gz", true, false}, {"divdat.3", true, false},
      {"divrange", true, false},      {"run_info", true, false},    {"run_info.g", true, false},
      {"0080.gen", false, true},      {"opcode.map", false, true},  {"break.", false, false},
      {"break.1a", false, false},     {"break.gz", false, false},   {"breaks.1", false, false},
      {"run_info.tsv", false, false}, {".gen", false, false},       {"image.gif", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rundata::is_run_directory_file_name(c.name), c.run_directory) << c.name;
    EXPECT_EQ(rundata::is_genebank_file_name(c.name), c.genebank) << c.name;
  }
  // Only a number continues a series, so "fragment.run" fails here; below, frag.run is protected
  // because series_inputs is given it as the first file.
  EXPECT_TRUE(rundata::is_series_file_name("fragment.7", "fragment"));
  EXPECT_FALSE(rundata::is_series_file_name("fragment.run", "fragment"));
}

TEST(RunFiles, AnOutputOverTheRunIsFoundByNameLinkOrInode) {
  testing_support::ScratchDir dir;
  std::filesystem::create_directory(dir.path("rd"));
  dir.write("rd/break.1", "0 b 80 aaa\n");
  dir.write("rd/frag.run", "0 b 80 aaa\n");
  dir.write("rd/notes", "");
  std::filesystem::create_symlink("rd/break.1", dir.path("link"));
  std::filesystem::create_hard_link(dir.path("rd/frag.run"), dir.path("hard"));
  // The target does not exist yet: writing through this link would create rd/run_info, so the link
  // has to be judged by where it points.
  std::filesystem::create_symlink("rd/run_info", dir.path("to_new_summary"));
  std::filesystem::create_symlink(".", dir.path("rd/again"));
  rundata::RunInputs replay = rundata::series_inputs(dir.path("rd"), "frag.run");
  rundata::RunInputs run_info = replay;
  // Names listed as written are the outputs themselves, so rd/run_info turns from refused to
  // allowed, while break.1 stays protected.
  run_info.written = {"run_info", "run_info.g"};
  const struct {
    const char* output;
    const rundata::RunInputs& inputs;
    bool overwrites;
  } cases[] = {
      {"rd/break.1", replay, true},
      {"rd/break.9.gz", replay, true},
      {"rd/frag.2", replay, true},
      {"rd/frag.run", replay, true},
      {"rd/again/divdat.1", replay, true},
      {"link", replay, true},
      {"hard", replay, true},
      {"to_new_summary", replay, true},
      {"rd/notes", replay, false},
      {"rd/new.gif", replay, false},
      {"run_info", replay, false},
      {"rd/run_info", run_info, false},
      {"to_new_summary", run_info, false},
      {"rd/run_info.g", run_info, false},
      {"rd/again/0080.gen", replay, true},
      {"link", run_info, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rundata::output_overwrites_run(dir.path(c.output), c.inputs), c.overwrites)
        << c.output;
  }
}

}  // namespace
