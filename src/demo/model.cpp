// How hosts and parasites meet: every genotype has a copy-procedure key
// (0-3). A parasite copies itself only with the copy procedure of a host of
// its key, so its rate follows their share; a host loses time to its
// parasites. A host that changes its key escapes them at a cost until
// parasites with the new key arise: the arms race behind the cycles.
// Parents are drawn by rejection sampling (accept at rate over bound): O(1).
#include "demo/model.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace demo {
namespace {

constexpr double kParasiteGain = 1.5;         // a parasite among matching hosts only
constexpr double kParasiteStray = 0.01;       // a parasite without hosts, now and then
constexpr double kParasiteHarm = 0.5;         // host slowdown per share of its parasites
constexpr double kKeyCost = 0.93;             // a host's rate off the ancestral key
constexpr std::uint64_t kMaxDelta = 990000;   // a break-file delta stays below a million
constexpr double kMinRate = 0.05;             // mutants slow down, but not to a halt
constexpr std::uint64_t kStalledTries = 256;  // a plan this slow renews the rate bound

std::string genome_key(const Genome& g) {
  return std::string(g.code.begin(), g.code.end());
}

// Rate of copying a genome of this size, relative to the ancestor.
double size_factor(int size) {
  return std::pow(80.0 / size, 0.3);
}

// Instructions in thousands, held at the largest 32-bit value in runs so
// long that an age would not fit.
std::int32_t thousands(double instructions) {
  return static_cast<std::int32_t>(std::min(instructions / 1000.0, 2147483647.0));
}

// The kinds of mutation a birth may bring.
enum class Mutation { kNone, kParasite, kPoint, kIndel, kSegment, kKey };

std::ptrdiff_t random_at(Random& rng, int n) {
  return static_cast<std::ptrdiff_t>(rng.below(static_cast<std::uint64_t>(n)));
}

std::uint8_t random_op(Random& rng) {
  return static_cast<std::uint8_t>(rng.below(kInstructionCount));
}

// One instruction changed; the fitness it brings, or nothing when the new
// instruction is the old one.
std::optional<double> point_mutation(Random& rng, Genome& g) {
  const auto size = static_cast<int>(g.code.size());
  std::ptrdiff_t i = random_at(rng, size);
  std::uint8_t op = random_op(rng);
  if (op == g.code[i]) {
    return std::nullopt;
  }
  g.code[i] = op;
  double v = rng.uniform();
  return v < 0.6 ? 0.55 + 0.4 * rng.uniform() : v < 0.96 ? 1.0 : 1.0 + 0.02 * rng.uniform();
}

// One instruction (or a segment of two to six) inserted or removed; the
// fitness it brings, or nothing when the size would leave its bounds.
std::optional<double> length_mutation(Random& rng, Genome& g, bool segment) {
  const auto size = static_cast<int>(g.code.size());
  int len = segment ? 2 + static_cast<int>(rng.below(5)) : 1;
  bool grow = rng.uniform() < 0.5;
  if (grow ? size + len > Model::kMaxSize : size - len < Model::kMinSize) {
    return std::nullopt;
  }
  if (grow) {
    std::ptrdiff_t i = random_at(rng, size + 1);
    std::uint8_t gene = g.genes[std::min<std::ptrdiff_t>(i, size - 1)];
    for (int k = 0; k < len; ++k) {
      g.code.insert(g.code.begin() + i, random_op(rng));
      g.genes.insert(g.genes.begin() + i, gene);
    }
  } else {
    std::ptrdiff_t i = random_at(rng, size - len + 1);
    g.code.erase(g.code.begin() + i, g.code.begin() + i + len);
    g.genes.erase(g.genes.begin() + i, g.genes.begin() + i + len);
  }
  double v = rng.uniform();
  return v < 0.7 ? 0.5 + 0.45 * rng.uniform() : v < 0.97 ? 0.99 : 1.0 + 0.015 * rng.uniform();
}

// Another copy procedure: the key, in the last two bits of the template
// after the first call, set to key. The fitness it brings a host (a
// parasite's is 1), or nothing when the genome has no such template.
std::optional<double> key_mutation(Random& rng,
                                   Genome& g,
                                   std::uint8_t parent_key,
                                   bool parasite,
                                   std::uint8_t& key) {
  auto call = std::find(g.code.begin(), g.code.end(), kCall);
  if (g.code.end() - call < 5) {
    return std::nullopt;
  }
  key = static_cast<std::uint8_t>((parent_key + 1 + rng.below(3)) % 4);
  auto flip = static_cast<std::uint8_t>(key ^ parent_key);
  call[3] = static_cast<std::uint8_t>(call[3] ^ ((flip >> 1) & 1));
  call[4] = static_cast<std::uint8_t>(call[4] ^ (flip & 1));
  if (parasite) {
    return 1.0;
  }
  return key == 0 ? 1.0 / kKeyCost : parent_key == 0 ? kKeyCost : 1.0;
}

}  // namespace

