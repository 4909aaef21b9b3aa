// Growing, rebuilding and ordering the genotype table; lookups are inline.
#include "summary/genotype_counts.h"

#include <algorithm>
#include <bit>

namespace summary {
namespace {

constexpr std::size_t kFirstSlots = 8;

bool fits(std::size_t entries, std::size_t slots) {
  return 4 * entries <= 3 * slots;
}

}  // namespace

pop_dat& GenotypeCounts::add(std::int32_t label, bool& grew) {
  grew = false;
  if (pop_dat* d = find(label)) {
    return *d;
  }
  // At most three quarters full: a genotype that is there, the common
  // case, is found in two or three steps.
  if (!fits(count_ + 1, slots_.size())) {
    rebuild(std::max(kFirstSlots, 2 * slots_.size()));
    grew = true;
  }
  std::size_t at = home(label);
  while (slots_[at].label != kFree) {
    at = (at + 1) & mask();
  }
  slots_[at].label = label;
  ++count_;
  return slots_[at].d;
}

void GenotypeCounts::drop_empty() {
  std::size_t kept = 0;
  for (Entry& e : slots_) {
    const pop_dat& d = e.d;
    if (e.label == kFree) {
      continue;
    }
    if (d.max == 0 && d.min == 0 && d.beg == 0 && d.end == 0) {
      e.label = kFree;
    } else {
      ++kept;
    }
  }
  if (kept == 0) {
    clear();
  } else if (kept != count_) {
    std::size_t slots = kFirstSlots;
    while (!fits(kept, slots)) {
      slots *= 2;
    }
    rebuild(slots);
  }
}

void GenotypeCounts::rebuild(std::size_t slots) {
  std::vector<Entry> old(slots);
  old.swap(slots_);
  shift_ = 32 - static_cast<unsigned>(std::countr_zero(slots));
  count_ = 0;
  for (const Entry& e : old) {
    if (e.label != kFree) {
      std::size_t at = home(e.label);
      while (slots_[at].label != kFree) {
        at = (at + 1) & mask();
      }
      slots_[at] = e;
      ++count_;
    }
  }
}

std::vector<const GenotypeCounts::Entry*> GenotypeCounts::in_order() const {
  std::vector<const Entry*> out;
  out.reserve(count_);
  for (const Entry& e : slots_) {
    if (e.label != kFree) {
      out.push_back(&e);
    }
  }
  std::sort(out.begin(), out.end(),
            [](const Entry* a, const Entry* b) { return a->label < b->label; });
  return out;
}

}  // namespace summary
