// The genotypes of one size class: their statistics in an open-addressing
// hash table keyed by the label's letters as one word, the form an event
// record holds them in, so that an event finds its genotype without
// converting its label; one slot per genotype seen (at most 8/3 slots
// each), so that memory follows the genotypes of the run and not the
// 17,576 labels it could use. Output walks them in label order. A table
// of the whole run may keep the genotypes that are gone, which hold nothing
// but a highest count, in a denser store beside it (gone_genotypes.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "summary/gone_genotypes.h"

namespace summary {

// Label numbers: "aaa" 1 ... "zzz" 17,576; a label beginning with '-' is 0;
// anything else -1.
int Lbl2Int(const char* s);
// The label of a number: "---" for 0; s holds 4 characters.
void Int2Lbl(int i, char* s);

// Statistics of one size class or genotype over the current window.
struct pop_dat {
  std::int32_t max = 0;  // highest count reached
  std::int32_t min = 0;  // lowest count reached; starts at 0 in every window
  std::int32_t beg = 0;  // count at the start of the window
  std::int32_t end = 0;  // count now
};

class GenotypeCounts {
 public:
  // A label's three letters and its terminating 0 read as one word, first
  // letter lowest; every label of number 0 counts as "---".
  using Key = std::uint32_t;
  static Key key_of(const char label[4]) {
    Key k;
    std::memcpy(&k, label, sizeof k);
    return k;
  }
  // The key of a label number (0 for "---", 1 "aaa" ... 17,576 "zzz").
  static Key key_of(std::int32_t label);

  struct Entry {
    Key key = kFree;  // kFree for an empty slot
    pop_dat d;
    // The label number, 0 for "---".
    std::int32_t label() const;
  };

  // A genotype as a block lists it: valid while the table is unchanged.
  // A slot of the table, or past them a gone genotype's label number.
  using Ref = std::uint32_t;

  // Genotypes that are gone (counts 0, lowest and start counts 0) are
  // moved out of the table into the compact store whenever the table
  // would grow, and brought back by add when their label returns.
  void keep_gone_compact() { compact_ = true; }

  // The genotype's statistics, or null when it is not in the table: not
  // seen yet, or gone into the compact store (add brings it back).
  pop_dat* find(Key key) { return const_cast<pop_dat*>(std::as_const(*this).find(key)); }
  const pop_dat* find(Key key) const {
    if (slots_.empty()) {
      return nullptr;
    }
    for (std::size_t at = home(key);; at = (at + 1) & mask_) {
      const Entry& e = slots_[at];
      if (e.key == key) {
        return &e.d;
      }
      if (e.key == kFree) {
        return nullptr;
      }
    }
  }
  // The genotype's statistics, all 0 when it is new, its highest count
  // alone when it comes back from the compact store; earlier pointers into
  // the table may no longer hold. Sets grew when the table was rebuilt;
  // throws std::bad_alloc when there is no room.
  pop_dat& add(Key key, bool& grew);
  // Drops the genotypes of the table whose statistics are all 0: nothing
  // reads them.
  void drop_empty();
  // Forgets the genotypes of the compact store, as a new window does.
  void drop_gone();
  void clear();

  bool empty() const { return size() == 0; }
  // Genotypes held, gone ones included.
  std::size_t size() const { return count_ + gone_.size(); }
  // The genotypes in the table, to change them; not those gone.
  template <class F>
  void update_each(F f) {
    for (Entry& e : slots_) {
      if (e.key != kFree) {
        f(e);
      }
    }
  }
  // Every genotype, in no particular order; a gone one as a copy.
  template <class F>
  void for_each(F f) const {
    for_each_ref([&](Ref, const Entry& e) { f(e); });
  }
  // Every genotype with its reference.
  template <class F>
  void for_each_ref(F f) const {
    for (std::size_t at = 0; at < slots_.size(); ++at) {
      if (slots_[at].key != kFree) {
        f(static_cast<Ref>(at), slots_[at]);
      }
    }
    gone_.for_each([&](std::uint32_t label, std::int32_t max) {
      f(static_cast<Ref>(slots_.size() + label), gone(label, max));
    });
  }
  // What a reference of for_each_ref stands for.
  std::int32_t label_at(Ref r) const {
    return r < slots_.size() ? slots_[r].label() : static_cast<std::int32_t>(r - slots_.size());
  }
  pop_dat stats_at(Ref r) const {
    if (r < slots_.size()) {
      return slots_[r].d;
    }
    pop_dat d;
    d.max = gone_.max_of(static_cast<std::uint32_t>(r - slots_.size()));
    return d;
  }
  // Genotypes whose highest count is above 0: those a block lists.
  std::size_t listed() const {
    std::size_t n = gone_.size();
    for (const Entry& e : slots_) {
      n += e.key != kFree && e.d.max > 0 ? 1 : 0;
    }
    return n;
  }
  // The genotypes in the table by increasing label number; those gone,
  // whose counts are 0, are not among them.
  std::vector<const Entry*> in_order() const;

 private:
  // No label's word: a label's last byte is always 0.
  static constexpr Key kFree = 0xFFFFFFFFu;

  // Fibonacci hashing spreads neighbouring labels over the table evenly
  // when they are neighbouring numbers: the letters turned round, first
  // letter highest, make them so.
  std::size_t home(Key key) const {
    return static_cast<std::size_t>((__builtin_bswap32(key) * 2654435769u) >> shift_);
  }
  void rebuild(std::size_t slots);
  void clear_table();
  void retire_gone();
  std::int32_t take_gone(Key key);
  static Entry gone(std::uint32_t label, std::int32_t max);

  std::vector<Entry> slots_;  // a power of two in size, or empty
  std::size_t mask_ = 0;      // the table's size less 1
  std::size_t count_ = 0;     // slots in use
  unsigned shift_ = 32;       // 32 less log2 of the table size
  bool compact_ = false;      // gone genotypes move to the compact store
  GoneGenotypes gone_;        // no label in common with the table
};

}  // namespace summary
