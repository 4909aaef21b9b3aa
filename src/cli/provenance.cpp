// The record is one small JSON object; the inputs are listed in the order
// their reading ended.
#include "cli/provenance.h"

#include "platform/files/input_record.h"
#include "platform/files/paths.h"
#include "tables/table_tags.h"
#include "version_info.h"

namespace cli {

// Builds the JSON record from the command line and two pieces of shared state, the table tags and
// the input records, so it must be called after the inputs have been read. ProvenanceOutput::write
// turns it into text, and committing is left to the caller.
nlohmann::ordered_json provenance_record(const std::vector<std::string>& command_line) {
  nlohmann::ordered_json tags = nlohmann::ordered_json::object();
  for (const tables::Tag& tag : tables::table_tags.tags) {
    tags[tag.key] = tag.value;
  }
  nlohmann::ordered_json inputs = nlohmann::ordered_json::array();
  for (const files::InputRecord& r : files::input_records()) {
    inputs.push_back({{"name", r.name}, {"size", r.size}, {"sha256", r.sha256}});
  }
  nlohmann::ordered_json command = nlohmann::ordered_json::array({"quorin"});
  for (const std::string& arg : command_line) {
    command.push_back(arg);
  }
  return {
      {"quorin", QUORIN_VERSION_TEXT}, {"command", command}, {"tags", tags}, {"inputs", inputs}};
}

bool ProvenanceOutput::write(const std::string& path,
                             const std::vector<std::string>& command_line) {
  // "-" is passed on unresolved, since it names standard output and not a path.
  if (!file_.open(path == files::kStandardOutputName ? path : files::resolve(path))) {
    return false;
  }
  // The replace handler substitutes invalid UTF-8, as in a file name argument, where the default
  // would throw.
  const std::string text =
      provenance_record(command_line)
          .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
      "\n";
  return std::fwrite(text.data(), 1, text.size(), file_.stream()) == text.size();
}

}  // namespace cli
