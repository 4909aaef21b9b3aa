// A replay that hands out events in batches, a chunk of a file of the series
// at a time, while worker threads decode the files ahead; a file too large to
// hold whole is decoded in pieces, each as a file would be. A worker does not
// know the record at the start of its file: it decodes with the time counted
// from 0 and notes which fields the first lines leave out, and the batch is
// completed from the file before: by a worker with nothing to decode once
// that file is complete, or by the caller's thread when its turn comes. The
// first event of the series, which sets the label flag, fragment headers,
// lines outside the format, and files decoded under another label flag go
// through the plain Replay instead, so results and messages are the same
// as the plain Replay's; once it has read an event of a file, the rest of
// the file goes to the decoders again, from the byte after it (the plain
// Replay takes a file over at a piece's first byte, its lines counted). The
// caller's thread decodes a file itself rather than wait for a worker that
// has not started it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "rundata/doorbell.h"
#include "rundata/event_chunks.h"
#include "rundata/later_lines.h"
#include "rundata/series.h"

namespace rundata {

class FilePieces;

// The CPUs this process may run on (taskset, a container's cpuset).
unsigned usable_cpus();
// Whether a thread that waits for another should spin a little before it
// sleeps: only when there is a CPU for each of the process's busy threads
// and one to spare. Where threads outnumber the CPUs a spinning thread takes
// the CPU from the one it waits for.
bool spare_cpus_for(unsigned threads);

class BatchReplay : public EventReplay {
 public:
  // workers: decoding threads; 0 for as many as suit the CPUs this process
  // may use, none on one; kNoThreads for none: files are then decoded on
  // the caller's thread as their events are wanted.
  // keep: how many calls of next() a batch outlives (see events()).
  static constexpr int kNoThreads = -1;
  explicit BatchReplay(int workers = 0, std::size_t keep = 2);
  BatchReplay(const BatchReplay&) = delete;
  BatchReplay& operator=(const BatchReplay&) = delete;
  ~BatchReplay() override;

  bool open(std::string_view directory, std::string_view first_name) override;
  // Steps as in EventReplay; a kEvent step hands out a batch of events.
  Step next() override;

  // The events of the last kEvent step. A batch of more than one event stays
  // valid until next() has been called `keep` times, so consumers may work
  // on it while the next ones are prepared; a batch of one only until next().
  std::span<const last_out> events() const override { return batch_; }
  // The running record: the last event handed out.
  last_out& record() override { return seq_.lo; }
  int genotypes() const { return seq_.genotypes; }
  int& genotypes() { return seq_.genotypes; }
  int& labels() override { return seq_.genotypes; }
  const FragmentHeader& header() const override { return seq_.header(); }
  bool population(PopulationLine& p) override { return seq_.population(p); }
  void refuse_population() override { seq_.refuse_population(); }
  const std::string& error() const override { return seq_.error(); }
  bool failed() const override { return seq_.failed(); }

  // Ends the decoding threads and frees every file decoded, batches handed
  // out included, for a caller that is done with the series' events and
  // has other work for the memory; open starts again. The threads end, and
  // free most of it, while the caller goes on.
  void release();

  // The decoding threads started or to be started.
  int workers() const { return workers_; }
  // Whether the caller's thread spins before it sleeps when it waits for a
  // file: by default when the CPUs outnumber the workers and the caller;
  // a caller that runs threads of its own says how many.
  void spin_with(unsigned other_threads);

  // The largest file read whole (decompressed), and the pieces larger ones
  // are read in.
  struct Sizes {
    std::size_t whole;
    std::size_t piece;
  };
  // Reads files larger than `bytes` in pieces of at most that many; before
  // open. By default 4 MiB, pieces of 512 KiB.
  void read_whole_up_to(std::size_t bytes);

  struct Job;  // one file, or piece of one, decoded by a worker

 private:
  Step next_sequential();
  enum class Start { kOpened, kEnded, kUnreadable };
  std::string name_of(int number) const;
  std::string path_of(int number) const;
  Start start_file(int number);
  Step continue_with(int number, std::uint64_t begin);
  void dispatch();
  void drain();
  void stop_workers();
  void recycle(std::unique_ptr<Job> job);
  static void complete(LaterLines& decoded, const last_out& prev);
  void settle(Job& job);
  Job* claim_completion(last_out& prev);
  bool follows_chain(const Job& job) const;
  void set_chain(const Job& job, const last_out& last);
  void follow_on(const Job& job);
  void complete_ahead(Job& job, const last_out& prev);
  void hand_over_rest();
  Step rest_of_file();
  Step hand_out(std::unique_ptr<Job> job);
  Step hand_out_chunk();
  std::size_t queued_chunks() const;
  void queue_job(int number,
                 std::string path,
                 std::uint64_t begin,
                 const std::shared_ptr<FilePieces>& pieces = nullptr);
  Job* claim(bool front_only);
  void decode_here(Job& job);
  std::unique_ptr<Job> take();
  void worker_loop();

  // The chunks of every decoded file; it outlives the jobs and batches that
  // hold them.
  EventPool pool_;
  Replay seq_;                  // the record, the flags, and files read in order
  std::string directory_;       // the run directory
  std::string first_name_;      // the first file as the form gives it
  std::string base_;            // base name of the numbered files
  int number_ = 0;              // file being read by seq_, 0 when none
  bool ended_ = false;          // the series has ended
  bool event_in_file_ = false;  // seq_ has read an event since the file or its last header began
  std::vector<last_out> one_;   // a batch of one event from seq_
  std::span<const last_out> batch_;        // what next() returned
  std::size_t keep_ = 2;                   // batches handed out that stay valid
  std::deque<EventChunks::Held> waiting_;  // the chunks still to come of the file handed out
  std::deque<ChunkPtr> handed_;            // the last keep_ chunks handed out, oldest first
  std::vector<char> text_;                 // the file this thread decodes itself

  Sizes sizes_;                                  // what is read whole, and in what pieces the rest
  int next_dispatch_ = 0;                        // next file number to give to a worker
  std::shared_ptr<FilePieces> dispatch_pieces_;  // the file before it, to be given in pieces first
  std::size_t most_chunks_ = 0;                  // the most chunks a file has taken
  std::vector<std::unique_ptr<Job>> spare_;      // finished jobs, kept for later files
  // Jobs in file order, decoded or not. Only this thread changes it, under
  // mutex_: it reads it without the lock, the workers only with it.
  std::deque<std::unique_ptr<Job>> queue_;
  std::mutex mutex_;              // guards queue_, the claims of jobs and stop_
  std::condition_variable work_;  // a job is waiting, or stop
  int idle_ = 0;                  // workers asleep on work_
  // The last job whose events are complete: its file (0 for none), the
  // bytes it held and whether the file goes on, its last event and its
  // label flag: the job after it may be completed by a worker.
  int chain_number_ = 0;
  std::uint64_t chain_begin_ = 0;
  std::uint64_t chain_end_ = 0;
  bool chain_more_ = false;
  last_out chain_lo_;
  int chain_genotypes_ = 0;
  Doorbell done_;            // a job is finished
  bool spare_cpus_ = false;  // a CPU for every thread and one more
  bool stop_ = false;        // the workers end
  // The chunks released, for the first worker that ends to free.
  std::vector<std::unique_ptr<EventChunk>> retired_;
  std::vector<std::thread> threads_;
  int workers_ = 0;  // how many threads to start
};

}  // namespace rundata
