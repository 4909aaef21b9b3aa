// The Fragment cut. Events before the stretch build a size tree; the first
// event of the stretch is preceded by a fragment header holding the tree's
// population and is written in full, because the lines it left out refer to
// events that the fragment no longer has. The other events of the stretch
// are copied as they were. A series that itself begins with a fragment
// header seeds the tree with that header's population.
#include <cstdint>
#include <string>

#include "platform/files/output_file.h"
#include "platform/files/paths.h"
#include "summary/analysis.h"
#include "summary/messages.h"

namespace summary {
namespace {

// The state of one cut.
struct FragmentCut {
  rundata::Replay r;         // the series, the record lo and the two flags
  SizeTree troot;            // population before the stretch
  bool not_yet = true;       // the fragment header is still to be written
  bool header_seen = false;  // the series began with a header: the fragment needs one
  std::string header_text;   // that header and its population lines, as read
  bool moved_on = false;     // events came after the header and before the stretch
  bool started = false;      // a line of the stretch has been written
  std::uint64_t c = 0;       // event lines read
  std::uint64_t kept = 0;    // event lines of the stretch written
};

// A line as it was read; the last line of a file may lack its newline, and
// the next line must not run on into it.
void copy_line(std::string_view line, std::FILE* ouf) {
  std::fwrite(line.data(), 1, line.size(), ouf);
  if (line.empty() || line.back() != '\n') {
    std::fputc('\n', ouf);
  }
}

// The first event of the stretch: the header, the population, the event.
void write_head(FragmentCut& s, std::FILE* ouf) {
  const rundata::last_out& lo = s.r.lo;
  int num = 0;
  CountTTree(s.troot, num, s.r.genotypes);
  std::fprintf(ouf, "num_sp = %d  ctime = %lu  time = %lu\n", num,
               static_cast<unsigned long>(lo.ctime), static_cast<unsigned long>(lo.time));
  OutFragTree(s.troot, ouf, s.r.genotypes);
  std::fprintf(ouf, "%lx %c %d", static_cast<unsigned long>(rundata::event_delta(s.r.line())),
               lo.bd, static_cast<int>(lo.size));
  if (s.r.genotypes == 1) {
    std::fprintf(ouf, " %s", lo.label);
  }
  std::fputc('\n', ouf);
  FreeTTree(s.troot);
}

// A header met in the series. Before the stretch it replaces the population
// that the tree holds; inside the stretch it is copied. False at a bad line.
bool take_header(FragmentCut& s, std::FILE* ouf) {
  const rundata::FragmentHeader h = s.r.header();
  if (s.started) {
    copy_line(s.r.line(), ouf);
  } else {
    FreeTTree(s.troot);
    s.header_seen = true;
    s.moved_on = false;
    s.header_text.assign(s.r.line());
  }
  for (std::int32_t i = 0; i < h.num_sp; ++i) {
    rundata::PopulationLine p;
    if (!s.r.population(p)) {
      return false;
    }
    if (i == 0) {
      s.r.genotypes = p.label[0] == '-' ? 0 : 1;
    }
    if (s.started) {
      copy_line(s.r.line(), ouf);
    } else {
      s.header_text.append(s.r.line());
      if (!AddFragTree(s.troot, p.size, p.label, p.count, s.r.genotypes)) {
        s.r.refuse_population();
        return false;
      }
    }
  }
  return true;
}

}  // namespace

Result fragmen(std::string_view infile,
               std::string_view oufile,
               std::string_view directory,
               long start,
               long stop,
               Progress& progress) {
  FragmentCut s;
  if (!s.r.open(directory, infile)) {
    return fail(Outcome::kInputMissing, kInputNotFound);
  }
  files::OutputFile out;
  if (!out.open(files::join(directory, oufile))) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + std::string(oufile));
  }
  std::FILE* ouf = out.stream();
  std::setvbuf(ouf, nullptr, _IOFBF, kOutputBuffer);
  s.r.lo.time = s.r.lo.ctime = 0;
  s.r.genotypes = 1;

  try {
    for (;;) {
      rundata::Step step = s.r.next();
      if (step == rundata::Step::kEnd) {
        break;
      }
      if (step == rundata::Step::kBad) {
        return fail(Outcome::kBadInput, s.r.error());
      }
      if (step == rundata::Step::kHeader) {
        if (s.started && static_cast<long long>(s.r.header().ctime) > stop) {
          break;
        }
        if (!take_header(s, ouf)) {
          return fail(Outcome::kBadInput, s.r.error());
        }
        continue;
      }
      const rundata::last_out& lo = s.r.lo;
      if (s.c % 100 == 0) {
        progress.show_time(lo.ctime, lo.time);
      }
      ++s.c;
      // Start and stop are compared as whole numbers: no 16-bit wrap.
      long long ct = lo.ctime;
      if (start > ct) {
        if (!AddTree(s.troot, lo, s.r.genotypes)) {
          return fail(Outcome::kFatal, kNewNodeDeath);
        }
        s.moved_on = true;
      }
      if (start <= ct && ct <= stop) {
        if (s.not_yet && s.header_seen && !s.moved_on) {
          // The stretch starts where the input's own header does: keep it.
          s.not_yet = false;
          std::fwrite(s.header_text.data(), 1, s.header_text.size(), ouf);
          copy_line(s.r.line(), ouf);
        } else if (s.not_yet && (start > 0 || s.header_seen)) {
          s.not_yet = false;
          write_head(s, ouf);
        } else {
          copy_line(s.r.line(), ouf);
        }
        s.started = true;
        ++s.kept;
      }
      if (ct > stop) {
        break;
      }
    }
  } catch (const TreeError& e) {
    return fail(Outcome::kFatal, e.message);
  }
  progress.done();
  s.r.series.close();
  if (!out.commit()) {
    return fail(Outcome::kCannotWrite, std::string(kCannotWrite) + std::string(oufile));
  }
  Result res;
  res.events = s.c;
  res.kept = s.kept;
  res.genotypes = s.r.genotypes;
  res.written[0] = files::join(directory, oufile);
  return res;
}

}  // namespace summary
