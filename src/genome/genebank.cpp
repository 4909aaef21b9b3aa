// The genebank loads of the analyses, which decide what a failed read ends
// as, and the genebank checks of the Template and Probe forms.
#include "genome/genebank.h"

#include <cstdio>
#include <string>

#include "genome/messages.h"
#include "platform/console/console.h"
#include "platform/files/input_file.h"
#include "platform/files/paths.h"

namespace genome {
namespace {

// Gives the terminal back first, so the message lands on a normal screen.
[[noreturn]] void genebank_fatal(const std::string& message, int status) {
  console::active().restore();
  std::fprintf(stderr, "%s\n", message.c_str());
  console::die(status);
}

}  // namespace

std::optional<std::vector<Instruction>> get_gentype(std::string_view genepath,
                                                    std::string_view genefile,
                                                    std::string_view genotype) {
  rundata::GenebankStatus status;
  auto genome = rundata::read_genotype(genepath, genefile, genotype, status);
  if (!status.ok()) {
    // The system error number as the exit status; never 0, which would
    // report a failed read as success.
    genebank_fatal(
        status.failure == rundata::GenebankFailure::kIndex ? msg::kReadIndex : msg::kReadHead,
        status.error != 0 ? status.error : 1);
  }
  return genome;
}

void GetAMap(std::string_view file) {
  if (!rundata::read_opcode_map(file).ok()) {
    char message[400];
    std::snprintf(message, sizeof message, msg::kOpenMap, std::string(file).c_str());
    genebank_fatal(message, msg::kOpenMapStatus);
  }
}

// The file is closed at once and nothing is read, so true says nothing about its contents, and a
// later open can still fail.
bool genebank_file_opens(std::string_view dir, std::string_view name) {
  std::FILE* fp = files::fopen_input(files::join(dir, name));
  if (fp == nullptr) {
    return false;
  }
  std::fclose(fp);
  return true;
}

kit::Refusal genebank_file_refusal(std::string_view dir,
                                   std::string_view name,
                                   const char* missing) {
  if (genebank_file_opens(dir, name)) {
    return nullptr;
  }
  return shell::file_refusal(missing, files::join(dir, name));
}

kit::Refusal genebank_dir_error(std::string_view dir, const char* missing_dir) {
  if (kit::Refusal refused = shell::directory_refusal(dir, missing_dir)) {
    return refused;
  }
  return genebank_file_refusal(dir, "opcode.map", msg::kMapNotFound);
}

const char* genebank_label_error(std::string_view dir,
                                 std::string_view file,
                                 std::string_view label,
                                 const char* not_contained) {
  // The switch has no default: a present genotype leaves it through the break and reaches the null
  // return, which means accepted. not_contained is returned as the same pointer that came in, and
  // label_error() in probe.cpp relies on that.
  switch (genebank_lookup(dir, file, label)) {
    case GenotypeLookup::kNoFile:
      return msg::kFileNotFound;
    case GenotypeLookup::kAbsent:
      return not_contained;
    case GenotypeLookup::kCut:
      return msg::kGenomeCutShort;
    case GenotypeLookup::kPresent:
      break;
  }
  return nullptr;
}

}  // namespace genome
