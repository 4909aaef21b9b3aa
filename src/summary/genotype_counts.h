// The genotypes of one size class: their statistics in an open-addressing
// hash table keyed by label number, one slot per genotype seen (at most
// 8/3 slots each), so that memory follows the genotypes of the run and
// not the 17,576 labels it could use, while an event still finds its
// genotype in about one step. Output walks them in label order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace summary {

// Statistics of one size class or genotype over the current window.
struct pop_dat {
  std::int32_t max = 0;  // highest count reached
  std::int32_t min = 0;  // lowest count reached; starts at 0 in every window
  std::int32_t beg = 0;  // count at the start of the window
  std::int32_t end = 0;  // count now
};

class GenotypeCounts {
 public:
  struct Entry {
    std::int32_t label = kFree;  // label number, 0 for "---"; kFree for an empty slot
    pop_dat d;
  };

  // The genotype's statistics, or null when it has not been seen.
  pop_dat* find(std::int32_t label) {
    return const_cast<pop_dat*>(std::as_const(*this).find(label));
  }
  const pop_dat* find(std::int32_t label) const {
    if (slots_.empty()) {
      return nullptr;
    }
    for (std::size_t at = home(label);; at = (at + 1) & mask()) {
      const Entry& e = slots_[at];
      if (e.label == label) {
        return &e.d;
      }
      if (e.label == kFree) {
        return nullptr;
      }
    }
  }
  // The genotype's statistics, all 0 when it is new; earlier pointers into
  // the table may no longer hold. Sets grew when the table had to grow;
  // throws std::bad_alloc when there is no room.
  pop_dat& add(std::int32_t label, bool& grew);
  // Drops the genotypes whose statistics are all 0: nothing reads them.
  void drop_empty();
  void clear() { std::vector<Entry>().swap(slots_), count_ = 0; }

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  // Every genotype, in no particular order.
  template <class F>
  void for_each(F f) {
    for (Entry& e : slots_) {
      if (e.label != kFree) {
        f(e);
      }
    }
  }
  template <class F>
  void for_each(F f) const {
    for (const Entry& e : slots_) {
      if (e.label != kFree) {
        f(e);
      }
    }
  }
  // Every genotype by increasing label number.
  std::vector<const Entry*> in_order() const;

 private:
  static constexpr std::int32_t kFree = -1;

  std::size_t mask() const { return slots_.size() - 1; }
  // Fibonacci hashing spreads neighbouring labels over the table.
  std::size_t home(std::int32_t label) const {
    return static_cast<std::size_t>((static_cast<std::uint32_t>(label) * 2654435769u) >> shift_);
  }
  void rebuild(std::size_t slots);

  std::vector<Entry> slots_;  // a power of two in size, or empty
  std::size_t count_ = 0;     // slots in use
  unsigned shift_ = 32;       // 32 less log2 of the table size
};

}  // namespace summary
