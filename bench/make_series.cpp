// Writes a synthetic break-file series for the benchmark when no demo run
// generator is at hand: a population of about 2,000 creatures whose sizes
// drift by mutation, with labels, in the compact line format (fields equal
// to the previous event left out), split into files of 100,000 events.
// usage: bench_make_series DIR EVENTS
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

struct Creature {
  int size;
  int label;  // label number, 1 = "aaa"
};

void label_text(int n, char* s) {
  int k = n - 1;
  s[0] = static_cast<char>('a' + k / 676);
  s[1] = static_cast<char>('a' + (k % 676) / 26);
  s[2] = static_cast<char>('a' + k % 26);
  s[3] = '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_make_series DIR EVENTS\n");
    return 2;
  }
  std::string dir = argv[1];
  long long events = std::atoll(argv[2]);
  const long long per_file = 100000;
  std::mt19937_64 rng(42);
  std::vector<Creature> pop;
  std::vector<int> next_label(70000, 1);
  std::FILE* f = nullptr;
  int file = 0;
  char prev_bd = 0;
  int prev_size = -1, prev_label = -1;
  for (long long i = 0; i < events; ++i) {
    if (i % per_file == 0) {
      if (f != nullptr) {
        std::fclose(f);
      }
      f = std::fopen((dir + "/break." + std::to_string(++file)).c_str(), "w");
      if (f == nullptr) {
        std::perror("bench_make_series");
        return 1;
      }
    }
    bool birth = pop.size() < 50 || (pop.size() < 4000 && rng() % 1000 < (pop.size() < 2000 ? 520u : 480u));
    Creature c;
    if (birth) {
      c = pop.empty() ? Creature{80, 1} : pop[rng() % pop.size()];
      if (rng() % 50 == 0) {
        c.size = std::min(60000, std::max(10, c.size + static_cast<int>(rng() % 7) - 3));
        c.label = next_label[c.size] <= 17576 ? next_label[c.size]++ : 1 + rng() % 17576;
        if (c.label == 1 && next_label[c.size] == 1) {
          next_label[c.size] = 2;
        }
      } else if (rng() % 50 == 0) {
        c.label = next_label[c.size] <= 17576 ? next_label[c.size]++ : 1 + rng() % 17576;
      }
      pop.push_back(c);
    } else {
      std::size_t k = rng() % pop.size();
      c = pop[k];
      pop[k] = pop.back();
      pop.pop_back();
    }
    char bd = birth ? 'b' : 'd';
    unsigned delta = static_cast<unsigned>(rng() % 2000);
    char lbl[4];
    label_text(c.label, lbl);
    if (i == 0) {
      std::fprintf(f, "%x %c %d %s\n", delta, bd, c.size, lbl);
    } else {
      std::fprintf(f, "%x", delta);
      if (bd != prev_bd) {
        std::fprintf(f, " %c", bd);
      }
      if (c.size != prev_size) {
        std::fprintf(f, " %d", c.size);
      }
      if (c.label != prev_label) {
        std::fprintf(f, " %s", lbl);
      }
      std::fputc('\n', f);
    }
    prev_bd = bd;
    prev_size = c.size;
    prev_label = c.label;
  }
  if (f != nullptr) {
    std::fclose(f);
  }
  std::printf("%lld events in %d files\n", events, file);
  return 0;
}
