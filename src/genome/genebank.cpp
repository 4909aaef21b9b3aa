// The genebank checks of the Template and Probe forms.
#include "genome/genebank.h"

#include <cstdio>
#include <string>

#include "genome/messages.h"
#include "platform/files/input_file.h"
#include "platform/files/paths.h"

namespace genome {

bool genebank_file_opens(std::string_view dir, std::string_view name) {
  std::FILE* fp = files::fopen_input(files::join(dir, name));
  if (fp == nullptr) {
    return false;
  }
  std::fclose(fp);
  return true;
}

shell::Refusal genebank_file_refusal(std::string_view dir,
                                     std::string_view name,
                                     const char* missing) {
  if (genebank_file_opens(dir, name)) {
    return nullptr;
  }
  return shell::file_refusal(missing, files::join(dir, name));
}

shell::Refusal genebank_dir_error(std::string_view dir, const char* missing_dir) {
  if (shell::Refusal refused = shell::directory_refusal(dir, missing_dir)) {
    return refused;
  }
  return genebank_file_refusal(dir, "opcode.map", msg::kMapNotFound);
}

const char* genebank_label_error(std::string_view dir,
                                 std::string_view file,
                                 std::string_view label,
                                 const char* not_contained) {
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
