// The population model behind the demo run: a memory of fixed capacity full
// of self-copying creatures. Births copy a parent chosen by its reproduction
// rate, with occasional mutations that make new genotypes; the reaper kills
// the older of two creatures until the daughter fits. Hosts and parasites
// meet through a copy-procedure key (see model.cpp). Events come out one at a
// time, so a run of any length needs memory for the population only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "demo/instruction_set.h"
#include "demo/random.h"
#include "rundata/break_writer.h"
#include "rundata/diversity_writer.h"

namespace demo {

// One birth or death, as the break files record it.
using Event = rundata::BreakEvent;
using rundata::label_text;

// The indices of the population that the diversity records carry.
using rundata::DiversitySample;

// A genotype as the genebank keeps it.
struct SavedGenotype {
  std::uint16_t size = 0;
  std::uint16_t label = 0;
  std::uint16_t parent_size = 0;   // 0 for the ancestor
  std::uint16_t parent_label = 0;  // 0 for the ancestor
  bool parasite = false;
  std::uint64_t origin_time = 0;   // its first birth
  std::int16_t max_prop_pop = 0;   // ten-thousandths of the creatures
  std::int16_t max_prop_inst = 0;  // ten-thousandths of the occupied memory
  std::uint64_t max_prop_time = 0;
  Genome genome;
};

struct ModelParams {
  int memory = 40000;              // instructions of memory
  double generation_cost = 1.6e6;  // instructions the soup runs per unit of reproduction rate
  double point_rate = 0.0030;      // per birth
  double indel_rate = 0.0015;      // one instruction in or out, per birth
  double segment_rate = 0.0006;    // a stretch of 2-6 instructions in or out
  double key_rate = 0.0015;        // change of the copy-procedure key
  double parasite_rate = 0.0003;   // a host daughter that loses its copy procedure
  std::uint64_t first_parasite_birth = 3000;  // births after the memory first filled
  int save_min_alive = 4;                     // a genotype is saved at this many creatures ...
  int save_prop = 200;                        // ... when they are this many ten-thousandths of all
};

class Model {
 public:
  Model(const ModelParams& params, std::uint64_t seed);

  // Applies and returns the next event of the run.
  Event next();

  DiversitySample diversity() const;
  std::uint64_t now() const { return now_; }
  // The saved genotypes, in the order they were saved.
  std::vector<SavedGenotype> saved() const;

  static constexpr int kMinSize = 20;
  static constexpr int kMaxSize = 250;
  static constexpr int kLabels = 17576;  // "aaa" to "zzz"

 private:
  struct Genotype {
    SavedGenotype record;
    std::uint8_t key = 0;        // which copy procedure it offers (host) or uses (parasite)
    double rate = 0;             // reproduction rate apart from the hosts and parasites around it
    std::int32_t alive = 0;      // creatures
    std::int32_t live_pos = -1;  // position in live_, -1 when extinct
    bool saved = false;          // in the genebank: its label and genome stay taken
    bool pinned = false;         // kept while extinct: the first parasite, until one takes hold
  };
  struct Creature {
    std::int32_t genotype;  // slot in genotypes_
    std::uint64_t serial;   // birth order, for the reaper
  };
  struct SizeClass {
    std::int32_t alive = 0;           // creatures of this size
    std::uint64_t appeared = 0;       // when the size last came back from none
    std::uint16_t next_label = 1;     // the first label not yet given out
    std::deque<std::uint16_t> freed;  // labels of extinct unsaved genotypes
  };
  struct Pending {
    std::int32_t parent = -1;      // creature index, -1 for the inoculation
    std::int32_t genotype = -1;    // the parent's genotype, or -1 for a mutant
    Genotype fresh;                // the new genotype when genotype is -1
    std::uint64_t birth_time = 0;  // the deaths that make room come before it
  };

  void plan_birth();
  bool mutate(const Genotype& parent, Genotype& child);
  double creature_rate(const Genotype& g) const;
  double rate_bound() const;
  Event reap();
  Event give_birth();
  std::int32_t register_genotype(Genotype g);
  void count(Genotype& g, int delta);

  ModelParams params_;
  Random rng_;
  std::uint64_t now_ = 0;                  // time of the last event
  std::vector<Creature> creatures_;        // the memory's occupants, in no order
  std::vector<Genotype> genotypes_;        // slots, reused once extinct and unsaved
  std::vector<std::int32_t> free_slots_;   // of genotypes_
  std::vector<std::int32_t> live_;         // genotypes with creatures alive
  std::vector<std::int32_t> saved_order_;  // genotypes in the order they were saved
  std::unordered_map<std::string, std::int32_t> by_genome_;  // live and saved genotypes
  std::vector<SizeClass> sizes_;                             // by genome size, 0 to kMaxSize
  std::int32_t live_sizes_ = 0;                              // sizes with creatures alive
  int used_ = 0;                                             // instructions occupied
  int hosts_by_key_[4] = {};                                 // creatures
  int parasites_by_key_[4] = {};                             // creatures
  double max_rate_ = 0;                  // bound of creature_rate for the rejection sampling
  std::uint64_t serial_ = 0;             // births so far
  std::uint64_t births_since_full_ = 0;  // births since the memory first filled
  bool filled_ = false;                  // the reaper has had to make room
  bool parasites_established_ = false;   // a parasite genotype has been saved
  std::optional<Pending> pending_;       // the birth the next events lead to
};

}  // namespace demo
