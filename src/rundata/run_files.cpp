// A run directory is listed only when the output is already there: then
// every file of the run in it is compared with the output by device and
// inode, so that a hard link or a link from elsewhere is found too. A new
// name can only be a run's file by its name.
#include "rundata/run_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "platform/files/destination.h"
#include "platform/files/paths.h"
#include "rundata/diversity_series.h"
#include "rundata/run_summary.h"
#include "rundata/series.h"

namespace rundata {
namespace {

std::string_view base_of(std::string_view path) {
  std::string_view::size_type slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The names of the series a command reads, besides the run's own: each
// first file and the numbered files of its base.
struct SeriesNames {
  std::vector<std::string> firsts;
  std::vector<std::string> bases;
};

SeriesNames series_names(const RunInputs& inputs) {
  SeriesNames names;
  for (const std::string& first : inputs.series) {
    names.firsts.emplace_back(base_of(first));
    names.bases.push_back(series_base_name(base_of(first)));
  }
  return names;
}

// Whether name, in a directory the command reads, is a file of the run
// that the command does not write itself.
bool is_read_name(std::string_view name, const SeriesNames& series, const RunInputs& inputs) {
  auto among = [name](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  if (among(inputs.written)) {
    return false;
  }
  return is_run_directory_file_name(name) || is_genebank_file_name(name) || among(series.firsts) ||
         std::any_of(series.bases.begin(), series.bases.end(),
                     [&](const std::string& base) { return is_series_file_name(name, base); });
}

// Whether a file of the run in dir is one of the files ids.
bool directory_holds(const std::string& dir,
                     const std::vector<files::FileId>& ids,
                     const SeriesNames& series,
                     const RunInputs& inputs) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    return false;
  }
  // Looked up from the directory itself: a run of many files would take
  // its path apart once for each.
  const int fd = ::dirfd(d);
  bool found = false;
  while (const dirent* entry = ::readdir(d)) {
    struct stat st {};
    if (is_read_name(entry->d_name, series, inputs) && ::fstatat(fd, entry->d_name, &st, 0) == 0 &&
        std::find(ids.begin(), ids.end(), files::FileId{st.st_dev, st.st_ino}) != ids.end()) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

bool is_series_file_name(std::string_view name, std::string_view base) {
  if (name.size() > 3 && name.substr(name.size() - 3) == ".gz") {
    name.remove_suffix(3);
  }
  if (base.empty() || name.size() <= base.size() + 1 || name.substr(0, base.size()) != base ||
      name[base.size()] != '.') {
    return false;
  }
  return name.find_first_not_of("0123456789", base.size() + 1) == std::string_view::npos;
}

bool is_run_directory_file_name(std::string_view name) {
  return is_series_file_name(name, kBreakBase) || is_series_file_name(name, kDivDataBase) ||
         name == kDivRangeName || name == kRunInfoName || name == kRunInfoGName;
}

bool is_genebank_file_name(std::string_view name) {
  return name == kOpcodeMapName || (name.size() > 4 && name.substr(name.size() - 4) == ".gen");
}

RunInputs series_inputs(const std::string& directory, const std::string& first) {
  return {{directory}, {first}, {files::join(directory, first)}, {}};
}

bool output_overwrites_run(const std::string& path, const RunInputs& inputs) {
  return outputs_overwrite_run({path}, inputs);
}

bool outputs_overwrite_run(const std::vector<std::string>& paths, const RunInputs& inputs) {
  const SeriesNames series = series_names(inputs);
  // Each output as named, and where its links lead; the files already there.
  std::vector<std::string> names;
  std::vector<files::FileId> ids;
  for (const std::string& path : paths) {
    const std::string out = files::resolve(path);
    if (out != files::kStandardOutputName) {
      names.push_back(out);
    }
    if (std::optional<files::Destination> d = files::output_destination(out);
        d && !d->path.empty() && d->path != out) {
      names.push_back(d->path);
    }
    if (const std::optional<files::FileId> id = files::output_file_id(out)) {
      ids.push_back(*id);
    }
  }
  for (const std::string& given : inputs.directories) {
    const std::string dir = files::resolve(given);
    const std::optional<files::FileId> dir_id = files::file_id(dir);
    if (!dir_id) {
      continue;
    }
    for (const std::string& name : names) {
      if (is_read_name(base_of(name), series, inputs) &&
          files::file_id(files::directory_of(name)) == dir_id) {
        return true;
      }
    }
    if (!ids.empty() && directory_holds(dir, ids, series, inputs)) {
      return true;
    }
  }
  return !ids.empty() &&
         std::any_of(inputs.files.begin(), inputs.files.end(), [&](const std::string& f) {
           const std::optional<files::FileId> read = files::file_id(files::resolve(f));
           return read && std::find(ids.begin(), ids.end(), *read) != ids.end();
         });
}

}  // namespace rundata
