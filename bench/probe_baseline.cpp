// The straightforward engine: every fit, break and cut is counted afresh.
#include "probe_baseline.h"

#include <algorithm>
#include <cstdlib>

namespace probe_baseline {
namespace {

using genome::geneprobe;
using genome::insdel;
using genome::Instruction;

// Slides a probe along a gene, keeps the best placements and joins pairs of them that fit better
// as one alignment with a gap. run scores each position with fit_at, tries ins and del on
// placements close together, drops conflicting joins and applies the rest to the records.
// prepare_display works on the result of run and divides the stretches where neighbouring records
// overlap. A position is the gene index under the probe's first instruction, and may be negative.
struct Ctx {
  const std::vector<Instruction>& g;
  const std::vector<Instruction>& pr;
  int gsize;
  int psize;
};

// Compares the low five bits alone, so 0x25 matches 0x05.
bool eq(Instruction a, Instruction b) {
  return (a & 31) == (b & 31);
}

// Clips the probe to the gene at both ends: with gsize 10 and psize 4, position 8 compares two
// instructions and position -1 skips the first.
int fit_at(const Ctx& c, int pos) {
  int start = pos < 0 ? -pos : 0;
  int stop = pos > c.gsize - c.psize ? c.gsize - pos : c.psize;
  int f = 0;
  for (int i = start; i < stop; ++i) {
    f += eq(c.pr[i], c.g[pos + i]);
  }
  return f;
}

// Instructions before break j lie at lo and the others at hi, skipping hi - lo gene instructions.
// Clipping the start by lo and the end by hi keeps both parts inside the gene. On a tie the
// earliest break stays.
insdel ins(const Ctx& c, int lo, int hi) {
  insdel best{lo, hi, hi - lo, 0, 0};
  int start = lo < 0 ? -lo : 0;
  int stop = hi > c.gsize - c.psize ? c.gsize - hi : c.psize;
  for (int j = start + 1; j <= stop - 2; ++j) {
    int f = 0;
    for (int i = start; i < stop; ++i) {
      f += eq(c.pr[i], i < j ? c.g[lo + i] : c.g[hi + i]);
    }
    if (f > best.fit) {
      best.fit = f;
      best.idpos = j;
    }
  }
  return best;
}

// The reverse case: the gene runs on from hi while the probe skips d instructions at the break,
// which puts its later part at position lo.
insdel del(const Ctx& c, int hi, int lo) {
  int d = hi - lo;
  insdel best{hi, lo, -d, 0, 0};
  int start = hi < 0 ? -hi : 0;
  int stop = c.psize - d;
  if (hi + stop > c.gsize) {
    stop = c.gsize - hi;
  }
  for (int j = start + 1; j <= stop - 2; ++j) {
    int f = 0;
    for (int i = start; i < stop; ++i) {
      f += eq(c.g[hi + i], i < j ? c.pr[i] : c.pr[i + d]);
    }
    if (f > best.fit) {
      best.fit = f;
      // The break is stored as the last index before the gap, whereas ins stores the first one
      // after it.
      best.idpos = j - 1;
    }
  }
  return best;
}

}  // namespace

Result run(const std::vector<Instruction>& gene, const std::vector<Instruction>& probe) {
  Ctx c{gene, probe, static_cast<int>(gene.size()), static_cast<int>(probe.size())};
  Result r;
  r.asize = 2 * (c.gsize + c.psize) / c.psize + 1;
  r.p.assign(r.asize, geneprobe{});
  auto& p = r.p;
  for (int pos = 1 - c.psize; pos <= c.gsize - 1; ++pos) {
    int f = fit_at(c, pos);
    // p[0] is the record given up for a better placement, so the sort must follow each replacement
    // to bring the next candidate to the front.
    if (f > p[0].fit) {
      p[0].position = pos;
      p[0].fit = f;
      std::stable_sort(p.begin(), p.end(), genome::rprcmp);
    }
  }
  std::stable_sort(p.begin(), p.end(), genome::prcmp);

  std::vector<insdel> id;
  for (int i = 0; i < r.asize; ++i) {
    for (int j = i + 1; j < r.asize; ++j) {
      if (std::abs(p[i].position - p[j].position) < 2 * c.psize / 3) {
        int lo = std::min(p[i].position, p[j].position);
        int hi = std::max(p[i].position, p[j].position);
        insdel a = ins(c, lo, hi);
        insdel b = del(c, hi, lo);
        insdel x = a.fit > b.fit ? a : b;
        // Turns positions into record indices, with first as the part before the break. These
        // indices hold only while p keeps its order, so p is not sorted again until the merges are
        // done.
        bool i_first = p[i].position == x.first;
        x.first = i_first ? i : j;
        x.second = i_first ? j : i;
        id.push_back(x);
      }
    }
  }
  int num = static_cast<int>(id.size());
  std::stable_sort(id.begin(), id.end(), genome::idcmp);
  int cleared = 0;
  // Working from the end lets an entry be cleared by one that is itself cleared later: of the
  // pairs (0,1), (1,2), (2,3) only (0,1) remains.
  for (int i = num - 1; i >= 1; --i) {
    if (id[i].fit == 0) {
      continue;
    }
    for (int j = 0; j < i; ++j) {
      bool share = id[i].first == id[j].first || id[i].first == id[j].second ||
                   id[i].second == id[j].first || id[i].second == id[j].second;
      if (id[j].fit != 0 && share) {
        id[i] = insdel{};
        ++cleared;
        break;
      }
    }
  }
  std::stable_sort(id.begin(), id.end(), genome::idcmp);
  num -= cleared;
  int merged = 0;
  for (int n = 0; n < num; ++n) {
    geneprobe& h = p[id[n].first];
    geneprobe& t = p[id[n].second];
    int b = std::max(h.fit, t.fit);
    int w = std::min(h.fit, t.fit);
    // A join must beat both parts, exceed the weaker by a fifth and cover over 40% of the probe.
    // With psize 100 and fits 50 and 45, 54 passes but 53 does not.
    if (id[n].fit > b && 5 * id[n].fit >= 6 * w && 5 * id[n].fit > 2 * c.psize) {
      t.fit = 0;
      t.position = 0;
      h.fit = id[n].fit;
      h.diff = id[n].diff;
      h.idpos = id[n].idpos;
      ++merged;
    }
  }
  std::stable_sort(p.begin(), p.end(), genome::prcmp);
  r.asize -= merged;
  return r;
}

void prepare_display(Result& r,
                     const std::vector<Instruction>& gene,
                     const std::vector<Instruction>& probe,
                     int num_match) {
  int gsize = static_cast<int>(gene.size());
  int psize = static_cast<int>(probe.size());
  auto& p = r.p;
  std::stable_sort(p.begin(), p.begin() + num_match, genome::orcmp);
  for (int m = 0; m < num_match; ++m) {
    p[m].start = 0;
    p[m].stop = psize + std::max(p[m].diff, 0);
  }
  auto at = [&](int pi, int gi) { return gi >= 0 && gi < gsize && eq(probe[pi], gene[gi]); };
  for (int m = 0; m + 1 < num_match; ++m) {
    int d = p[m + 1].position - p[m].position;
    if (p[m].position + psize <= p[m + 1].position) {
      continue;
    }
    int best = 0;
    int cut = psize;
    // Tries each cut in the overlap, counted from the left record's position. For positions 20 and
    // 26, a cut at 8 ends the left at 8 and starts the right at 2, both gene index 28. Without a
    // match the left keeps the whole overlap.
    for (int c = d; c < psize; ++c) {
      int s = 0;
      for (int i = d; i < psize; ++i) {
        s += i < c ? at(i, p[m].position + i) : at(i - d, p[m + 1].position + i - d);
      }
      if (s > best) {
        best = s;
        cut = c;
      }
    }
    p[m].stop = cut;
    p[m + 1].start = cut - d;
  }
}

}  // namespace probe_baseline
