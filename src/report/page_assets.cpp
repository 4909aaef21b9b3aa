// The style (screen and A4 print) and the script of the report page. The
// script does two things: a click on a table's header sorts the table by
// that column, and a click on a class in a figure (its <a> to the row)
// marks the row, brings it into view and shows the class's line of
// descent from the page's data. The page reads without it.
#include "report/page_assets.h"

namespace report {

// Holds the page's style and script as two constant texts, which page_html copies unescaped into a
// style and a script element. They meet in the markup's state: the script sets aria-sort on a
// header and the style draws the arrow from it; the script puts the class "chosen" on a row and
// the style tints it. A name changed in one must therefore change in the other and in the HTML
// that carries it. The print rules come last so that they win over equally specific ones above: a
// table in #run scrolls within 90mm on screen but prints at full height.
const char* const kPageStyle = R"css(
body { font: 10pt/1.4 "DejaVu Sans", sans-serif; color: #1a1a1a; margin: 0 auto;
       max-width: 190mm; padding: 0 6mm 12mm; }
h1 { font-size: 16pt; margin: 8mm 0 2mm; }
h2 { font-size: 13pt; border-bottom: 1px solid #999; margin-top: 8mm; }
nav a { margin-right: 1em; }
dl.facts { display: grid; grid-template-columns: max-content auto; gap: 1mm 4mm; }
dl.facts dt { font-weight: bold; }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
code, .hash { font-family: "DejaVu Sans Mono", monospace; font-size: 8.5pt; }
figure { margin: 4mm 0; }
figure.plot { break-inside: avoid; }
figure.plot svg { width: 100%; height: auto; display: block; }
figcaption { font-size: 9pt; color: #444; margin: 1mm 0; }
svg a path.link { cursor: pointer; }
svg a:hover path.link { fill-opacity: 0.15; stroke-opacity: 0.3; }
p.missing { font-style: italic; color: #7a3b00; }
table { border-collapse: collapse; font-size: 8.5pt; width: 100%; }
th, td { border-bottom: 1px solid #ddd; padding: 0.5mm 2mm; text-align: left; vertical-align: top; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
#lineage-steps td:last-child { width: 45%; min-width: 70mm; }
th button { font: inherit; font-weight: bold; border: 0; background: none; padding: 0;
            cursor: pointer; color: inherit; text-align: inherit; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
tr.chosen, tr:target { background: #ffe9a8; }
#run figure.table { max-height: 90mm; overflow-y: auto; }
#chosen { position: fixed; right: 4mm; bottom: 4mm; max-width: 80mm; background: #fff;
          border: 1px solid #888; padding: 2mm 3mm; font-size: 9pt;
          box-shadow: 0 1px 4px rgba(0, 0, 0, 0.3); }
@page { size: A4; margin: 14mm; }
@media print {
  body { max-width: none; padding: 0; }
  #run figure.table { max-height: none; overflow: visible; }
  nav, #chosen, a.csv { display: none; }
  h2, figcaption { break-after: avoid; }
  tr { break-inside: avoid; }
}
)css";

// Sorting moves the existing rows, so their ids and links survive. A header goes up on the first
// click, then alternates; a numeric cell that does not parse counts as -Infinity, so blanks come
// first going up and last going down. descent stops at a genotype already seen: with a and b each
// other's parent, a gives a, b and ends. The own-property test keeps names inherited from Object
// out of the line. The click listener sits on the document, so it also serves the links choose
// adds to the panel later. A genotype without a row still opens the panel.
const char* const kPageScript = R"js(
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('report-data').textContent);
  var parents = data.parents || {};

  function value(row, column, numeric) {
    var text = row.cells[column].textContent;
    if (!numeric) {
      return text;
    }
    var v = parseFloat(text);
    return isNaN(v) ? -Infinity : v;
  }

  document.querySelectorAll('table.sortable').forEach(function (table) {
    var heads = Array.prototype.slice.call(table.tHead.rows[0].cells);
    heads.forEach(function (th, column) {
      th.querySelector('button').addEventListener('click', function () {
        var numeric = th.getAttribute('data-type') === 'number';
        var up = th.getAttribute('aria-sort') !== 'ascending';
        heads.forEach(function (h) { h.setAttribute('aria-sort', 'none'); });
        th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
        var body = table.tBodies[0];
        var rows = Array.prototype.slice.call(body.rows);
        rows.sort(function (a, b) {
          var x = value(a, column, numeric);
          var y = value(b, column, numeric);
          var order = numeric ? (x < y ? -1 : x > y ? 1 : 0) : x.localeCompare(y);
          return up ? order : -order;
        });
        rows.forEach(function (r) { body.appendChild(r); });
      });
    });
  });

  var panel = document.getElementById('chosen');

  // The genotype and its ancestors back to its root, as far as the page knows them.
  function descent(genotype) {
    var line = [genotype];
    var seen = {};
    seen[genotype] = true;
    while (Object.prototype.hasOwnProperty.call(parents, genotype) && parents[genotype]) {
      genotype = parents[genotype];
      if (seen[genotype]) {
        break;
      }
      seen[genotype] = true;
      line.push(genotype);
    }
    return line;
  }

  function choose(genotype) {
    document.querySelectorAll('tr.chosen').forEach(function (r) { r.classList.remove('chosen'); });
    var row = document.getElementById('genotypes-' + genotype);
    panel.textContent = '';
    var head = document.createElement('strong');
    head.textContent = genotype;
    panel.appendChild(head);
    panel.appendChild(document.createTextNode(row ? '' : ' (not in the table of genotypes)'));
    var line = document.createElement('div');
    line.textContent = 'line of descent: ';
    descent(genotype).forEach(function (g, i) {
      if (i > 0) {
        line.appendChild(document.createTextNode(' \u2190 '));
      }
      var a = document.createElement('a');
      a.href = '#genotypes-' + g;
      a.textContent = g;
      line.appendChild(a);
    });
    panel.appendChild(line);
    panel.hidden = false;
    if (row) {
      row.classList.add('chosen');
      row.scrollIntoView({block: 'center'});
    }
  }

  document.addEventListener('click', function (event) {
    var a = event.target.closest ? event.target.closest('a') : null;
    var href = a ? (a.getAttribute('href') || '') : '';
    if (href.indexOf('#genotypes-') !== 0) {
      return;
    }
    event.preventDefault();
    choose(decodeURIComponent(href.slice('#genotypes-'.length)));
  });
})();
)js";

}  // namespace report
