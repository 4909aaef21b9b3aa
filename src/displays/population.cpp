// Reading run-summary blocks into sp. Every read is checked: a summary that
// ends early, or a block that holds fewer records than its header says,
// loads what is there and stops before the next header, so the window blocks
// that follow stay in step and nothing is read past sp or past the file.
#include "displays/population.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "displays/messages.h"
#include "platform/files/paths.h"

namespace displays {

PopulationState population;

void population_reset() {
  population_close_summary();
  population = PopulationState{};
}

bool population_open_summary(const std::string& directory) {
  population_close_summary();
  if (population.genotypes) {
    population.info = std::fopen(files::join(directory, "run_info.g").c_str(), "r");
    if (population.info != nullptr) {
      return true;
    }
  }
  population.info = std::fopen(files::join(directory, "run_info").c_str(), "r");
  if (population.info == nullptr) {
    return false;
  }
  population.genotypes = 0;
  return true;
}

void population_close_summary() {
  if (population.info != nullptr) {
    std::fclose(population.info);
    population.info = nullptr;
  }
}

namespace {

// The next line of info, at most 99 characters; a longer line is consumed
// whole so that its tail is not taken for the next line.
bool read_line(char* data) {
  if (population.info == nullptr || std::fgets(data, 100, population.info) == nullptr) {
    return false;
  }
  if (std::strchr(data, '\n') == nullptr) {
    int c;
    while ((c = std::fgetc(population.info)) != EOF && c != '\n') {
    }
  }
  return true;
}

bool is_header(const char* line) {
  char word[100];
  return std::sscanf(line, "%99s", word) == 1 && std::strcmp(word, "num_sp") == 0;
}

void clear_entries() {
  // All 55, not only the bars wanted: the trace proposal reads entry 1 even
  // when the bar count is below 2.
  for (int i = 0; i < kSpMax; ++i) {
    species& s = population.sp[i];
    s.size = 0;
    s.num = 0;
    s.max = 0;
    s.xpm = 0;
    s.min = 0;
    std::strcpy(s.label, "---");
  }
}

}  // namespace

bool get_total(char* data) {
  while (read_line(data)) {
    char word[100];
    int update = -1;
    if (std::sscanf(data, "%99s%*s%*d%*s%*s%*u%*s%*s%*u%*s%*s%d", word, &update) == 2 &&
        std::strcmp(word, "num_sp") == 0 && update == 0) {
      return true;
    }
  }
  return false;
}

bool population_has_total() {
  char line[100];
  bool found = get_total(line);
  if (population.info != nullptr) {
    std::rewind(population.info);
  }
  return found;
}

bool population_time_span(double& start, double& end) {
  char line[100];
  bool windows = false;
  while (read_line(line)) {
    unsigned long ctime = 0, time = 0;
    int update = 0;
    if (!is_header(line) || std::sscanf(line, "%*s%*s%*d%*s%*s%lu%*s%*s%lu%*s%*s%d", &ctime,
                                        &time, &update) != 3 ||
        update <= 0) {
      continue;
    }
    const double at = static_cast<double>(ctime) + static_cast<double>(time) / 1e6;
    start = windows ? std::min(start, at) : at;
    end = windows ? std::max(end, at + update) : at + update;
    windows = true;
  }
  if (population.info != nullptr) {
    std::rewind(population.info);
  }
  return windows;
}

bool species_array_setup(int* tnum_sp) {
  PopulationState& ps = population;
  clear_entries();
  ps.num_sp = 0;
  ps.max_max = 0;
  *tnum_sp = 0;
  char line[100];
  bool have = ps.udisplay ? read_line(line) : get_total(line);
  int count = 0;
  unsigned long ctime = 0;
  unsigned long time = 0;
  int update = 0;
  if (!have || !is_header(line) ||
      std::sscanf(line, "%*s%*s%d%*s%*s%lu%*s%*s%lu%*s%*s%d", &count, &ctime, &time, &update) !=
          4) {
    return false;
  }
  count = std::max(count, 0);
  ps.block_ctime = static_cast<std::uint32_t>(ctime);
  ps.block_time = static_cast<std::uint32_t>(time);
  ps.update = update;
  *tnum_sp = count;
  long after_header = std::ftell(ps.info);
  if (read_line(line) && std::strncmp(line, "classes", 7) != 0) {
    std::fseek(ps.info, after_header, SEEK_SET);  // no column line: the records follow at once
  }
  ps.num_sp = count;
  if (count > ps.bs.nbr) {
    ps.num_sp = ps.bs.nbr > 0 ? static_cast<int>(ps.bs.nbr) : 0;
  }
  int records = std::min(count, kSpMax);
  int loaded = 0;
  while (loaded < records) {
    long at = std::ftell(ps.info);
    if (!read_line(line)) {
      break;
    }
    if (is_header(line)) {
      std::fseek(ps.info, at, SEEK_SET);  // a short block: leave the next header to its reader
      break;
    }
    int size = 0;
    int max = 0;
    int beg = 0;
    char label[100] = "---";
    if (std::sscanf(line, "%d%99s%*d%d%*d%d", &size, label, &max, &beg) != 4) {
      continue;  // a malformed record takes no slot
    }
    species& s = ps.sp[loaded++];
    s.size = static_cast<std::int16_t>(size);
    std::memcpy(s.label, label, 3);  // a longer label is cut to the record's 3 letters
    s.label[3] = '\0';
    s.max = static_cast<std::int16_t>(max);
    s.num = static_cast<std::int16_t>(beg);
    s.min = std::int32_t{s.size} * s.max;
  }
  ps.num_sp = std::min(ps.num_sp, kSpMax);
  for (int i = 0; i < ps.num_sp; ++i) {
    if (ps.pop && ps.sp[i].max > ps.max_max) {
      ps.max_max = ps.sp[i].max;
    } else if (ps.inst && static_cast<float>(ps.sp[i].min) > ps.max_max) {
      ps.max_max = static_cast<float>(ps.sp[i].min);
    }
  }
  return true;
}

void population_set_axis(const std::string& axis) {
  if (axis == "pop") {
    population.pop = 1, population.inst = 0;
  } else if (axis == "inst") {
    population.pop = 0, population.inst = 1;
  }
}

std::string population_shrink_text() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", population.shrink);
  return buf;
}

