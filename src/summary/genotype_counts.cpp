// The label numbering, and growing, rebuilding and ordering the genotype
// table and moving genotypes between it and the compact store; lookups are
// inline.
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

int Lbl2Int(const char* s) {
  if (s[0] == '-') {
    return 0;
  }
  for (int k = 0; k < 3; ++k) {
    if (s[k] < 'a' || s[k] > 'z') {
      return -1;
    }
  }
  return (s[0] - 'a') * 676 + (s[1] - 'a') * 26 + (s[2] - 'a') + 1;
}

void Int2Lbl(int i, char* s) {
  if (i == 0) {
    s[0] = s[1] = s[2] = '-';
  } else {
    int k = i - 1;
    s[0] = static_cast<char>('a' + k / 676);
    s[1] = static_cast<char>('a' + (k % 676) / 26);
    s[2] = static_cast<char>('a' + k % 26);
  }
  s[3] = '\0';
}

GenotypeCounts::Key GenotypeCounts::key_of(std::int32_t label) {
  char text[4];
  Int2Lbl(label, text);
  return key_of(text);
}

std::int32_t GenotypeCounts::Entry::label() const {
  char text[4];
  std::memcpy(text, &key, sizeof text);
  return Lbl2Int(text);
}

pop_dat& GenotypeCounts::add(Key key, bool& grew) {
  grew = false;
  if (pop_dat* d = find(key)) {
    return *d;
  }
  const std::int32_t max = compact_ ? take_gone(key) : 0;
  // At most three quarters full: a genotype that is there, the common
  // case, is found in two or three steps.
  if (!fits(count_ + 1, slots_.size())) {
    std::size_t slots = std::max(kFirstSlots, 2 * slots_.size());
    if (compact_) {
      // What stays is at most three eighths of the new table, as after a
      // doubling, so that many genotypes come before the next rebuild;
      // and the table is kept from falling far below the store, whose
      // merge a rebuild pays for.
      retire_gone();
      slots = kFirstSlots;
      while (8 * count_ > 3 * slots || 16 * slots < gone_.size()) {
        slots *= 2;
      }
    }
    rebuild(slots);
    grew = true;
  }
  std::size_t at = home(key);
  while (slots_[at].key != kFree) {
    at = (at + 1) & mask_;
  }
  slots_[at].key = key;
  slots_[at].d.max = max;
  ++count_;
  return slots_[at].d;
}

namespace {

// The label number of an entry of the compact store.
std::uint32_t label_of(std::uint32_t word) {
  return word >> GenotypeCounts::kMaxBits;
}
std::uint32_t label_of(const std::pair<std::uint16_t, std::int32_t>& big) {
  return big.first;
}

// Merges the increasing values of fresh into those of store, in place from
// the back: labels mostly rise over a run, so the genotypes gone last move
// few of those gone before. The store grows by an eighth at a time, so
// that it seldom moves and holds little room it does not use.
template <class T>
void merge_into(std::vector<T>& store, const std::vector<T>& fresh) {
  std::size_t i = store.size();
  std::size_t j = fresh.size();
  if (store.capacity() < i + j) {
    std::vector<T> larger;
    larger.reserve(i + j + i / 8);
    larger.assign(store.begin(), store.end());
    store.swap(larger);
  }
  store.resize(i + j);
  for (std::size_t k = i + j; j > 0; --k) {
    if (i > 0 && fresh[j - 1] < store[i - 1]) {
      store[k - 1] = store[--i];
    } else {
      store[k - 1] = fresh[--j];
    }
  }
}

template <class T>
auto find_label(const std::vector<T>& v, std::uint32_t label) {
  return std::lower_bound(v.begin(), v.end(), label,
                          [](const T& x, std::uint32_t l) { return label_of(x) < l; });
}

}  // namespace

