// Decoding files ahead on worker threads. A job holds one whole file, or a
// piece of one too large to hold whole, and its decoded events; the main
// thread completes the events in file order (inherited fields, absolute
// time) and hands them out a chunk at a time. Time adds up because deltas
// carry whole millions, so a file's events can be timed from 0 and shifted
// afterwards. A job is known by its file and the offset of its first byte:
// the next after it is the same file's next piece, or the next file.
#include "rundata/batch_replay.h"

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/files/paths.h"
#include "rundata/file_pieces.h"
#include "rundata/later_lines.h"
#include "rundata/series_file.h"
#include "rundata/series_notice.h"

namespace rundata {

namespace {

// Files larger than this (decompressed) are read in pieces, so that memory
// stays bounded whatever the files hold, and a large file is decoded by
// every worker rather than one. QUORIN_WHOLE_FILE_BYTES lowers it, for
// tests that need large files without writing them.
constexpr std::size_t kMaxJobFile = 4 << 20;
// A piece of such a file: about as many events as a break file of the usual
// size holds, so that the jobs queued bound memory as they do for files.
constexpr std::size_t kPieceBytes = 512 << 10;
// The first piece of the rest of a file that the plain Replay began: small,
// so that its first events, which every thread waits for, come out soon.
constexpr std::size_t kFirstPieceBytes = 64 << 10;
// The fewest files queued for the workers.
constexpr std::size_t kAhead = 6;
// The most chunks of events the files queued may hold, a file not yet
// decoded counted as the largest so far: enough for every worker to
// decode a file while the replay's thread takes the last one, in a run
// whose files are of the usual density, and the same however long the
// series, so that memory is too.
constexpr std::size_t kQueuedChunks = 56;

}  // namespace

struct BatchReplay::Job {
  explicit Job(EventPool& pool) : decoded(&pool) {}

  enum class State { kWaiting, kRunning, kDone };
  enum class Result { kDecoded, kMissing, kEmpty, kIrregular, kUnreadable };

  int number = 0;     // file number in the series
  std::string path;   // resolved path of the file
  int genotypes = 0;  // the label flag the file was decoded under
  // The file's pieces when it is read in pieces, and this job's among them.
  // Set when the job is queued for a piece after the first; the first's
  // decoder sets it on finding the file too large.
  std::shared_ptr<FilePieces> pieces;
  std::uint32_t piece = 0;
  // Claimed (kRunning) under the replay's mutex; kDone is stored by whoever
  // decoded it, and the fields below are then the reader's.
  std::atomic<State> state = State::kWaiting;
  Result result = Result::kDecoded;
  LaterLines decoded;  // the events, time counted from the file's start
  // The bytes of the file decoded: from begin (for the first piece, what
  // the plain Replay has read already) to end; more when a later piece
  // holds the bytes after end.
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  bool more = false;
  // Who completes the events from the file before: a worker, once that
  // file's events are complete and this job is next in line for them, or
  // the replay's thread when it takes the job first. Claimed by exchange.
  enum class Completion { kOpen, kClaimed, kWhole };
  std::atomic<Completion> completion = Completion::kOpen;
};

namespace {

using Job = BatchReplay::Job;

// Reads a job's piece of its file into text. False, with the job's result
// set, when there is nothing to decode.
bool read_piece(Job& job, std::vector<char>& text, std::size_t& size) {
  FilePieces::Piece piece;
  const FilePieces::Read read = job.pieces->read(job.piece, text, kLaterLinesPadding, piece);
  job.begin = piece.begin;
  job.end = piece.begin + piece.size;
  job.more = piece.more;
  size = piece.size;
  switch (read) {
    case FilePieces::Read::kPiece:
      return true;
    case FilePieces::Read::kNoLineEnd:
      job.result = Job::Result::kIrregular;  // the plain Replay names the line
      return false;
    case FilePieces::Read::kUnreadable:
    case FilePieces::Read::kAbandoned:
      break;
  }
  job.result = Job::Result::kUnreadable;
  return false;
}

// Decodes a job's file, or its piece of one, read into text: the decoding
// thread's own buffer, padded for read-ahead and kept for the next file it
// decodes. Given the record before the job's bytes, on from it.
void decode_job(Job& job,
                std::vector<char>& text,
                const BatchReplay::Sizes& sizes,
                const last_out* before = nullptr) {
  std::size_t size = 0;
  std::size_t from = 0;
  if (job.pieces == nullptr) {
    switch (read_whole_series_file(job.path, sizes.whole, kLaterLinesPadding, text, size, true)) {
      case WholeFile::kRead:
        from = static_cast<std::size_t>(std::min<std::uint64_t>(job.begin, size));
        job.end = size;
        job.more = false;
        break;
      case WholeFile::kMissing:
        job.result = Job::Result::kMissing;
        return;
      case WholeFile::kEmpty:
        job.result = Job::Result::kEmpty;
        return;
      case WholeFile::kTooLarge:
        job.pieces = std::make_shared<FilePieces>(job.path, job.begin, sizes.piece, sizes.piece);
        job.pieces->next_number();  // this job's, 0
        break;
      case WholeFile::kUnreadable:
        job.result = Job::Result::kUnreadable;
        return;
    }
  }
  if (job.pieces != nullptr && !read_piece(job, text, size)) {
    return;
  }
  job.result = decode_later_lines(text.data() + from, size - from, job.genotypes, job.decoded,
                                  simd_best(), before)
                   ? Job::Result::kDecoded
                   : Job::Result::kIrregular;
}

// The largest file read whole: kMaxJobFile, or less where the environment
// says.
std::size_t whole_file_limit() {
  std::size_t whole = kMaxJobFile;
  if (const char* set = std::getenv("QUORIN_WHOLE_FILE_BYTES"); set != nullptr) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(set, &end, 10);
    if (end != set && *end == '\0' && n > 0 && n < whole) {
      whole = static_cast<std::size_t>(n);
    }
  }
  return whole;
}

}  // namespace

