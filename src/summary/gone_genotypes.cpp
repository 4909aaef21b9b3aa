// Adding to and taking from the store of gone genotypes. The counts stay in
// label order, so that a label's bit and the bits before it find its count.
#include "summary/gone_genotypes.h"

#include <algorithm>
#include <cstring>

namespace summary {

namespace {

// Grows v to n elements, by an eighth beyond when it must move, so that a
// store that grows all run long seldom moves and holds little room unused.
template <class T>
void grow_to(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) {
    std::vector<T> larger;
    larger.reserve(n + n / 8);
    larger.assign(v.begin(), v.end());
    v.swap(larger);
  }
  v.resize(n);
}

}  // namespace

void GoneGenotypes::add(const std::vector<Gone>& fresh) {
  if (fresh.empty()) {
    return;
  }
  const std::size_t old = max_.size();
  // The ranks change from the first word a label goes into, or from the
  // first of the words added for them.
  const std::size_t changed = std::min<std::size_t>(bits_.size(), fresh.front().first / 64);
  const std::size_t words = std::max<std::size_t>(bits_.size(), fresh.back().first / 64 + 1);
  if (words > bits_.size()) {
    bits_.resize(words);
    rank_.resize(words);
  }
  std::size_t big = 0;
  for (const Gone& g : fresh) {
    bits_[g.first / 64] |= std::uint64_t{1} << (g.first % 64);
    big += g.second >= kBigMax ? 1 : 0;
  }
  count_ranks(changed);
  // The counts merged from the back, in place: labels mostly rise over a
  // run, so those gone last move few of those gone before, and those that
  // move go as blocks, between one new label and the next.
  grow_to(max_, old + fresh.size());
  std::size_t i = old;
  std::vector<Gone> fresh_big;
  fresh_big.reserve(big);
  for (std::size_t j = fresh.size(); j > 0; --j) {
    const auto [label, count] = fresh[j - 1];
    const std::size_t at = index_of(label);
    const std::size_t above = i + j - 1 - at;  // earlier counts above it
    i -= above;
    std::memmove(max_.data() + at + 1, max_.data() + i, above);
    max_[at] = static_cast<std::uint8_t>(std::min(count, kBigMax));
    if (count >= kBigMax) {
      fresh_big.push_back(fresh[j - 1]);
    }
  }
  if (!fresh_big.empty()) {
    std::reverse(fresh_big.begin(), fresh_big.end());
    std::vector<Gone> merged;
    merged.reserve(big_.size() + fresh_big.size());
    std::merge(big_.begin(), big_.end(), fresh_big.begin(), fresh_big.end(),
               std::back_inserter(merged));
    big_.swap(merged);
  }
}

std::int32_t GoneGenotypes::take(std::uint32_t label) {
  if (!has(label)) {
    return 0;
  }
  const std::size_t k = index_of(label);
  const std::int32_t count = count_at(label, k);
  if (max_[k] == kBigMax) {
    big_.erase(std::lower_bound(big_.begin(), big_.end(), Gone{label, 0}));
  }
  max_.erase(max_.begin() + static_cast<std::ptrdiff_t>(k));
  bits_[label / 64] &= ~(std::uint64_t{1} << (label % 64));
  count_ranks(label / 64);
  return count;
}

std::int32_t GoneGenotypes::count_at(std::uint32_t label, std::size_t k) const {
  if (max_[k] != kBigMax) {
    return max_[k];
  }
  return std::lower_bound(big_.begin(), big_.end(), Gone{label, 0})->second;
}

void GoneGenotypes::count_ranks(std::size_t from) {
  std::size_t n = from == 0 ? 0 : rank_[from - 1] + std::popcount(bits_[from - 1]);
  for (std::size_t w = from; w < bits_.size(); ++w) {
    rank_[w] = static_cast<std::uint16_t>(n);
    n += static_cast<std::size_t>(std::popcount(bits_[w]));
  }
}

void GoneGenotypes::clear() {
  std::vector<std::uint64_t>().swap(bits_);
  std::vector<std::uint16_t>().swap(rank_);
  std::vector<std::uint8_t>().swap(max_);
  std::vector<Gone>().swap(big_);
}

}  // namespace summary
