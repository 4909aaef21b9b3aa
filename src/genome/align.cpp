// The alignment engine. Every score that varies with a break or cut point is
// a running sum over one pass (fit(j + 1) = fit(j) + head[j] - tail[j]), and
// conflicts are found with one table of used placements, so a run on genomes
// of thousands of instructions costs a few passes per candidate instead of
// a pass per break. The results equal the direct definitions, break for break.
#include "genome/align.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "genome/messages.h"
#include "platform/console/console.h"

namespace genome {

AlignState align;

namespace {

bool agree(Instruction a, Instruction b) {
  return ((a ^ b) & 0x1f) == 0;
}

// Best break over the scores handed out by next(): the first strictly
// greater than every earlier one, starting from fit 0 at index 0.
struct BestBreak {
  int fit = 0;
  int at = 0;
  void offer(int score, int index) {
    if (score > fit) {
      fit = score;
      at = index;
    }
  }
};

}  // namespace

bool prcmp(const geneprobe& a, const geneprobe& b) {
  return a.fit > b.fit;
}
bool rprcmp(const geneprobe& a, const geneprobe& b) {
  return a.fit < b.fit;
}
bool orcmp(const geneprobe& a, const geneprobe& b) {
  return a.position < b.position;
}
bool idcmp(const insdel& a, const insdel& b) {
  return a.fit > b.fit;
}

int align_asize(int gsize, int psize) {
  if (psize <= 0 || gsize <= 0) {
    return 0;
  }
  return 2 * (gsize + psize) / psize + 1;
}

int probefit(int position,
             const Instruction* pprobe,
             int psize,
             const Instruction* pgene,
             int gsize) {
  if (psize > gsize) {
    console::active().restore();
    std::fputs(msg::kProbeLarger, stdout);
    console::die(0);
  }
  int start = 0;
  int stop = psize;
  if (position < 0) {
    start = -position;
  } else if (position > gsize - psize) {
    stop = gsize - position;
  }
  int fit = 0;
  const Instruction* g = pgene + position;
  for (int i = start; i < stop; ++i) {
    fit += agree(pprobe[i], g[i]) ? 1 : 0;
  }
  return fit;
}

void probeslide(const Instruction* pprobe, int psize, const Instruction* pgene, int gsize) {
  auto& p = align.p;
  auto end = p.begin() + align.asize;
  if (align.asize <= 0) {
    return;
  }
  for (int pos = 1 - psize; pos <= gsize - 1; ++pos) {
    int fit = probefit(pos, pprobe, psize, pgene, gsize);
    if (fit > p[0].fit) {
      p[0].position = pos;
      p[0].fit = fit;
      // The rest is in ascending fit order; a stable sort would move the new
      // record in front of the first one of equal or higher fit.
      geneprobe moved = p[0];
      auto at = std::lower_bound(p.begin() + 1, end, moved, rprcmp);
      std::rotate(p.begin(), p.begin() + 1, at);
    }
  }
}

insdel insert(int p1, int p2) {
  const int lo = p1;
  const int hi = p2;
  const int gsize = align.gsize;
  const int psize = align.psize;
  const Instruction* probe = align.pprobe.data();
  const Instruction* gene = align.pgene.data();
  int start = lo < 0 ? -lo : 0;
  int stop = hi > gsize - psize ? gsize - hi : psize;
  BestBreak best;
  if (stop - start >= 3) {
    // fit(j): head indices below j agree at lo, the rest at hi.
    int fit = 0;
    for (int i = start; i < stop; ++i) {
      fit += agree(probe[i], gene[hi + i]) ? 1 : 0;
    }
    for (int j = start + 1; j <= stop - 2; ++j) {
      int i = j - 1;
      fit += (agree(probe[i], gene[lo + i]) ? 1 : 0) - (agree(probe[i], gene[hi + i]) ? 1 : 0);
      best.offer(fit, j);
    }
  }
  return insdel{lo, hi, hi - lo, best.at, best.fit};
}

insdel delete_(int p1, int p2) {
  const int hi = p1;
  const int lo = p2;
  const int d = hi - lo;
  const int gsize = align.gsize;
  const int psize = align.psize;
  const Instruction* probe = align.pprobe.data();
  const Instruction* gene = align.pgene.data();
  int start = hi < 0 ? -hi : 0;
  int stop = psize - d;
  if (hi + stop > gsize) {
    stop = gsize - hi;
  }
  BestBreak best;
  if (stop - start >= 3) {
    // fit(j): the genome at hi against the probe below j, and against the
    // probe shifted by d from j on.
    int fit = 0;
    for (int i = start; i < stop; ++i) {
      fit += agree(gene[hi + i], probe[i + d]) ? 1 : 0;
    }
    for (int j = start + 1; j <= stop - 2; ++j) {
      int i = j - 1;
      fit += (agree(gene[hi + i], probe[i]) ? 1 : 0) - (agree(gene[hi + i], probe[i + d]) ? 1 : 0);
      best.offer(fit, j);
    }
  }
  return insdel{hi, lo, -d, best.fit > 0 ? best.at - 1 : 0, best.fit};
}

insdel ins_del(int i1, int i2) {
  int a = align.p[static_cast<std::size_t>(i1)].position;
  int b = align.p[static_cast<std::size_t>(i2)].position;
  int lo = std::min(a, b);
  int hi = std::max(a, b);
  insdel ins = insert(lo, hi);
  insdel del = delete_(hi, lo);
  insdel chosen = ins.fit > del.fit ? ins : del;
  if (a == chosen.first) {
    chosen.first = i1;
    chosen.second = i2;
  } else {
    chosen.first = i2;
    chosen.second = i1;
  }
  return chosen;
}

int clear_conflicts(int num) {
  auto& id = align.id;
  std::stable_sort(id.begin(), id.begin() + num, idcmp);
  // A candidate goes when any better one with a non-zero fit shares a
  // placement with it, whether or not that one goes in turn: so in best-first
  // order, each candidate is checked against every placement used so far.
  std::vector<char> used(align.p.size(), 0);
  int cleared = 0;
  for (int i = 0; i < num; ++i) {
    insdel& c = id[static_cast<std::size_t>(i)];
    if (c.fit == 0) {
      continue;
    }
    std::size_t f = static_cast<std::size_t>(c.first);
    std::size_t s = static_cast<std::size_t>(c.second);
    bool conflict = used[f] || used[s];
    used[f] = used[s] = 1;
    if (conflict) {
      c = insdel{};
      ++cleared;
    }
  }
  std::stable_sort(id.begin(), id.begin() + num, idcmp);
  return num - cleared;
}

void judgement(int num) {
  auto& p = align.p;
  int merged = 0;
  for (int n = 0; n < num; ++n) {
    const insdel& c = align.id[static_cast<std::size_t>(n)];
    geneprobe& head = p[static_cast<std::size_t>(c.first)];
    geneprobe& tail = p[static_cast<std::size_t>(c.second)];
    int b = std::max(head.fit, tail.fit);
    int w = std::min(head.fit, tail.fit);
    if (c.fit > b && 5 * c.fit >= 6 * w && 5 * c.fit > 2 * align.psize) {
      tail.fit = 0;
      tail.position = 0;
      head.fit = c.fit;
      head.diff = c.diff;
      head.idpos = c.idpos;
      ++merged;
    }
  }
  std::stable_sort(p.begin(), p.begin() + align.asize, prcmp);
  align.asize -= merged;
}

void comp_ins_del() {
  align.id.clear();
  align.id.reserve(10);
  const int near = 2 * align.psize / 3;
  for (int i = 0; i < align.asize; ++i) {
    for (int j = i + 1; j < align.asize; ++j) {
      int d = align.p[static_cast<std::size_t>(i)].position -
              align.p[static_cast<std::size_t>(j)].position;
      if (std::abs(d) < near) {
        align.id.push_back(ins_del(i, j));
      }
    }
  }
  int n = clear_conflicts(static_cast<int>(align.id.size()));
  judgement(n);
  align.id.clear();
  align.id.shrink_to_fit();
}

void unlap() {
  const int psize = align.psize;
  const int gsize = align.gsize;
  const Instruction* probe = align.pprobe.data();
  const Instruction* gene = align.pgene.data();
  auto& p = align.p;
  const int num = align.num_match;
  // An insertion record spans psize + diff genome positions: stopping it at
  // psize would leave its tail undrawn after the marks.
  for (int m = 0; m < num; ++m) {
    geneprobe& r = p[static_cast<std::size_t>(m)];
    r.start = 0;
    r.stop = psize + std::max(r.diff, 0);
  }
  // Genome positions outside the genome count as disagreeing.
  auto match = [&](int probe_index, int gene_index) {
    return gene_index >= 0 && gene_index < gsize && agree(probe[probe_index], gene[gene_index]);
  };
  for (int m = 0; m + 1 < num; ++m) {
    geneprobe& a = p[static_cast<std::size_t>(m)];
    geneprobe& b = p[static_cast<std::size_t>(m + 1)];
    int d = b.position - a.position;
    if (a.position + psize <= b.position) {
      continue;
    }
    // score(c): the first placement's probe below the cut, the second's from
    // it on; both read the genome at a.position + i.
    int score = 0;
    for (int i = d; i < psize; ++i) {
      score += match(i - d, a.position + i) ? 1 : 0;
    }
    BestBreak best;
    best.at = psize;
    for (int c = d; c < psize; ++c) {
      if (c > d) {
        int i = c - 1;
        score += (match(i, a.position + i) ? 1 : 0) - (match(i - d, a.position + i) ? 1 : 0);
      }
      best.offer(score, c);
    }
    a.stop = best.at;
    b.start = best.at - d;
  }
}

void align_run() {
  align.gsize = static_cast<int>(align.pgene.size());
  align.psize = static_cast<int>(align.pprobe.size());
  align.asize = align_asize(align.gsize, align.psize);
  align.p.assign(static_cast<std::size_t>(align.asize), geneprobe{});
  if (align.asize == 0) {
    return;
  }
  probeslide(align.pprobe.data(), align.psize, align.pgene.data(), align.gsize);
  std::stable_sort(align.p.begin(), align.p.begin() + align.asize, prcmp);
  comp_ins_del();
}

void align_prepare_display() {
  align.num_match = std::clamp(align.num_match, 0, align.asize);
  std::stable_sort(align.p.begin(), align.p.begin() + align.num_match, orcmp);
  unlap();
}

}  // namespace genome