// Takes the genotypes of the table that are gone out of it, into the
// compact store; those whose highest count is 0 too are forgotten. The
// table must be rebuilt before it is searched again.
void GenotypeCounts::retire_gone() {
  std::vector<std::uint32_t> fresh;
  std::vector<std::pair<std::uint16_t, std::int32_t>> fresh_big;
  for (Entry& e : slots_) {
    const pop_dat& d = e.d;
    if (e.key == kFree || d.min != 0 || d.beg != 0 || d.end != 0) {
      continue;
    }
    if (d.max != 0) {
      const auto label = static_cast<std::uint32_t>(e.label());
      const auto max = static_cast<std::uint32_t>(d.max);
      fresh.push_back(label << kMaxBits | std::min(max, kBigMax));
      if (max >= kBigMax) {
        fresh_big.emplace_back(static_cast<std::uint16_t>(label), d.max);
      }
    }
    e.key = kFree;
    --count_;
  }
  std::sort(fresh.begin(), fresh.end());
  std::sort(fresh_big.begin(), fresh_big.end());
  if (!fresh.empty()) {
    merge_into(gone_, fresh);
  }
  if (!fresh_big.empty()) {
    merge_into(big_max_, fresh_big);
  }
}

// The highest count of a genotype of the compact store, which leaves it;
// 0 when it is not there.
std::int32_t GenotypeCounts::take_gone(Key key) {
  Entry e;
  e.key = key;
  const auto label = static_cast<std::uint32_t>(e.label());
  if (gone_.empty() || label > label_of(gone_.back())) {
    return 0;  // a label after all those gone: a new genotype, mostly
  }
  auto it = find_label(gone_, label);
  if (label_of(*it) != label) {
    return 0;
  }
  const std::int32_t max = gone_max(static_cast<std::size_t>(it - gone_.begin()));
  if ((*it & kBigMax) == kBigMax) {
    big_max_.erase(find_label(big_max_, label));
  }
  gone_.erase(it);
  return max;
}

GenotypeCounts::Entry GenotypeCounts::gone(std::size_t k) const {
  Entry e;
  e.key = key_of(static_cast<std::int32_t>(gone_[k] >> kMaxBits));
  e.d.max = gone_max(k);
  return e;
}

std::int32_t GenotypeCounts::gone_max(std::size_t k) const {
  const std::uint32_t max = gone_[k] & kBigMax;
  if (max != kBigMax) {
    return static_cast<std::int32_t>(max);
  }
  return find_label(big_max_, gone_[k] >> kMaxBits)->second;
}

void GenotypeCounts::drop_gone() {
  std::vector<std::uint32_t>().swap(gone_);
  std::vector<std::pair<std::uint16_t, std::int32_t>>().swap(big_max_);
}

void GenotypeCounts::clear() {
  clear_table();
  drop_gone();
}

void GenotypeCounts::clear_table() {
  std::vector<Entry>().swap(slots_);
  count_ = 0;
  mask_ = 0;
}

void GenotypeCounts::drop_empty() {
  std::size_t kept = 0;
  for (Entry& e : slots_) {
    const pop_dat& d = e.d;
    if (e.key == kFree) {
      continue;
    }
    if (d.max == 0 && d.min == 0 && d.beg == 0 && d.end == 0) {
      e.key = kFree;
    } else {
      ++kept;
    }
  }
  if (kept == 0) {
    clear_table();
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
  mask_ = slots - 1;
  shift_ = 32 - static_cast<unsigned>(std::countr_zero(slots));
  count_ = 0;
  for (const Entry& e : old) {
    if (e.key != kFree) {
      std::size_t at = home(e.key);
      while (slots_[at].key != kFree) {
        at = (at + 1) & mask_;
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
    if (e.key != kFree) {
      out.push_back(&e);
    }
  }
  // Letters first to last are label numbers in order, and "---" comes
  // before them all: the key with its bytes turned round orders them so.
  std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) {
    return __builtin_bswap32(a->key) < __builtin_bswap32(b->key);
  });
  return out;
}

}  // namespace summary
