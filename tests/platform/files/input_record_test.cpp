// The provenance of inputs: a file read through fopen_input is hashed as it
// is read, whatever the reader does (reads it through, stops early, seeks
// back and forth); one only opened is not recorded. The hash of "abc" and
// of a million 'a's are the standard's own test vectors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/files/input_file.h"
#include "platform/files/input_record.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ScratchDir;

constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr const char* kMillionA =
    "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

struct Reading {
  const char* name;
  void (*read)(std::FILE* f);
};

TEST(InputRecord, EveryWayOfReadingGivesTheFilesHash) {
  ScratchDir dir;
  dir.write("million", std::string(1000000, 'a'));
  const Reading readings[] = {
      {"through",
       [](std::FILE* f) {
         while (std::fgetc(f) != EOF) {
         }
       }},
      {"a line only",
       [](std::FILE* f) {
         char b[100];
         std::fgets(b, sizeof b, f);
       }},
      {"seeking",
       [](std::FILE* f) {
         char b[10];
         std::fseek(f, 500000, SEEK_SET);
         std::fread(b, 1, sizeof b, f);
         std::fseek(f, 0, SEEK_SET);
         std::fread(b, 1, sizeof b, f);
         std::fseek(f, 999990, SEEK_SET);
         std::fread(b, 1, sizeof b, f);
       }},
  };
  for (const Reading& r : readings) {
    files::input_record_start();
    std::FILE* f = files::fopen_input(dir.path("million"));
    ASSERT_NE(f, nullptr);
    r.read(f);
    std::fclose(f);
    auto records = files::input_records();
    ASSERT_EQ(records.size(), 1u) << r.name;
    EXPECT_EQ(records[0].sha256, kMillionA) << r.name;
    EXPECT_EQ(records[0].size, 1000000u) << r.name;
    EXPECT_EQ(records[0].name, dir.path("million")) << r.name;
  }
  files::input_record_reset();
}

TEST(InputRecord, OnlyFilesReadWhileRecordingAreRecordedEachOnce) {
  ScratchDir dir;
  dir.write("abc", "abc");
  dir.write("opened", "x");
  auto read_all = [&](const std::string& name) {
    std::FILE* f = files::fopen_input(dir.path(name));
    ASSERT_NE(f, nullptr);
    while (std::fgetc(f) != EOF) {
    }
    std::fclose(f);
  };
  read_all("abc");  // before recording
  EXPECT_TRUE(files::input_records().empty());
  files::input_record_start();
  read_all("abc");
  read_all("abc");
  std::fclose(files::fopen_input(dir.path("opened")));  // a check that it opens
  auto records = files::input_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].sha256, kAbc);
  EXPECT_EQ(records[0].size, 3u);
  files::input_record_reset();
}

}  // namespace