// The CPUs this process may run on (taskset, a container's cpuset), which
// hardware_concurrency does not see; every CPU of the machine otherwise.
unsigned usable_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) {
      return static_cast<unsigned>(n);
    }
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

bool spare_cpus_for(unsigned threads) {
  return usable_cpus() > threads;
}

BatchReplay::BatchReplay(int workers, std::size_t keep) : keep_(std::max<std::size_t>(keep, 2)) {
  read_whole_up_to(whole_file_limit());
  unsigned cpus = usable_cpus();
  if (workers == kNoThreads || (workers == 0 && cpus == 1)) {
    workers_ = 0;
  } else {
    // Three decoders outrun every consumer of the events; more only add to
    // the traffic between the cores, and were slower.
    workers_ = workers > 0 ? workers : static_cast<int>(std::clamp(cpus - 1, 1u, 3u));
  }
  spin_with(0);
}

void BatchReplay::read_whole_up_to(std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  sizes_ = {bytes, std::min(bytes, kPieceBytes)};
}

void BatchReplay::spin_with(unsigned other_threads) {
  spare_cpus_ = workers_ > 0 && spare_cpus_for(static_cast<unsigned>(workers_) + 1 + other_threads);
  done_.set_spin(spare_cpus_);
}

BatchReplay::~BatchReplay() {
  drain();
  stop_workers();
}

// Ends the workers, and waits until they have: those that release() has
// told to end already have.
void BatchReplay::stop_workers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
  threads_.clear();
  stop_ = false;
}

// The workers end without being waited for, and the first to wake frees the
// chunks: giving back some megabytes of pages takes milliseconds, which the
// caller spends on its own work meanwhile. Without workers this thread
// frees them.
void BatchReplay::release() {
  drain();
  waiting_.clear();
  handed_.clear();
  spare_.clear();
  if (threads_.empty()) {
    pool_.take_free();
  } else {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      retired_ = pool_.take_free();
    }
    work_.notify_all();
  }
  batch_ = {};
  std::vector<char>().swap(text_);
  std::vector<last_out>().swap(one_);
}

// The first job no thread has started, now this thread's; the front job
// only, or none. Called with mutex_ held.
BatchReplay::Job* BatchReplay::claim(bool front_only) {
  for (const std::unique_ptr<Job>& job : queue_) {
    if (job->state.load() == Job::State::kWaiting) {
      job->state.store(Job::State::kRunning);
      return job.get();
    }
    if (front_only) {
      break;
    }
  }
  return nullptr;
}

// The decoded job that follows the last file whose events are complete,
// now the caller's to complete from prev; or none. Called with mutex_ held.
BatchReplay::Job* BatchReplay::claim_completion(last_out& prev) {
  for (const std::unique_ptr<Job>& job : queue_) {
    if (job->state.load() != Job::State::kDone || !follows_chain(*job)) {
      continue;
    }
    auto open = Job::Completion::kOpen;
    if (job->result == Job::Result::kDecoded && job->genotypes == chain_genotypes_ &&
        job->completion.compare_exchange_strong(open, Job::Completion::kClaimed)) {
      prev = chain_lo_;
      return job.get();
    }
    break;
  }
  return nullptr;
}

