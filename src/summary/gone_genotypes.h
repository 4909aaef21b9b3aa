// The genotypes of one size class that are gone from a whole-run tree:
// nothing left of them but their highest count. A long run meets many
// times the genotypes it holds at once, and labels are handed out in turn,
// so most label numbers up to the highest one seen are gone: one bit per
// label number says which, and one byte per gone genotype holds its count
// (the rare counts of kBigMax or more apart), about 1.2 bytes a genotype
// where a table entry takes 20 or more. Start at GoneGenotypes::add.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace summary {

class GoneGenotypes {
 public:
  // A highest count of this or more is kept apart.
  static constexpr std::int32_t kBigMax = 255;
  // A gone genotype: its label number and highest count, which is not 0.
  using Gone = std::pair<std::uint16_t, std::int32_t>;

  bool empty() const { return max_.empty(); }
  std::size_t size() const { return max_.size(); }
  // Adds genotypes by increasing label number, none of them here already.
  void add(const std::vector<Gone>& fresh);
  // The highest count of a label, which leaves; 0 when it is not here.
  std::int32_t take(std::uint32_t label);
  // The highest count of a label that is here.
  std::int32_t max_of(std::uint32_t label) const { return count_at(label, index_of(label)); }
  void clear();

  // f(label number, highest count) by increasing label number.
  template <class F>
  void for_each(F f) const {
    std::size_t k = 0;
    for (std::size_t w = 0; w < bits_.size(); ++w) {
      for (std::uint64_t x = bits_[w]; x != 0; x &= x - 1) {
        const auto label = static_cast<std::uint32_t>(64 * w) +
                           static_cast<std::uint32_t>(std::countr_zero(x));
        f(label, count_at(label, k++));
      }
    }
  }

 private:
  bool has(std::uint32_t label) const {
    return label / 64 < bits_.size() && (bits_[label / 64] >> (label % 64) & 1) != 0;
  }
  // The place of a label that is here among those here.
  std::size_t index_of(std::uint32_t label) const {
    const std::uint64_t below = bits_[label / 64] & ((std::uint64_t{1} << (label % 64)) - 1);
    return rank_[label / 64] + static_cast<std::size_t>(std::popcount(below));
  }
  std::int32_t count_at(std::uint32_t label, std::size_t k) const;
  void count_ranks(std::size_t from);

  std::vector<std::uint64_t> bits_;  // bit l set: label number l is here
  std::vector<std::uint16_t> rank_;  // labels here in the words before each word
  std::vector<std::uint8_t> max_;    // highest counts by label number, kBigMax: in big_
  std::vector<Gone> big_;            // the counts of kBigMax or more, by label number
};

}  // namespace summary
