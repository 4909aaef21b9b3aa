// The notices of a series' end from the names of its directory, listed once
// when the series ends, and only the names that could belong to it.
#include "rundata/series_notice.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/files/paths.h"
#include "rundata/series_file.h"

namespace rundata {

SeriesNotices series_notices;

void series_notices_reset() {
  series_notices = SeriesNotices();
}

namespace {

// The number of a name `base`.N or `base`.N.gz, 0 for another name.
int number_of(std::string_view name, std::string_view base) {
  if (!name.starts_with(base) || name.size() <= base.size() + 1 || name[base.size()] != '.') {
    return 0;
  }
  std::string_view digits = name.substr(base.size() + 1);
  if (digits.ends_with(kGzipSuffix)) {
    digits.remove_suffix(kGzipSuffix.size());
  }
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '0' ? n : 0;
}

// The name as a user would number it: without a last ".N".
std::string_view stem_of(std::string_view first) {
  const std::size_t dot = first.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == first.size()) {
    return first;
  }
  const std::string_view digits = first.substr(dot + 1);
  return digits.find_first_not_of("0123456789") == std::string_view::npos ? first.substr(0, dot)
                                                                          : first;
}

std::string numbered(std::string_view base, int n) {
  return std::string(base) + "." + std::to_string(n);
}

// The name a file of the series is read under: plain, else compressed.
std::string present(const std::set<std::string>& names, const std::string& plain) {
  if (names.count(plain) != 0) {
    return plain;
  }
  const std::string gz = plain + std::string(kGzipSuffix);
  return names.count(gz) != 0 ? gz : std::string();
}

}  // namespace

std::vector<std::string> series_end_notices(std::string_view first,
                                            std::string_view base,
                                            int end,
                                            const std::set<std::string>& names) {
  std::vector<std::string> notices;
  // Every file read that has a compressed twin: the plain one is read.
  auto hides = [&](const std::string& plain) {
    const std::string gz = plain + std::string(kGzipSuffix);
    if (!plain.ends_with(kGzipSuffix) && names.count(plain) != 0 && names.count(gz) != 0) {
      notices.push_back(gz + " not read: " + plain + " is read in its place");
    }
  };
  hides(std::string(first));
  for (int n = 2; n < end; ++n) {
    hides(numbered(base, n));
  }
  // A later number than the one that ended the series.
  int next = 0;
  for (const std::string& name : names) {
    const int n = number_of(name, base);
    if (n > end && (next == 0 || n < next)) {
      next = n;
    }
  }
  if (next != 0) {
    notices.push_back(present(names, numbered(base, next)) + " not read: the series ends at " +
                      numbered(base, end) + ", which is " +
                      (present(names, numbered(base, end)).empty() ? "missing" : "empty"));
  }
  // Files numbered after the first under a longer base than the rule's.
  const std::string_view stem = stem_of(first);
  if (stem != base) {
    const std::string theirs = present(names, numbered(stem, 2));
    if (!theirs.empty()) {
      notices.push_back(theirs + " not read: after " + std::string(first) + " the series reads " +
                        numbered(base, 2) + ", " + numbered(base, 3) + ", ...");
    }
  }
  return notices;
}

void say_series_end(std::string_view directory,
                    std::string_view first_name,
                    std::string_view base,
                    int end) {
  namespace fs = std::filesystem;
  // The names as they lie in the directory of the series' files.
  const fs::path first_path(files::join(directory, first_name));
  const fs::path second_path(files::series_file(directory, base, 2));
  const std::string first = first_path.filename().string();
  std::string base_leaf = second_path.filename().string();
  base_leaf.resize(base_leaf.size() - 2);  // less ".2"
  series_notices.last.clear();
  const std::string_view stem = stem_of(first);
  std::set<std::string> names;
  std::error_code failed;
  for (fs::directory_iterator it(second_path.parent_path(), failed), last; !failed && it != last;
       it.increment(failed)) {
    std::string name = it->path().filename().string();
    if (name.starts_with(base_leaf) || name.starts_with(stem)) {
      names.insert(std::move(name));
    }
  }
  if (failed) {
    return;
  }
  const std::vector<std::string> notices = series_end_notices(first, base_leaf, end, names);
  for (const std::string& text : notices) {
    series_notices.last += (series_notices.last.empty() ? "" : "\n") + text;
    if (series_notices.show != nullptr) {
      series_notices.show(text);
    }
  }
}

}  // namespace rundata