Model::Model(const ModelParams& params, std::uint64_t seed)
    : params_(params), rng_(seed), sizes_(kMaxSize + 1) {
  Pending inoculation;
  inoculation.fresh.record.genome = ancestor_genome();
  inoculation.fresh.record.size =
      static_cast<std::uint16_t>(inoculation.fresh.record.genome.code.size());
  inoculation.fresh.rate = 1.0;
  pending_ = inoculation;
}

double Model::creature_rate(const Genotype& g) const {
  double n = static_cast<double>(creatures_.size());
  if (g.record.parasite) {
    return g.rate * (kParasiteStray + kParasiteGain * hosts_by_key_[g.key] / n);
  }
  return g.rate / (1.0 + kParasiteHarm * parasites_by_key_[g.key] / n);
}

// The largest rate a living creature can have; rates of genotypes long gone
// would only make the sampling slower.
double Model::rate_bound() const {
  double bound = 0;
  for (std::int32_t id : live_) {
    const Genotype& g = genotypes_[id];
    bound = std::max(bound, g.rate * (g.record.parasite ? kParasiteStray + kParasiteGain : 1.0));
  }
  return bound;
}

void Model::plan_birth() {
  Pending p;
  std::uint64_t tries = 0;
  for (;;) {
    if (++tries == kStalledTries) {
      max_rate_ = rate_bound();
    }
    p.parent = static_cast<std::int32_t>(rng_.below(creatures_.size()));
    const Genotype& g = genotypes_[creatures_[p.parent].genotype];
    if (rng_.uniform() * max_rate_ < creature_rate(g)) {
      break;
    }
  }
  const Genotype& parent = genotypes_[creatures_[p.parent].genotype];
  // A mutant is matched to the known genotypes only at its birth: the
  // deaths before it may remove the one it would match.
  p.genotype = mutate(parent, p.fresh) ? -1 : creatures_[p.parent].genotype;
  // The soup runs all creatures side by side: the wait for the next birth is
  // inverse to their summed rate, which the number of tries estimates.
  double mean = params_.generation_cost * static_cast<double>(tries) /
                (static_cast<double>(creatures_.size()) * max_rate_);
  auto delta = static_cast<std::uint64_t>(rng_.exponential(mean)) + 1;
  p.birth_time = now_ + std::min(delta, kMaxDelta);
  pending_ = std::move(p);
}

