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
  return 2 * entries <= slots;
}

}  // namespace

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

const GenotypeCounts::Entry GenotypeCounts::kNoSlots[1] = {};

GenotypeCounts& GenotypeCounts::operator=(GenotypeCounts&& o) noexcept {
  table_ = std::move(o.table_);
  slots_ = table_.empty() ? kNoSlots : table_.data();
  shift_ = o.shift_;
  mask_ = o.mask_;
  count_ = o.count_;
  compact_ = o.compact_;
  gone_ = std::move(o.gone_);
  o.clear();
  return *this;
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
  // At most half full: a genotype that is there, the common case, is
  // nearly always in its home slot or the next, and a lookup seldom takes
  // the mispredicted branch of one away from home (one event in 50 on the
  // 20-million-event demo run; one in 23 with tables three quarters full).
  if (!fits(count_ + 1, table_.size())) {
    std::size_t slots = std::max(kFirstSlots, 2 * table_.size());
    if (compact_) {
      // What stays is at most a quarter of the new table, as after a
      // doubling, so that many genotypes come before the next rebuild;
      // and the table is kept from falling far below the store, whose
      // merge a rebuild pays for.
      retire_gone();
      slots = kFirstSlots;
      while (4 * count_ > slots || 16 * slots < gone_.size()) {
        slots *= 2;
      }
    }
    rebuild(slots);
    grew = true;
  }
  std::size_t at = home(key);
  while (table_[at].key != kFree) {
    at = (at + 1) & mask_;
  }
  table_[at].key = key;
  table_[at].d.max = max;
  ++count_;
  return table_[at].d;
}

// Takes the genotypes of the table that are gone out of it, into the
// compact store; those whose highest count is 0 too are forgotten. The
// table must be rebuilt before it is searched again.
void GenotypeCounts::retire_gone() {
  std::vector<GoneGenotypes::Gone> fresh;
  for (Entry& e : table_) {
    const pop_dat& d = e.d;
    if (e.key == kFree || d.min != 0 || d.beg != 0 || d.end != 0) {
      continue;
    }
    if (d.max != 0) {
      fresh.emplace_back(static_cast<std::uint16_t>(e.label()), d.max);
    }
    e.key = kFree;
    --count_;
  }
  std::sort(fresh.begin(), fresh.end());
  gone_.add(fresh);
}

// The highest count of a genotype of the compact store, which leaves it;
// 0 when it is not there.
std::int32_t GenotypeCounts::take_gone(Key key) {
  Entry e;
  e.key = key;
  return gone_.take(static_cast<std::uint32_t>(e.label()));
}

GenotypeCounts::Entry GenotypeCounts::gone(std::uint32_t label, std::int32_t max) {
  Entry e;
  e.key = key_of(static_cast<std::int32_t>(label));
  e.d.max = max;
  return e;
}

void GenotypeCounts::drop_gone() {
  gone_.clear();
}

void GenotypeCounts::clear() {
  clear_table();
  drop_gone();
}

void GenotypeCounts::clear_table() {
  std::vector<Entry>().swap(table_);
  slots_ = kNoSlots;
  count_ = 0;
  mask_ = 0;
  shift_ = 32;
}

void GenotypeCounts::drop_empty() {
  std::size_t kept = 0;
  for (Entry& e : table_) {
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
  old.swap(table_);
  slots_ = table_.data();
  mask_ = slots - 1;
  shift_ = 32 - static_cast<unsigned>(std::countr_zero(slots));
  count_ = 0;
  for (const Entry& e : old) {
    if (e.key != kFree) {
      std::size_t at = home(e.key);
      while (table_[at].key != kFree) {
        at = (at + 1) & mask_;
      }
      table_[at] = e;
      ++count_;
    }
  }
}

std::vector<const GenotypeCounts::Entry*> GenotypeCounts::in_order() const {
  std::vector<const Entry*> out;
  out.reserve(count_);
  for (const Entry& e : table_) {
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