// Whether a decoded job's bytes come straight after the last complete
// job's: the same file's next piece, or the next file from its start.
// Called with mutex_ held.
bool BatchReplay::follows_chain(const Job& job) const {
  if (chain_number_ == 0) {
    return false;
  }
  if (job.number == chain_number_) {
    return chain_more_ && job.begin == chain_end_;
  }
  return !chain_more_ && job.number == chain_number_ + 1 && job.begin == 0;
}

// Makes a job the last complete one, last its last event. Called with
// mutex_ held.
void BatchReplay::set_chain(const Job& job, const last_out& last) {
  chain_number_ = job.number;
  chain_begin_ = job.begin;
  chain_end_ = job.end;
  chain_more_ = job.more;
  chain_lo_ = last;
}

// Completes a job that a worker claimed, and makes it the last complete
// file, so that the next one may follow. The job is not touched once it
// is marked whole: the replay's thread may then hand it out.
void BatchReplay::complete_ahead(Job& job, const last_out& prev) {
  complete(job.decoded, prev);
  job.decoded.whole = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (follows_chain(job)) {  // not forgotten by drain() meanwhile
      set_chain(job, job.decoded.events.empty() ? prev : job.decoded.events.back());
    }
    job.completion.store(Job::Completion::kWhole);
  }
  done_.ring();
}

// A worker decodes the files queued and, while there are none to decode,
// completes those whose file before is complete: where the replay's thread
// is the slower, it then takes files that are whole.
void BatchReplay::worker_loop() {
  std::vector<char> text;  // this worker's file, reused for the next
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Job* job = nullptr;
    Job* ahead = nullptr;
    last_out prev;
    while (!stop_ && (job = claim(false)) == nullptr &&
           (ahead = claim_completion(prev)) == nullptr) {
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
    if (stop_) {
      std::vector<std::unique_ptr<EventChunk>> retired = std::move(retired_);
      lock.unlock();
      return;  // retired freed here, outside the lock
    }
    lock.unlock();
    if (job != nullptr) {
      decode_job(*job, text, sizes_);
      job->state.store(Job::State::kDone);
      done_.ring();
    } else {
      complete_ahead(*ahead, prev);
    }
    lock.lock();
  }
}

bool BatchReplay::open(std::string_view directory, std::string_view first_name) {
  drain();
  if (stop_) {
    stop_workers();  // released: they are ending, and start again when files are queued
  }
  directory_ = directory;
  first_name_ = first_name;
  base_ = series_base_name(first_name);
  ended_ = false;
  series_notices.last.clear();
  waiting_.clear();
  handed_.clear();
  seq_.genotypes = 0;
  seq_.lo = last_out();
  if (!seq_.open_file(directory, first_name)) {
    return false;
  }
  seq_.first = 1;
  number_ = 1;
  next_dispatch_ = 2;
  event_in_file_ = false;
  return true;
}

