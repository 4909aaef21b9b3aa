// The genotypes of one size class: their statistics in an open-addressing
// hash table keyed by the label's letters as one word, the form an event
// record holds them in, so that an event finds its genotype without
// converting its label; one slot per genotype seen (at most 4 slots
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
// anything else -1. Inline: the history's tracker asks it for every event.
inline int Lbl2Int(const char* s) {
  const auto letter = [&](int k) { return static_cast<unsigned>(s[k] - 'a'); };
  if (letter(0) < 26 && letter(1) < 26 && letter(2) < 26) [[likely]] {
    return static_cast<int>(letter(0) * 676 + letter(1) * 26 + letter(2) + 1);
  }
  return s[0] == '-' ? 0 : -1;
}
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
  GenotypeCounts() = default;
  // A move leaves the table it came from empty, and the slots it looks in
  // go with the table.
  GenotypeCounts(GenotypeCounts&& o) noexcept { *this = std::move(o); }
  GenotypeCounts& operator=(GenotypeCounts&& o) noexcept;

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
    pop_dat d;        // first, so that a slot and its statistics share an address
    Key key = kFree;  // kFree for an empty slot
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
    // Most genotypes are in their home slot: it is looked at before the
    // loop, so that the common case runs straight through.
    std::size_t at = home(key);
    if (slots_[at].key == key) [[likely]] {
      return &slots_[at].d;
    }
    for (; slots_[at].key != kFree; at = (at + 1) & mask_) {
      if (slots_[at].key == key) {
        return &slots_[at].d;
      }
    }
    return nullptr;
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
    for (Entry& e : table_) {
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
    for (std::size_t at = 0; at < table_.size(); ++at) {
      if (table_[at].key != kFree) {
        f(static_cast<Ref>(at), table_[at]);
      }
    }
    gone_.for_each([&](std::uint32_t label, std::int32_t max) {
      f(static_cast<Ref>(table_.size() + label), gone(label, max));
    });
  }
  // What a reference of for_each_ref stands for.
  std::int32_t label_at(Ref r) const {
    return r < table_.size() ? table_[r].label() : static_cast<std::int32_t>(r - table_.size());
  }
  pop_dat stats_at(Ref r) const {
    if (r < table_.size()) {
      return table_[r].d;
    }
    pop_dat d;
    d.max = gone_.max_of(static_cast<std::uint32_t>(r - table_.size()));
    return d;
  }
  // Genotypes whose highest count is above 0: those a block lists.
  std::size_t listed() const {
    std::size_t n = gone_.size();
    for (const Entry& e : table_) {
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
  // The one free slot that every empty table looks in, so that a lookup
  // needs no test of its own for an empty table: its key matches none.
  static const Entry kNoSlots[1];

  // Fibonacci hashing of the label number, straight from the letters: the
  // product moves by the golden ratio's fraction of 2^32 from one label
  // number to the next, so that labels handed out in turn spread evenly
  // over the table. As fractions, the low 16 bits of kSpread are phi, its
  // low 24 bits 26 phi and all of it 676 phi (modulo 1): the steps of the
  // third, second and first letter. Shifted in 64 bits, so that the shift
  // of 32 of an empty table gives its one slot.
  static constexpr std::uint32_t kSpread = 0xCA119E37u;
  std::size_t home(Key key) const { return static_cast<std::uint64_t>(key * kSpread) >> shift_; }
  void rebuild(std::size_t slots);
  void clear_table();
  void retire_gone();
  std::int32_t take_gone(Key key);
  static Entry gone(std::uint32_t label, std::int32_t max);

  // What a lookup reads comes first, together.
  const Entry* slots_ = kNoSlots;  // table_'s slots, or kNoSlots while it has none
  unsigned shift_ = 32;            // 32 less log2 of the table size
  std::size_t mask_ = 0;           // the table's size less 1
  std::vector<Entry> table_;       // a power of two in size, or empty
  std::size_t count_ = 0;          // slots in use
  bool compact_ = false;           // gone genotypes move to the compact store
  GoneGenotypes gone_;             // no label in common with the table
};

}  // namespace summary