void population_read_shrink(const std::string& text) {
  float f = 0;
  if (std::sscanf(text.c_str(), "%f", &f) == 1) {
    population.shrink = f;
  }
}

std::string population_time_label(unsigned long ctime) {
  return std::to_string(static_cast<int>(static_cast<std::int16_t>(ctime)));
}

const char* population_axis_error(const std::string& axis) {
  return axis == "pop" || axis == "inst" ? nullptr : msg::kPopOrInst;
}

int spcmp2(const void* s1, const void* s2) {
  const auto* a = static_cast<const species*>(s1);
  const auto* b = static_cast<const species*>(s2);
  if (a->size != b->size) {
    return b->size - a->size;
  }
  bool a_whole = std::strcmp(a->label, "---") == 0;
  bool b_whole = std::strcmp(b->label, "---") == 0;
  if (a_whole != b_whole) {
    return a_whole ? 1 : -1;
  }
  return std::strcmp(a->label, b->label);
}

int spcmp3(const void* s1, const void* s2) {
  const auto* a = static_cast<const species*>(s1);
  const auto* b = static_cast<const species*>(s2);
  if (population.pop) {
    return b->max - a->max;
  }
  if (population.inst) {
    return a->min < b->min ? 1 : (a->min > b->min ? -1 : 0);
  }
  return 0;
}

void population_sort(int (*cmp)(const void*, const void*)) {
  // Stable, so classes that compare equal keep the order of the file.
  std::stable_sort(population.sp.begin(), population.sp.begin() + population.num_sp,
                   [cmp](const species& a, const species& b) { return cmp(&a, &b) < 0; });
}

}  // namespace displays
