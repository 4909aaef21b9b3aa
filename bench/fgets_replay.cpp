// The baseline of the Run Info benchmark: the replay written the direct
// way, with fgets into an 81-byte buffer, sscanf to split each line, and
// unbalanced trees of heap nodes walked from the root for every event
// (a window tree pruned at every threshold and a whole-run tree). It writes
// no summary, so it does less than "quorin run-info" and the measured ratio
// understates the difference.
// usage: bench_fgets_replay DIR [UPDATE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Replays a numbered series of break files and counts their events. main reads the lines, decode
// merges each one into a single Event that persists across lines and files, and add applies that
// event to the trees, descending from the root by size. When ctime reaches the next threshold,
// prune restarts the window tree's counts before the event is added, while the whole-run tree
// keeps its totals. A line may give just what changed, so the lines must be decoded in order.
struct Pop {
  long max = 0, min = 0, beg = 0, end = 0;
};

struct Node {
  long size;
  Pop sd;
  std::vector<Pop> g;
  Node* l = nullptr;
  Node* r = nullptr;
};

struct Event {
  unsigned long time = 0, ctime = 0;
  char bd = 0;
  unsigned size = 0;
  char label[4] = {};
};

// Maps "-" to 0 and three letters to a base-26 number from 1: "aaa" gives 1, "aba" 27 and "zzz"
// 17576.
int label_number(const char* s) {
  return s[0] == '-' ? 0 : (s[0] - 'a') * 676 + (s[1] - 'a') * 26 + (s[2] - 'a') + 1;
}

void count(Pop& p, bool birth) {
  if (birth) {
    if (++p.end > p.max) p.max = p.end;
  } else {
    if (--p.end < p.min) p.min = p.end;
  }
}

Node* add(Node* p, const Event& e, int genotypes) {
  int lbl = genotypes ? label_number(e.label) : -1;
  if (p == nullptr) {
    // The first event of a size makes a node with one alive, whatever e.bd holds. Without
    // genotypes lbl is -1 and g stays empty.
    p = new Node{static_cast<long>(e.size), {1, 0, 0, 1}, {}, nullptr, nullptr};
    if (lbl >= 0) {
      p->g.resize(lbl + 1);
      p->g[lbl] = {1, 0, 0, 1};
    }
    return p;
  }
  if (static_cast<long>(e.size) < p->size) {
    p->l = add(p->l, e, genotypes);
  } else if (static_cast<long>(e.size) > p->size) {
    p->r = add(p->r, e, genotypes);
  } else {
    // The slot must exist before count uses it; lbl + 5 leaves four spare for higher labels.
    if (lbl >= 0 && lbl >= static_cast<int>(p->g.size())) p->g.resize(lbl + 5);
    count(p->sd, e.bd == 'b');
    if (lbl >= 0) count(p->g[lbl], e.bd == 'b');
  }
  return p;
}

// Starts a new window in place: 7 alive become beg, max and end with min 0, while counts at or
// below zero are cleared. The nodes themselves stay linked.
void prune(Node* p) {
  if (p == nullptr) return;
  if (p->sd.end > 0) {
    p->sd.beg = p->sd.max = p->sd.end;
  } else {
    p->sd = {};
    p->g.clear();
  }
  p->sd.min = 0;
  for (Pop& d : p->g) {
    if (d.end > 0) {
      d.beg = d.max = d.end;
    } else {
      d = {};
    }
    d.min = 0;
  }
  prune(p->l);
  prune(p->r);
}

void free_tree(Node* p) {
  if (p == nullptr) return;
  free_tree(p->l);
  free_tree(p->r);
  delete p;
}

void copy_label(char* dst, const char* src) {
  std::size_t n = 0;
  for (; n < 3 && src[n] != '\0'; ++n) dst[n] = src[n];
  dst[n] = '\0';
}

bool digit(const char* w) { return w[0] >= '0' && w[0] <= '9'; }

void decode(const char* line, Event& e, int& first, int& genotypes) {
  unsigned long delta = 0;
  char w2[9], w3[9], w4[9];
  int n = std::sscanf(line, "%lx%8s%8s%8s", &delta, w2, w3, w4);
  e.time += delta;
  // Keeps time below 1,000,000 and carries into ctime: 999,990 plus hex 14 leaves time 10 and
  // raises ctime by one.
  if (e.time >= 1000000) {
    e.ctime += e.time / 1000000;
    e.time %= 1000000;
  }
  if (first) {
    first = 0;
    // The first line of the whole replay settles whether labels are tracked; later lines never
    // change it.
    genotypes = n == 4;
    e.bd = w2[0];
    std::sscanf(w3, "%u", &e.size);
    std::strcpy(e.label, genotypes ? w4 : "");
    return;
  }
  if (genotypes) {
    // Omitted fields keep their old values, so a lone word is identified by its form: a leading
    // digit means a size, a single other character the event letter, anything else a label.
    if (n == 2) {
      if (digit(w2)) std::sscanf(w2, "%u", &e.size);
      else if (std::strlen(w2) == 1) e.bd = w2[0];
      else copy_label(e.label, w2);
    } else if (n == 3) {
      if (digit(w2)) {
        std::sscanf(w2, "%u", &e.size);
        copy_label(e.label, w3);
      } else {
        e.bd = w2[0];
        if (digit(w3)) std::sscanf(w3, "%u", &e.size);
        else copy_label(e.label, w3);
      }
    } else if (n == 4) {
      e.bd = w2[0];
      std::sscanf(w3, "%u", &e.size);
      copy_label(e.label, w4);
    }
  } else if (n == 2) {
    if (digit(w2)) std::sscanf(w2, "%u", &e.size);
    else e.bd = w2[0];
  } else if (n == 3) {
    e.bd = w2[0];
    std::sscanf(w3, "%u", &e.size);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_fgets_replay DIR [UPDATE]\n");
    return 2;
  }
  std::string dir = argv[1];
  long update = argc > 2 ? std::atol(argv[2]) : 100;
  Event e;
  int first = 1, genotypes = 0;
  long upcount = update;
  unsigned long events = 0;
  Node* window = nullptr;
  Node* whole = nullptr;
  char line[81];
  for (int number = 1;; ++number) {
    std::FILE* f = std::fopen((dir + "/break." + std::to_string(number)).c_str(), "r");
    if (f == nullptr) break;
    while (std::fgets(line, 80, f) != nullptr) {
      decode(line, e, first, genotypes);
      ++events;
      // One event moves the threshold by a single step, even if ctime has jumped past several. An
      // update of 0 turns the window tree off.
      if (update != 0 && static_cast<unsigned long>(upcount) <= e.ctime) {
        upcount += update;
        prune(window);
      }
      if (update != 0) window = add(window, e, genotypes);
      whole = add(whole, e, genotypes);
    }
    std::fclose(f);
  }
  free_tree(window);
  free_tree(whole);
  std::printf("%lu events\n", events);
  return 0;
}
