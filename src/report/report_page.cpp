// The sections of the report. Each figure is drawn by the engine of
// `quorin plot` into an SVG document in memory, its ids made unique in the
// page, its classes linked to their rows of the genotype table
// ("#genotypes-0080aaa"). A section whose data are missing (no genebank,
// no diversity series) says so and what would give them.
#include "report/report_page.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "history/newick.h"
#include "plots/abundance_plot.h"
#include "plots/markup.h"
#include "plots/muller_plot.h"
#include "plots/path_figure.h"
#include "plots/phylogeny_plot.h"
#include "report/html.h"
#include "tables/counts.h"
#include "tables/history_tables.h"

namespace report {
namespace {

// The part of a link before the genotype's name. It has to agree with the id of the table in
// genotypes_section, "genotypes", and with the names used as that table's keys, or the figures'
// links lead nowhere.
constexpr const char* kRowPrefix = "genotypes-";
// No full stop at the end: each use finishes the sentence in its own way, as with " to list." in
// genotypes_section.
constexpr const char* kNoLabels =
    "The run's events carry no labels: it has size classes but no genotypes";
// A figure across the page, in points.
constexpr int kFigureWidth = 500;
// The height of the figures of fixed size. The diversity figure adds to it, and the phylogeny
// takes its height from its number of rows.
constexpr int kFigureHeight = 290;

// Fixed notation with the decimals asked for, so number(0.5, 4) is "0.5000". A value too long for
// the buffer is cut short by snprintf, not written past its end.
std::string number(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string millions(std::uint64_t instructions) {
  return history::millions_text(instructions);
}

// Takes plain text and escapes it here, so a caller must not pass markup or text already escaped.
std::string missing(const std::string& why) {
  return "<p class=\"missing\">" + plots::markup_escaped(why) + "</p>\n";
}

// Cairo's ids ("clip1", "glyph0-1") with the figure's prefix, so that two
// figures of one page do not share them; the links to rows stay.
std::string inline_svg(const std::string& document, const std::string& prefix) {
  // What stands before the svg element, such as an XML declaration, has no place inside an HTML
  // page and is dropped. A document without the element gives an empty string, which draw_svg
  // reports as a failure.
  std::size_t start = document.find("<svg");
  if (start == std::string::npos) {
    return {};
  }
  std::string out;
  const std::string link = std::string("#") + kRowPrefix;
  // One pass over the text: a mark found is copied whole and followed by the prefix, and any other
  // byte is copied as it is. With the prefix "trace-", id="clip1" becomes id="trace-clip1" and
  // url(#clip1) becomes url(#trace-clip1), so definitions and references change together and still
  // match.
  for (std::size_t i = start; i < document.size();) {
    bool done = false;
    for (const char* mark : {"id=\"", "url(#", "href=\"#"}) {
      std::string_view m(mark);
      if (document.compare(i, m.size(), m) == 0) {
        out.append(m);
        i += m.size();
        // A link to a table row must keep its target, which lies outside the figure. By now i is
        // past the mark, so for the two marks that end in '#' the comparison starts at i - 1, on
        // the '#' itself: href="#genotypes-0080aaa" is left alone, while href="#glyph0-1" gets the
        // prefix. The id mark ends in a quote and so is always prefixed.
        bool ours =
            m.back() == '#' && m.size() > 4 && document.compare(i - 1, link.size(), link) == 0;
        if (!ours) {
          out += prefix;
        }
        done = true;
        break;
      }
    }
    if (!done) {
      out += document[i++];
    }
  }
  return out;
}

// A drawing or the reason there is none: why is empty whenever svg is filled, and figure_html
// shows one or the other.
struct Drawn {
  std::string svg;  // inline, empty when it could not be drawn
  std::string why;
};

// A figure drawn into an inline SVG; linked: its genotypes lead to their rows.
Drawn draw_svg(int height,
               const std::string& prefix,
               bool linked,
               const std::function<std::string(plots::Figure&)>& draw) {
  plots::Figure figure;
  Drawn d;
  // An empty why means success throughout. Each later step runs only while it is empty, so the
  // first failure is the one the page reports.
  d.why = figure.open("report", plots::FigureFormat::kSvg, {kFigureWidth, height});
  if (d.why.empty()) {
    if (linked) {
      figure.link_classes(kRowPrefix);
    }
    // Called before this function returns, which is why callers may capture their local points and
    // axes by reference.
    d.why = draw(figure);
  }
  std::string document;
  if (d.why.empty() && figure.finish_into(document)) {
    d.svg = inline_svg(document, prefix);
  }
  // Finishing the document can fail, and so can finding the svg element in it, without giving a
  // reason. This fills one in, so that the page never shows an empty notice.
  if (d.svg.empty() && d.why.empty()) {
    d.why = "the figure could not be drawn";
  }
  return d;
}

// The caption is plain text and is escaped here; the drawing goes in as markup. When there is no
// drawing the caption is left out and the reason stands alone.
std::string figure_html(const Drawn& d, const std::string& caption) {
  if (d.svg.empty()) {
    return missing(d.why);
  }
  return "<figure class=\"plot\">\n" + d.svg + "<figcaption>" + plots::markup_escaped(caption) +
         "</figcaption>\n</figure>\n";
}

// The words as one line that a POSIX shell would split back into the same words. The result is not
// HTML: run_section escapes it afterwards.
std::string shell_quoted(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    // An empty word counts as not plain, since without quotes it would vanish from the line. Any
    // character outside this list also brings quotes, so an unusual one is quoted rather than left
    // to the shell.
    bool plain = !w.empty() && w.find_first_not_of(
                                   "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "0123456789-_./=:,+@%") == std::string::npos;
    std::string q = w;
    if (!plain) {
      q = "'";
      for (char c : w) {
        // Nothing can be escaped within single quotes, so a quote in the word closes them, adds an
        // escaped quote and opens them again: it's becomes 'it'\''s'.
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
      }
      q += "'";
    }
    out += (out.empty() ? "" : " ") + q;
  }
  return out;
}

// Only the name is escaped. The value goes in as HTML so that it can hold code elements, and a
// caller must escape any path or other outside text in it.
std::string fact(const std::string& name, const std::string& value_html) {
  return "<dt>" + plots::markup_escaped(name) + "</dt><dd>" + value_html + "</dd>\n";
}

Section run_section(const ReportValues& values,
                    const ReportData& data,
                    const std::string& version) {
  // The sizes are those on disk, so a break file found as .gz adds its compressed bytes.
  std::uint64_t bytes = 0;
  std::string names;
  for (const RunFile& f : data.break_files) {
    bytes += f.size;
    names += (names.empty() ? "" : ", ") + f.name;
  }
  // A set, because many genotypes share a size: 0080aaa and 0080aab make one size class. With
  // labels the peaks may repeat sizes the tracker already gave, and they are not counted twice.
  std::set<std::int32_t> sizes;
  for (const history::GenotypeRun& g : data.tracker.genotypes()) {
    sizes.insert(g.size);
  }
  for (const plots::ClassCount& c : data.ends.peaks) {
    sizes.insert(c.size);  // the size classes of a run without labels
  }
  std::string body = "<dl class=\"facts\">\n";
  body += fact("run directory", "<code>" + plots::markup_escaped(values.directory) + "</code>");
  body += fact("genebank", values.genebank
                               ? "<code>" + plots::markup_escaped(*values.genebank) + "</code>"
                               : "none given (--genebank GBDIR)");
  body += fact("events", std::to_string(data.replay.events));
  body += fact("simulated time",
               plots::markup_escaped(millions(data.run_end)) + " million instructions");
  body += fact("break files", std::to_string(data.break_files.size()) + " (" +
                                  plots::markup_escaped(names) + "), " + std::to_string(bytes) +
                                  " bytes");
  body += fact("size classes seen", std::to_string(sizes.size()));
  body += fact("genotypes seen", data.labels ? std::to_string(data.tracker.genotypes().size())
                                             : "none: the events carry no labels");
  if (data.genebank) {
    body += fact("genotypes saved", std::to_string(data.genebank->table.records.size()));
  }
  body += fact("run summary",
               data.has_summary
                   ? std::string("run_info")
                   : "none yet: <code>quorin run-info " + plots::markup_escaped(values.directory) +
                         "</code> makes it (this report replays the break files itself)");
  body += fact("made by", "quorin " + plots::markup_escaped(version));
  body +=
      fact("command", "<code>" + plots::markup_escaped(shell_quoted(values.command)) + "</code>");
  body += "</dl>\n";
  // The flags run parallel to the headers and are true for the columns of numbers. A column added
  // here needs a header, a flag and a cell in each row, in the same place; the other tables of the
  // page are built alike.
  Table inputs{"inputs",
               "The files read, with their SHA-256",
               {"file", "bytes", "sha256"},
               {false, true, false},
               {},
               {}};
  // A file that could not be hashed keeps its row, marked as unreadable, so the list still names
  // it.
  for (const InputHash& h : data.inputs) {
    inputs.rows.push_back(
        {h.path, std::to_string(h.size), h.sha256.empty() ? "unreadable" : h.sha256});
  }
  body += table_html(inputs);
  return {"run", "The run", body};
}

// The two genotypes with the highest peaks, and their counts at each point.
Drawn trace_figure(const ReportData& data) {
  // The first two entries are taken as the two highest, so this relies on the peaks being in
  // descending order.
  const auto& peaks = data.ends.peaks;
  if (peaks.size() < 2) {
    return {{}, "the run has fewer than two genotypes"};
  }
  std::vector<plots::PathPoint> points;
  // The axes' upper ends start at 1, so that neither axis has an empty range when a count stays at
  // 0 or there are no points at all.
  double hx = 1;
  double hy = 1;
  for (std::size_t t = 0; t < data.ends.times.size(); ++t) {
    // Both counts start at 0, which is what a genotype absent from this step's counts keeps. The
    // third value is the time, which colours the path.
    plots::PathPoint p{0, 0, data.ends.times[t]};
    for (const plots::ClassCount& c : data.ends.at(t)) {
      // Size and label must both match, since two genotypes of one size differ only in their
      // label.
      if (c.size == peaks[0].size && c.label == peaks[0].label) {
        p.x = c.count;
      } else if (c.size == peaks[1].size && c.label == peaks[1].label) {
        p.y = c.count;
      }
    }
    hx = std::max(hx, p.x);
    hy = std::max(hy, p.y);
    points.push_back(p);
  }
  plots::Axis x{"population of " + tables::class_name(peaks[0].size, peaks[0].label), 0, hx};
  plots::Axis y{"population of " + tables::class_name(peaks[1].size, peaks[1].label), 0, hy};
  return draw_svg(kFigureHeight, "trace-", false,
                  [&](plots::Figure& f) { return plots::draw_path_figure(f, points, x, y, ""); });
}

// All five sections are made whatever data there are, a notice taking the place of a figure that
// cannot be drawn. Each drawing needs an id prefix of its own here, since that is all that keeps
// the ids of two figures apart in the page.
std::vector<Section> figure_sections(const ReportData& data) {
  std::vector<Section> out;
  const std::string step =
      "a point at the end of every " + std::to_string(data.ends.every) + " million instructions";
  const std::string classes = data.labels ? "genotypes" : "size classes";
  plots::AbundanceData abundance;
  // The 12 is repeated in the caption below, and the two must change together. The links and the
  // caption's sentence about them both depend on the labels, as size classes have no rows to lead
  // to.
  plots::abundance_from_ends(data.ends, 12, abundance);
  out.push_back({"abundance", "Abundance",
                 figure_html(draw_svg(kFigureHeight, "abundance-", data.labels,
                                      [&](plots::Figure& f) {
                                        return plots::draw_abundance(f, abundance,
                                                                     plots::AbundanceLook{}, "");
                                      }),
                             "The creatures of the 12 " + classes +
                                 " with the highest peaks, stacked, the others in grey; " + step +
                                 (data.labels ? ". A band leads to its genotype." : "."))});
  std::string muller;
  // The labels are tested before the genebank: without them there are no counts of genotypes to
  // draw, even when a genebank was given.
  if (!data.labels) {
    muller = missing(std::string(kNoLabels) + ", whose shares the Muller figure draws.");
  } else if (data.genebank) {
    plots::MullerData m;
    plots::muller_from_ends(data.ends, data.genebank->tree, 0.01, m);
    muller = figure_html(draw_svg(kFigureHeight, "muller-", true,
                                  [&](plots::Figure& f) { return plots::draw_muller(f, m, ""); }),
                         "The share of the population of each saved genotype, its band holding its "
                         "descendants'; " +
                             step + ". A band leads to its genotype.");
  } else {
    muller = missing("No genebank: the Muller figure needs one (--genebank GBDIR).");
  }
  out.push_back({"muller", "Muller", muller});
  std::string diversity;
  if (data.diversity) {
    diversity = figure_html(draw_svg(kFigureHeight + 60, "diversity-", false,
                                     [&](plots::Figure& f) {
                                       return plots::draw_diversity(f, *data.diversity, true, "");
                                     }),
                            std::string("The diversity series: ") + kDiversityX + " and " +
                                kDiversityY + " against time.");
  } else {
    diversity = missing("No diversity figure: " + data.diversity_missing);
  }
  out.push_back({"diversity", "Diversity", diversity});
  std::string tree;
  if (data.genebank) {
    plots::PhylogenyPlotData p;
    // Without labels the tracker stopped at the run's first event and knows nothing of the
    // genotypes' lives, so none is passed rather than one that looks complete.
    plots::phylogeny_lines(data.genebank->table, data.genebank->tree,
                           data.labels ? &data.tracker : nullptr, data.run_end, p);
    // The height grows with the rows of the tree. Adding 0.5 before the cast rounds to the nearest
    // point, so 412.6 gives 413.
    int height = static_cast<int>(plots::phylogeny_page_height(p.rows.size()) + 0.5);
    tree = figure_html(
        draw_svg(height, "phylogeny-", true,
                 [&](plots::Figure& f) { return plots::draw_phylogeny(f, p, ""); }),
        "The genebank's tree against time: each genotype from its origin to its extinction, "
        "as wide as the highest share it reached, the line of the dominant genotype in black. "
        "A line leads to its genotype.");
  } else {
    tree = missing("No genebank: the phylogeny needs one (--genebank GBDIR).");
  }
  out.push_back({"phylogeny", "Phylogeny", tree});
  out.push_back({"trace", "Trace",
                 figure_html(trace_figure(data),
                             "The populations of the two " + classes +
                                 " with the highest peaks, one against the other, coloured by "
                                 "time; " +
                                 step + ".")});
  return out;
}

// The run's genotypes with the highest peaks and every saved genotype.
Section genotypes_section(const ReportData& data) {
  // Null when there is no genebank; the rest of the function tests this pointer for it.
  const history::Phylogeny* tree = data.genebank ? &data.genebank->tree : nullptr;
  // With a genebank the table is still worth making for a run without labels, as it can list the
  // saved genotypes.
  if (!data.labels && tree == nullptr) {
    return {"top-genotypes", "Genotypes", missing(std::string(kNoLabels) + " to list.")};
  }
  // Without labels the run says nothing of the genebank's genotypes.
  const std::string none = data.labels ? "0" : "";
  std::vector<const history::GenotypeRun*> runs;
  for (const history::GenotypeRun& g : data.tracker.genotypes()) {
    runs.push_back(&g);
  }
  // The sort is stable, so genotypes with equal peaks keep the tracker's order, and with it which
  // of them fall within the limit.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const auto* a, const auto* b) { return a->peak > b->peak; });
  Table t{"genotypes",
          "The genotypes with the highest peaks" +
              std::string(tree ? ", and every genotype of the genebank" : ""),
          {"genotype", "peak", "peak_time_millions", "births", "extinctions", "alive_at_end",
           "origin_time_millions", "parent", "max_prop_pop"},
          {false, true, true, true, true, true, true, false, true},
          {},
          {}};
  // A genotype can be both among the highest peaks and in the genebank. The first call for a name
  // makes its row and later ones do nothing.
  std::set<std::string> listed;
  // Either source may be lacking: g is null for a genebank genotype without a run record, and the
  // tree may not know a genotype of the run. Each cell falls back on its own to 0 or a blank.
  auto add = [&](const std::string& name, const history::GenotypeRun* g) {
    if (!listed.insert(name).second) {
      return;
    }
    int id = tree ? tree->find(name) : -1;
    const history::PhyloNode* n = id >= 0 ? &tree->node(id) : nullptr;
    // The tree also has nodes that were not saved, so the record index is used only after the
    // saved flag has been checked.
    const history::GenotypeRecord* r =
        n && n->saved ? &data.genebank->table.records[static_cast<std::size_t>(n->record)]
                      : nullptr;
    // The genebank's origin comes first, then the first birth seen in the run; with neither the
    // cell stays blank.
    std::string origin;
    if (n != nullptr) {
      origin = millions(n->origin_time);
    } else if (g != nullptr && g->first_birth) {
      origin = millions(*g->first_birth);
    }
    t.rows.push_back(
        {name, g ? std::to_string(g->peak) : none, g && g->ever_alive ? millions(g->peak_time) : "",
         g ? std::to_string(g->births) : none, g ? std::to_string(g->extinctions) : none,
         g ? std::to_string(g->count) : none, origin,
         n && n->parent >= 0 ? tree->node(n->parent).genotype : "",
         r ? number(r->max_prop_pop, 4) : ""});
    // One key for each row, in the same order as the rows. The name is the key because the
    // figures' links end in it.
    t.keys.push_back(name);
  };
  // The highest peaks go first, then the saved genotypes not yet listed. If 12 of the 30 are among
  // 50 saved ones, the table has 30 + 38 = 68 rows.
  for (std::size_t i = 0; i < runs.size() && i < kTopGenotypes; ++i) {
    add(tables::class_name(runs[i]->size, runs[i]->label), runs[i]);
  }
  if (tree != nullptr) {
    for (const history::PhyloNode& n : tree->nodes()) {
      if (n.saved) {
        add(n.genotype, data.tracker.find(n.size, summary::Lbl2Int(n.label.c_str())));
      }
    }
  }
  std::string body =
      "<p>Times are in millions of instructions; origin and parent are the "
      "genebank's (without it, the first birth). Click a header to sort.</p>\n";
  return {"top-genotypes", "Genotypes", body + table_html(t)};
}

// The order of the checks matters. The line of descent is traced only for a run with labels, so
// without the labels test a run that has none would be told that nothing lives at its end.
Section lineage_section(const ReportData& data) {
  if (!data.genebank) {
    return {"lineage", "Line of descent",
            missing("No genebank: the line of descent needs one (--genebank GBDIR).")};
  }
  const GenebankPart& g = *data.genebank;
  if (!data.labels) {
    return {"lineage", "Line of descent",
            missing(std::string(kNoLabels) + ": which genotype dominates is not known.")};
  }
  if (!g.lineage) {
    // Two cases leave no line of descent: the dominant genotype is not saved in the genebank, or
    // there is no dominant genotype. Asking the tracker again tells them apart.
    const history::GenotypeRun* d = data.tracker.dominant();
    return {"lineage", "Line of descent",
            missing(d ? "The dominant genotype, " + tables::class_name(d->size, d->label) +
                            ", is not in the genebank."
                      : "Nothing lives at the end of the run.")};
  }
  // The dominant node's id is set together with the line of descent, so it is a valid index once
  // the check above has passed.
  Table t{"lineage-steps",
          "The line of descent of " + g.tree.node(g.dominant).genotype +
              ", the genotype with the most creatures at the end, back to its root",
          {"step", "genotype", "parent", "origin_time_millions", "size_change", "substitutions",
           "insertions", "deletions", "mutations"},
          {true, false, false, true, true, true, true, true, false},
          {},
          {}};
  int step = 0;
  for (const history::LineageStep& s : g.lineage->steps) {
    const history::PhyloNode& n = g.tree.node(s.node);
    // Null for a step without a parent, which is the root.
    const history::PhyloNode* p = s.parent >= 0 ? &g.tree.node(s.parent) : nullptr;
    const auto& a = s.alignment;
    std::string named;
    // The last column says why mutations are not named. Only the names need the opcode map, so the
    // counts of substitutions, insertions and deletions are shown without it. A parent without an
    // alignment is reported as not saved.
    if (a && p != nullptr && !g.opcode_map) {
      named = "not named: the genebank has no opcode map";
    } else if (a && p != nullptr) {
      // Both genomes are looked up by record index without a further check, so this relies on an
      // alignment being there only when parent and child both have records.
      for (const std::string& m :
           tables::mutation_names(*a, g.table.records[static_cast<std::size_t>(p->record)].genome,
                                  g.table.records[static_cast<std::size_t>(n.record)].genome)) {
        named += (named.empty() ? "" : "; ") + m;
      }
    } else if (p != nullptr) {
      named = "parent not saved";
    } else {
      named = "root";
    }
    // The size change is the child's size less the parent's: 45 after a parent of 40 gives 5. It
    // is blank at the root, and the three counts are blank where there is no alignment.
    t.rows.push_back(
        {std::to_string(step++), n.genotype, p ? p->genotype : "", millions(n.origin_time),
         p ? std::to_string(n.size - p->size) : "", a ? std::to_string(a->substitutions) : "",
         a ? std::to_string(a->insertions) : "", a ? std::to_string(a->deletions) : "", named});
  }
  return {"lineage", "Line of descent", table_html(t)};
}

Section metrics_section(const ReportData& data) {
  if (!data.genebank) {
    return {"metrics", "Phylogenetic metrics",
            missing("No genebank: the metrics need its phylogeny (--genebank GBDIR).")};
  }
  Table t{"metrics-at-end",
          "The phylogeny's metrics at the end of the run (millions of instructions)",
          {"genotypes", "taxa", "pd", "mpd", "mrca_time_millions", "depth_mean"},
          {false, true, true, true, true, true},
          {},
          {}};
  // The mean distance, the common ancestor and the mean depth may each be absent, and are then
  // left blank, since a 0 would read as a measured value.
  auto row = [&](const std::string& name, const history::TreeMetrics& m) {
    t.rows.push_back({name, std::to_string(m.taxa), number(m.pd, 6), m.mpd ? number(*m.mpd, 6) : "",
                      m.mrca_time ? millions(*m.mrca_time) : "",
                      m.depth_mean ? number(*m.depth_mean, 3) : ""});
  };
  // The living genotypes' metrics are computed only for a run with labels. Without them the struct
  // still holds its initial values, so the row is left out; the saved genotypes' metrics need only
  // the genebank.
  if (data.labels) {
    row("saved and alive at the end", data.genebank->living);
  }
  row("every saved genotype", data.genebank->saved);
  return {
      "metrics", "Phylogenetic metrics",
      "<p>Phylogenetic diversity (pd) is the length of the branches joining the genotypes to "
      "their roots, mpd their mean distance in pairs, mrca_time_millions the origin of their common "
      "ancestor, depth_mean their mean number of ancestors.</p>\n" +
          table_html(t)};
}

// Each genotype's parent, for the script's line of descent.
std::string page_data(const ReportData& data) {
  // Made an object from the start, so that without a genebank the script gets an empty map and not
  // null.
  nlohmann::json parents = nlohmann::json::object();
  if (data.genebank) {
    const history::Phylogeny& tree = data.genebank->tree;
    // Nodes that were not saved are included, so that a line of descent can be followed through
    // them. A root has an empty parent: 0045aaa born of the root 0080aaa gives
    // {"parents":{"0045aaa":"0080aaa","0080aaa":""}}.
    for (const history::PhyloNode& n : tree.nodes()) {
      parents[n.genotype] = n.parent >= 0 ? tree.node(n.parent).genotype : "";
    }
  }
  // By default dump throws on text that is not valid UTF-8. Here such bytes are replaced, so an
  // odd name cannot stop the whole page. The indent of -1 keeps the output on one line.
  return nlohmann::json{{"parents", parents}}.dump(-1, ' ', false,
                                                   nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string report_page(const ReportValues& values,
                        const ReportData& data,
                        const std::string& version) {
  // The order in which the sections are added here is the order they are handed to the page.
  std::vector<Section> sections{run_section(values, data, version)};
  for (Section& s : figure_sections(data)) {
    // Moved, not copied, as a section's body may hold a whole drawing.
    sections.push_back(std::move(s));
  }
  sections.push_back(genotypes_section(data));
  sections.push_back(lineage_section(data));
  sections.push_back(metrics_section(data));
  return page_html("quorin report: " + values.directory, sections, page_data(data));
}

}  // namespace report