// Fills child with a mutated copy of parent; false when the daughter is an
// exact copy (no mutation, or one that changed nothing).
bool Model::mutate(const Genotype& parent, Genotype& child) {
  // Until a parasite lineage has taken hold, one is tried now and then.
  bool first_parasite = filled_ && !parasites_established_ &&
                        births_since_full_ >= params_.first_parasite_birth &&
                        births_since_full_ % 500 == params_.first_parasite_birth % 500;
  bool ancestor = parent.record.size == 80 && parent.record.label == 1;
  bool can_lose_copy =
      !parent.record.parasite && static_cast<int>(parent.record.genome.code.size()) >= kCopyProcEnd;
  Mutation kind = Mutation::kNone;
  double u = rng_.uniform();
  if (first_parasite && ancestor) {
    kind = Mutation::kParasite;
  } else if (can_lose_copy && u < params_.parasite_rate) {
    kind = Mutation::kParasite;
  } else if ((u -= params_.parasite_rate) < params_.point_rate) {
    kind = Mutation::kPoint;
  } else if ((u -= params_.point_rate) < params_.indel_rate) {
    kind = Mutation::kIndel;
  } else if ((u -= params_.indel_rate) < params_.segment_rate) {
    kind = Mutation::kSegment;
  } else if ((u -= params_.segment_rate) < params_.key_rate) {
    kind = Mutation::kKey;
  }
  if (kind == Mutation::kNone) {
    return false;
  }
  child = parent;
  child.alive = 0;
  child.live_pos = -1;
  child.saved = false;
  child.pinned = false;
  child.record.parent_size = parent.record.size;
  child.record.parent_label = parent.record.label;
  child.record.max_prop_pop = child.record.max_prop_inst = 0;
  Genome& g = child.record.genome;
  std::optional<double> fitness = 1.0;
  switch (kind) {
    case Mutation::kParasite:
      g = parasite_genome(g);
      child.record.parasite = true;
      child.pinned = ancestor && !parasites_established_;
      break;
    case Mutation::kPoint:
      fitness = point_mutation(rng_, g);
      break;
    case Mutation::kIndel:
    case Mutation::kSegment:
      fitness = length_mutation(rng_, g, kind == Mutation::kSegment);
      break;
    case Mutation::kKey:
      fitness = key_mutation(rng_, g, parent.key, parent.record.parasite, child.key);
      break;
    case Mutation::kNone:
      break;
  }
  if (!fitness) {
    return false;  // a mutation that changed nothing: an exact copy
  }
  child.record.size = static_cast<std::uint16_t>(g.code.size());
  child.rate = std::clamp(
      parent.rate * *fitness * size_factor(child.record.size) / size_factor(parent.record.size),
      kMinRate, 1.3);
  return true;
}

Event Model::next() {
  if (!pending_) {
    plan_birth();
  }
  int size = pending_->genotype >= 0 ? genotypes_[pending_->genotype].record.size
                                     : pending_->fresh.record.size;
  if (used_ + size > params_.memory) {
    filled_ = true;
    return reap();
  }
  return give_birth();
}

Event Model::reap() {
  auto n = creatures_.size();
  std::int32_t victim;
  do {
    auto a = static_cast<std::int32_t>(rng_.below(n));
    auto b = static_cast<std::int32_t>(rng_.below(n));
    victim = creatures_[a].serial < creatures_[b].serial ? a : b;
  } while (victim == pending_->parent);
  Genotype& g = genotypes_[creatures_[victim].genotype];
  Event e{now_ + 1 + rng_.below(24), 'd', g.record.size, g.record.label};
  now_ = e.time;
  std::int32_t last = static_cast<std::int32_t>(n - 1);
  count(g, -1);
  creatures_[victim] = creatures_[last];
  creatures_.pop_back();
  if (pending_->parent == last) {
    pending_->parent = victim;
  }
  return e;
}

Event Model::give_birth() {
  Pending p = std::move(*pending_);
  pending_.reset();
  now_ = serial_ == 0 ? 0 : std::max(now_ + 1, p.birth_time);
  std::int32_t id = p.genotype;
  if (id < 0) {
    auto found = by_genome_.find(genome_key(p.fresh.record.genome));
    id = found != by_genome_.end() ? found->second : register_genotype(std::move(p.fresh));
  }
  if (id < 0) {
    id = creatures_[p.parent].genotype;
  }
  Genotype& g = genotypes_[id];
  creatures_.push_back({id, serial_++});
  count(g, +1);
  if (filled_) {
    ++births_since_full_;
  }
  auto n = static_cast<std::int64_t>(creatures_.size());
  auto prop_pop = static_cast<std::int16_t>(g.alive * std::int64_t{10000} / n);
  auto prop_inst = static_cast<std::int16_t>(std::int64_t{g.alive} * g.record.size * 10000 / used_);
  if (prop_pop > g.record.max_prop_pop) {
    g.record.max_prop_pop = prop_pop;
    g.record.max_prop_time = now_;
  }
  g.record.max_prop_inst = std::max(g.record.max_prop_inst, prop_inst);
  if (!g.saved && g.alive >= params_.save_min_alive && prop_pop >= params_.save_prop) {
    g.saved = true;
    saved_order_.push_back(id);
    parasites_established_ = parasites_established_ || g.record.parasite;
  }
  return Event{now_, 'b', g.record.size, g.record.label};
}

