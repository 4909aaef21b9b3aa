// The genotypes of one size class: their statistics in an open-addressing
// hash table keyed by the label's letters as one word, the form an event
// record holds them in, so that an event finds its genotype without
// converting its label; one slot per genotype seen (at most 8/3 slots
// each), so that memory follows the genotypes of the run and not the
// 17,576 labels it could use. Output walks them in label order.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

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

  // The genotype's statistics, or null when it has not been seen.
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
  // The genotype's statistics, all 0 when it is new; earlier pointers into
  // the table may no longer hold. Sets grew when the table had to grow;
  // throws std::bad_alloc when there is no room.
  pop_dat& add(Key key, bool& grew);
  // Drops the genotypes whose statistics are all 0: nothing reads them.
  void drop_empty();
  void clear() { std::vector<Entry>().swap(slots_), count_ = 0, mask_ = 0; }

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  // Every genotype, in no particular order.
  template <class F>
  void for_each(F f) {
    for (Entry& e : slots_) {
      if (e.key != kFree) {
        f(e);
      }
    }
  }
  template <class F>
  void for_each(F f) const {
    for (const Entry& e : slots_) {
      if (e.key != kFree) {
        f(e);
      }
    }
  }
  // Every genotype by increasing label number.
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

  std::vector<Entry> slots_;  // a power of two in size, or empty
  std::size_t mask_ = 0;      // the table's size less 1
  std::size_t count_ = 0;     // slots in use
  unsigned shift_ = 32;       // 32 less log2 of the table size
};

}  // namespace summary