// Keeps a file queued for every worker and one more, in file order, and
// at least kAhead: a worker that runs out of files sleeps, and where one or
// two decode while this thread fills the trees, waking them would cost more
// than the files they decode. No more than kQueuedChunks hold, to bound
// memory. The pieces of a file read in pieces come first, until its last
// piece has been read (the few queued by then past its end are empty).
void BatchReplay::dispatch() {
  if (threads_.empty()) {
    for (int i = 0; i < workers_; ++i) {  // none on one CPU: take() decodes
      threads_.emplace_back([this] { worker_loop(); });
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t ahead =
      workers_ == 0 ? 1 : std::max(static_cast<std::size_t>(workers_ + 1), kAhead);
  while (queue_.size() < ahead &&
         (queue_.empty() || queued_chunks() + most_chunks_ <= kQueuedChunks)) {
    if (dispatch_pieces_ != nullptr && !dispatch_pieces_->ended()) {
      queue_job(next_dispatch_ - 1, {}, 0, dispatch_pieces_);
      continue;
    }
    dispatch_pieces_.reset();
    const int number = next_dispatch_++;
    queue_job(number, files::series_file(directory_, base_, number), 0);
  }
}

// The chunks the files queued hold: as many as the largest file so far for
// one not decoded yet. Called with mutex_ held.
std::size_t BatchReplay::queued_chunks() const {
  std::size_t chunks = 0;
  for (const std::unique_ptr<Job>& job : queue_) {
    chunks +=
        job->state.load() == Job::State::kDone ? job->decoded.events.chunk_count() : most_chunks_;
  }
  return chunks;
}

// Puts a file, or the next piece of one, at the end of the queue, in a
// spare job if there is one; the rest of a file the plain Replay reads goes
// to the front, from the byte after those it read. Called with mutex_ held.
void BatchReplay::queue_job(int number,
                            std::string path,
                            std::uint64_t begin,
                            const std::shared_ptr<FilePieces>& pieces) {
  std::unique_ptr<Job> job;
  if (spare_.empty()) {
    job = std::make_unique<Job>(pool_);
  } else {
    job = std::move(spare_.back());
    spare_.pop_back();
    job->state = Job::State::kWaiting;
    job->completion = Job::Completion::kOpen;
  }
  job->number = number;
  job->path = std::move(path);
  job->genotypes = seq_.genotypes;
  job->begin = begin;
  job->end = 0;
  job->more = false;
  job->pieces = pieces;
  job->piece = pieces != nullptr ? pieces->next_number() : 0;
  if (begin != 0) {
    queue_.push_front(std::move(job));
  } else {
    queue_.push_back(std::move(job));
  }
  if (idle_ > 0) {
    work_.notify_one();
  }
}

// Keeps a finished job for a later file, its chunks given back.
void BatchReplay::recycle(std::unique_ptr<Job> job) {
  job->decoded.events.clear();
  job->pieces.reset();
  spare_.push_back(std::move(job));
}

// Waits for every queued job and forgets them: the label flag they were
// decoded under is no longer the series'. Jobs no thread has started are
// taken out of the workers' reach first, and a job waiting for its turn to
// read a piece is woken to read nothing.
void BatchReplay::drain() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    chain_number_ = 0;  // no completion follows on from these jobs
    for (auto& job : queue_) {
      if (job->state.load() == Job::State::kWaiting) {
        job->state.store(Job::State::kDone);
      }
      if (job->piece > 0) {  // a first piece's decoder has no turn to wait for
        job->pieces->abandon();
      }
    }
  }
  dispatch_pieces_.reset();
  for (auto& job : queue_) {
    if (job->state.load() == Job::State::kRunning) {
      done_.wait([&] { return job->state.load() != Job::State::kRunning; });
    }
    if (job->completion.load() == Job::Completion::kClaimed) {
      done_.wait([&] { return job->completion.load() != Job::Completion::kClaimed; });
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& job : queue_) {
    recycle(std::move(job));
  }
  queue_.clear();
}

// The front job follows the events handed out, so it is decoded on from
// the running record and needs no completing.
void BatchReplay::decode_here(Job& job) {
  decode_job(job, text_, sizes_, &job == queue_.front().get() ? &seq_.lo : nullptr);
  job.state.store(Job::State::kDone);
}

// The front job once it is decoded. Rather than wait, this thread decodes
// the front job itself when no worker has started it, and, where there is
// no CPU to spare for waiting, any later job no worker has started.
std::unique_ptr<BatchReplay::Job> BatchReplay::take() {
  Job& front = *queue_.front();
  while (front.state.load() != Job::State::kDone) {
    Job* job = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job = claim(spare_cpus_);
    }
    if (job != nullptr) {
      decode_here(*job);
      continue;
    }
    done_.wait([&] { return front.state.load() == Job::State::kDone; });
  }
  most_chunks_ = std::max(most_chunks_, front.decoded.events.chunk_count());
  std::lock_guard<std::mutex> lock(mutex_);
  std::unique_ptr<Job> job = std::move(queue_.front());
  queue_.pop_front();
  return job;
}

// The name of a file of the series, and its path.
std::string BatchReplay::name_of(int number) const {
  return number == 1 ? first_name_ : base_ + "." + std::to_string(number);
}
std::string BatchReplay::path_of(int number) const {
  return number == 1 ? files::join(directory_, first_name_)
                     : files::series_file(directory_, base_, number);
}