// Gives the new genotype a label of its size and a slot; when every label
// of the size is taken, -1: the daughter is then an exact copy of its parent.
std::int32_t Model::register_genotype(Genotype g) {
  SizeClass& sc = sizes_[g.record.size];
  if (sc.next_label <= kLabels) {
    g.record.label = sc.next_label++;
  } else if (!sc.freed.empty()) {
    g.record.label = sc.freed.front();
    sc.freed.pop_front();
  } else {
    return -1;
  }
  g.record.origin_time = now_;
  max_rate_ =
      std::max(max_rate_, g.rate * (g.record.parasite ? kParasiteStray + kParasiteGain : 1.0));
  std::int32_t id;
  if (!free_slots_.empty()) {
    id = free_slots_.back();
    free_slots_.pop_back();
    genotypes_[id] = std::move(g);
  } else {
    id = static_cast<std::int32_t>(genotypes_.size());
    genotypes_.push_back(std::move(g));
  }
  by_genome_[genome_key(genotypes_[id].record.genome)] = id;
  return id;
}

void Model::count(Genotype& g, int delta) {
  SizeClass& sc = sizes_[g.record.size];
  int id = static_cast<int>(&g - genotypes_.data());
  if (g.alive == 0 && delta > 0) {
    g.live_pos = static_cast<std::int32_t>(live_.size());
    live_.push_back(id);
  }
  if (sc.alive == 0 && delta > 0) {
    sc.appeared = now_;
    ++live_sizes_;
  }
  g.alive += delta;
  sc.alive += delta;
  used_ += delta * g.record.size;
  (g.record.parasite ? parasites_by_key_ : hosts_by_key_)[g.key] += delta;
  if (sc.alive == 0) {
    --live_sizes_;
  }
  if (g.alive == 0) {
    std::int32_t moved = live_.back();
    live_[g.live_pos] = moved;
    genotypes_[moved].live_pos = g.live_pos;
    live_.pop_back();
    g.live_pos = -1;
    if (!g.saved && !g.pinned) {
      sc.freed.push_back(g.record.label);
      by_genome_.erase(genome_key(g.record.genome));
      free_slots_.push_back(id);
      g.record.genome = Genome{};
    }
  }
}

DiversitySample Model::diversity() const {
  DiversitySample s;
  s.time = now_;
  s.num_cell = static_cast<std::int32_t>(creatures_.size());
  s.num_size = live_sizes_;
  s.num_geno = static_cast<std::int32_t>(live_.size());
  double n = static_cast<double>(creatures_.size());
  if (n == 0) {
    return s;
  }
  double entropy = 0, age = 0;
  for (const SizeClass& sc : sizes_) {
    if (sc.alive > 0) {
      double p = sc.alive / n;
      entropy -= p * std::log(p);
      age += static_cast<double>(now_ - sc.appeared);
    }
  }
  s.size_div = static_cast<float>(entropy);
  s.age_size = thousands(age / live_sizes_);
  entropy = age = 0;
  for (std::int32_t id : live_) {
    const Genotype& g = genotypes_[id];
    double p = g.alive / n;
    entropy -= p * std::log(p);
    age += static_cast<double>(now_ - g.record.origin_time);
  }
  s.geno_div = static_cast<float>(entropy);
  s.age_geno = thousands(age / static_cast<double>(live_.size()));
  return s;
}

std::vector<SavedGenotype> Model::saved() const {
  std::vector<SavedGenotype> out;
  out.reserve(saved_order_.size());
  for (std::int32_t id : saved_order_) {
    out.push_back(genotypes_[id].record);
  }
  return out;
}

}  // namespace demo