// Opens a file for the plain Replay. A missing or empty file ends the
// series, as Series would end it.
BatchReplay::Start BatchReplay::start_file(int number) {
  std::string name = name_of(number);
  std::string path = path_of(number);
  switch (find_series_file(path)) {
    case Found::kMissing:
      return Start::kEnded;
    case Found::kUnreadable:
      return Start::kUnreadable;
    case Found::kPlain:
      if (struct stat st{};
          ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        return Start::kEnded;
      }
      break;
    case Found::kCompressed:
      if (SeriesFile file; file.open(path)) {
        char byte;
        if (file.read(&byte, 1) == 0) {
          return Start::kEnded;  // nothing inside
        }
      }
      break;
  }
  number_ = number;
  next_dispatch_ = number + 1;
  event_in_file_ = false;
  return seq_.open_file(directory_, name) ? Start::kOpened : Start::kUnreadable;
}

// The plain Replay goes on with file number from byte begin, or the series
// ends there.
Step BatchReplay::continue_with(int number, std::uint64_t begin) {
  switch (start_file(number)) {
    case Start::kOpened:
      seq_.series.skip(begin);  // a failure is met by the next read
      return Step::kEvent;      // not handed out: the caller reads on
    case Start::kEnded:
      ended_ = true;
      say_series_end(directory_, first_name_, base_, number);
      return Step::kEnd;
    case Start::kUnreadable:
      break;
  }
  ended_ = true;
  number_ = 0;
  const bool compressed = find_series_file(path_of(number)) == Found::kCompressed;
  return seq_.fail("cannot read " + name_of(number) + (compressed ? std::string(kGzipSuffix) : ""));
}

Step BatchReplay::next_sequential() {
  Step step = seq_.next();
  if (step == Step::kEvent) {
    one_.assign(1, seq_.lo);
    batch_ = one_;
  }
  return step;
}

Step BatchReplay::next() {
  if (!waiting_.empty()) {
    return hand_out_chunk();
  }
  for (;;) {
    if (ended_ || seq_.failed()) {
      return Step::kEnd;
    }
    if (number_ != 0 && !queue_.empty() && queue_.front()->number == number_) {
      if (Step s = rest_of_file(); s == Step::kEvent) {
        return s;
      }
      continue;
    }
    if (number_ != 0) {
      Step step = next_sequential();
      if (step == Step::kHeader) {
        event_in_file_ = false;
      }
      if (step != Step::kEnd) {
        if (step == Step::kEvent && !event_in_file_) {
          // The first event of the file, or the first after a header, has
          // set the record and the label flag: the rest of the file can be
          // decoded ahead as the files after it are.
          event_in_file_ = true;
          hand_over_rest();
        }
        return step;
      }
      // This file is done. Until an event has been read the next file must
      // be read in order too, because its first event sets the label flag.
      int next = number_ + 1;
      number_ = 0;
      if (seq_.first) {
        if (Step s = continue_with(next, 0); s != Step::kEvent) {
          return s;
        }
        continue;
      }
      if (queue_.empty() || queue_.front()->number != next ||
          queue_.front()->genotypes != seq_.genotypes) {
        drain();
        next_dispatch_ = next;
        dispatch();
      }
    }
    std::unique_ptr<Job> job = take();
    if (job->result == Job::Result::kMissing || job->result == Job::Result::kEmpty) {
      ended_ = true;
      say_series_end(directory_, first_name_, base_, job->number);
      drain();
      recycle(std::move(job));
      return Step::kEnd;
    }
    if (job->result != Job::Result::kDecoded || job->genotypes != seq_.genotypes) {
      // Read in order: a header or a line outside the format, a file that
      // cannot be read, or events decoded under another label flag.
      drain();
      const int number = job->number;
      const std::uint64_t begin = job->begin;
      recycle(std::move(job));
      if (Step s = continue_with(number, begin); s != Step::kEvent) {
        return s;
      }
      continue;
    }
    follow_on(*job);
    dispatch();
    settle(*job);
    if (job->decoded.events.empty()) {
      recycle(std::move(job));
      continue;  // a file of blank lines
    }
    return hand_out(std::move(job));
  }
}

// The rest of the file the plain Replay reads, from the byte after the last
// it read, is queued first. Where nothing else is queued and there are
// workers, it goes in pieces, the first ones small, so that the workers
// decode it side by side and its first events come out soon; and once the
// label flag is known they start on the files after it.
void BatchReplay::hand_over_rest() {
  const std::uint64_t begin = seq_.series.bytes_handed();
  if (workers_ == 0 || !queue_.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_job(number_, path_of(number_), begin);
    return;
  }
  dispatch_pieces_ =
      std::make_shared<FilePieces>(path_of(number_), begin, kFirstPieceBytes, sizes_.piece);
  next_dispatch_ = number_ + 1;
  dispatch();
}

// The rest of the file the plain Replay reads, decoded from the line after
// the last it read, and handed out when it decoded; otherwise the plain
// Replay reads on, and what was queued after it is forgotten if it was a
// piece of the rest. kEvent when a batch is handed out.
Step BatchReplay::rest_of_file() {
  std::unique_ptr<Job> job = take();
  if (job->result == Job::Result::kDecoded && job->genotypes == seq_.genotypes) {
    follow_on(*job);
    settle(*job);
    number_ = 0;  // the plain Replay is done with the file
    dispatch();
    if (!job->decoded.events.empty()) {
      return hand_out(std::move(job));
    }
  }
  const bool piece = job->pieces != nullptr;
  recycle(std::move(job));
  if (piece && number_ != 0) {
    drain();  // the pieces after it follow bytes the plain Replay has still to read
  }
  return Step::kEnd;
}

// Where the job taken last is a piece of a file that goes on, its next
// piece must be the next job. It is, unless the files after it were queued
// before the file was known to be large: they are forgotten, to be queued
// again after its pieces.
void BatchReplay::follow_on(const Job& job) {
  if (!job.more) {
    return;
  }
  const Job* next = queue_.empty() ? nullptr : queue_.front().get();
  if (next != nullptr && next->piece > 0 && next->pieces == job.pieces) {
    return;
  }
  drain();
  dispatch_pieces_ = job.pieces;
  next_dispatch_ = job.number + 1;
}

// Hands out a job's completed events, the first of its chunks now.
Step BatchReplay::hand_out(std::unique_ptr<Job> job) {
  {
    // The workers may complete the jobs after this one from its last
    // event, unless they already follow on further.
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::pair(job->number, job->begin) > std::pair(chain_number_, chain_begin_)) {
      set_chain(*job, job->decoded.events.back());
      chain_genotypes_ = job->genotypes;
      if (idle_ > 0) {
        work_.notify_one();
      }
    }
  }
  job->decoded.events.hand_over(waiting_);
  recycle(std::move(job));
  return hand_out_chunk();
}

// Hands out the next chunk of the file handed out. Its events stay as they
// are until keep_ more chunks have been.
Step BatchReplay::hand_out_chunk() {
  EventChunks::Held& next = waiting_.front();
  batch_ = next.events;
  seq_.lo = batch_.back();
  handed_.push_back(std::move(next.chunk));
  waiting_.pop_front();
  if (handed_.size() > keep_) {
    handed_.pop_front();
  }
  return Step::kEvent;
}

// The events of a job this thread has taken, completed from the running
// record, or by the worker that claimed them from the same record.
void BatchReplay::settle(Job& job) {
  auto open = Job::Completion::kOpen;
  if (job.completion.compare_exchange_strong(open, Job::Completion::kClaimed)) {
    complete(job.decoded, seq_.lo);
    job.completion.store(Job::Completion::kWhole);
    return;
  }
  done_.wait([&] { return job.completion.load() == Job::Completion::kWhole; });
}

// Completes a file's events from the record before them, prev: the fields
// the first lines left out, and the time from the file's start. Events
// decoded on from prev are whole already.
void BatchReplay::complete(LaterLines& decoded, const last_out& prev) {
  if (decoded.whole) {
    return;
  }
  EventChunks& ev = decoded.events;
  for (std::size_t i = 0; i < decoded.known[0]; ++i) {
    ev[i].bd = prev.bd;
  }
  for (std::size_t i = 0; i < decoded.known[1]; ++i) {
    ev[i].size = prev.size;
  }
  for (std::size_t i = 0; i < decoded.known[2]; ++i) {
    std::memcpy(ev[i].label, prev.label, sizeof prev.label);
  }
  // The record's time is brought below a million first (a fragment header
  // may leave it above); then each sum carries at most one.
  const std::uint64_t base = std::uint64_t{prev.ctime} * kMillion + prev.time;
  const auto base_ctime = static_cast<std::uint32_t>(base / kMillion);
  const auto base_time = static_cast<std::uint32_t>(base % kMillion);
  for (std::size_t k = 0; k < ev.chunk_count(); ++k) {
    for (last_out& e : ev.chunk(k)) {
      const std::uint32_t t = base_time + e.time;
      const std::uint32_t carry = t >= kMillion ? 1 : 0;
      e.time = t - carry * static_cast<std::uint32_t>(kMillion);
      e.ctime += base_ctime + carry;
    }
  }
}

}  // namespace rundata
