#!/usr/bin/python3
"""Every table of every command, in every format, read with pandas' default
readers (read_table, read_csv, read_json) on the demo run: each column is
reached as an attribute (no name is a Python keyword, a DataFrame attribute
or method, or a word R reserves), the formats give the same frame, JSON is
an array of flat records (Probe's match windows and the phylogeny's
ancestor lists aside), the whole-run rows are told apart by a truth column,
and codes such as templates and class names stay texts. No column is read
as a date but those the ALife standard names *_time, which read_json takes
for dates when their values are large (docs/tables.md says so).

usage: pandas_tables.py QUORIN
"""
import json
import keyword
import os
import subprocess
import sys
import tempfile

import pandas as pd

QUORIN = os.path.abspath(sys.argv[1])
R_RESERVED = {"if", "else", "repeat", "while", "function", "for", "next", "break", "TRUE",
              "FALSE", "NULL", "Inf", "NaN", "NA", "NA_integer_", "NA_real_",
              "NA_character_", "in"}
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)


def quorin(*args):
    subprocess.run([QUORIN, *args], check=True, stdout=subprocess.DEVNULL)


# Each table: how to make it in a format (the file it writes), and the
# columns that must hold texts whatever they look like (a size class has an
# empty label, so a table of size classes has no label to read).
RD = "demo/ovrana/rd"
GB = "demo/ovrana/gb"
PROBE = [GB, "0080.gen", "aaa", GB, "0045.gen", "aaa"]
TABLES = {
    "summary": (lambda f, out: quorin("summary", "--format", f, "--output", out, RD),
                ["taxon"]),
    "summary_genotypes": (lambda f, out: quorin("summary", "--genotypes", "--format", f,
                                                "--output", out, RD), ["taxon", "label"]),
    "counts": (lambda f, out: quorin("counts", "--every", "10", "--format", f, "--output", out,
                                     RD), ["taxon"]),
    "counts_genotypes": (lambda f, out: quorin("counts", "--genotypes", "--every", "50",
                                               "--format", f, "--output", out, RD),
                         ["taxon", "label"]),
    "template": (lambda f, out: quorin("template", "--format", f, "--output", out, GB,
                                       "0080.gen", "aaa"), ["genome", "mnemonic", "template"]),
    "probe": (lambda f, out: quorin("probe", "--format", f, "--output", out, *PROBE),
              ["genome", "probe"]),
    "bars": (lambda f, out: quorin("bars", "--gif", "b.gif", "--data", out, RD),
             ["taxon", "label"]),
    "trace": (lambda f, out: quorin("trace", "--gif", "t.gif", "--data", out, RD),
              ["x_taxon", "y_taxon"]),
    "diversity": (lambda f, out: quorin("diversity", "--x", "NumGeno", "--y", "GenoDiv",
                                        "--gif", "d.gif", "--data-out", out, RD), []),
    "diversity_time": (lambda f, out: quorin("diversity", "--x", "Time", "--y", "SizeDiv",
                                             "--gif", "d.gif", "--data-out", out, RD), []),
    "abundance": (lambda f, out: quorin("plot", "abundance", "--every", "20", "--data", out,
                                        "--output", "a.png", RD), ["taxon"]),
    "genotypes": (lambda f, out: quorin("genotypes", "--genome", "--format", f, "--output", out,
                                        GB), ["genotype", "label", "parent", "genome"]),
    "lineage": (lambda f, out: quorin("lineage", "--run", RD, "--dominant", "--format", f,
                                      "--output", out, GB), ["genotype", "parent"]),
    # The phylogeny's formats are the ALife CSV and JSON.
    "phylogeny": (lambda f, out: quorin("phylogeny", "--run", RD, "--format",
                                        {"csv": "alife", "json": "json"}[f], "--output", out, GB),
                  ["genotype", "label"]),
    "phylogeny_edges": (lambda f, out: quorin("phylogeny", "--format", "edges", "--output", out,
                                              GB), ["Parent", "Identity"]),
    "phylogeny_metrics": (lambda f, out: quorin("phylogeny", "--run", RD, "--metrics", "--every",
                                                "50", "--format", f, "--output", out, GB), []),
    "muller": (lambda f, out: quorin("plot", "muller", "--genebank", GB, "--every", "20",
                                     "--data", out, "--output", "m.png", RD), ["genotype"]),
}
READERS = {"tsv": pd.read_table, "csv": pd.read_csv, "json": pd.read_json}
FORMATS = {"phylogeny": ["csv", "json"], "phylogeny_edges": ["csv"]}
# Members of a JSON record that are lists or objects, by table.
NESTED = {"probe": {"window"}, "phylogeny": {"ancestor_list"}}


def flat_records(path, name):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    check(isinstance(doc, list) and doc and all(isinstance(r, dict) for r in doc),
          f"{name}: JSON is not a non-empty array of records")
    for record in doc:
        for key, value in record.items():
            nested = isinstance(value, (dict, list))
            check(not nested or key in NESTED.get(name, ()), f"{name}: JSON record nests {key}")


def columns_by_attribute(frame, name):
    reserved = set(dir(pd.DataFrame))
    for col in frame.columns:
        check(col.isidentifier() and not keyword.iskeyword(col) and col not in reserved
              and col not in R_RESERVED, f"{name}: column {col} is not a plain name")
        check(isinstance(getattr(frame, col, None), pd.Series),
              f"{name}: column {col} is not reached as an attribute")
        check(not pd.api.types.is_datetime64_any_dtype(frame[col]) or col.endswith("_time"),
              f"{name}: column {col} read as a date")


def main():
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        quorin("demo", "demo")
        quorin("run-info", RD)
        for name, (make, texts) in TABLES.items():
            frames = {}
            formats = FORMATS.get(name, list(READERS))
            for fmt in formats:
                path = f"{name}.{fmt}"
                make(fmt, path)
                frames[fmt] = READERS[fmt](path)
                columns_by_attribute(frames[fmt], f"{name}.{fmt}")
                if fmt == "json":
                    flat_records(path, name)
                    # The numbers themselves, as the text formats give them.
                    frames[fmt] = pd.read_json(path, convert_dates=False)
            tsv = frames[formats[0]]
            check(len(tsv) > 0, f"{name}: no rows")
            for fmt in formats[1:]:
                # The lists stay lists in JSON; the text formats write them
                # as text.
                nested = NESTED.get(name, set())
                shared = [c for c in tsv.columns if c not in nested]
                other = frames[fmt]
                check(sorted(set(other.columns) - nested) == sorted(shared),
                      f"{name}: {fmt} columns {list(other.columns)} differ from "
                      f"{list(tsv.columns)}")
                # Empty texts (the label of a size class) read as NaN from
                # TSV and CSV, as "" from JSON.
                try:
                    pd.testing.assert_frame_equal(
                        tsv[shared].fillna(""), other[shared].fillna(""), check_dtype=False)
                except (AssertionError, KeyError) as e:
                    check(False, f"{name}: {fmt} frame differs from {formats[0]}'s: {e}")
            for col in texts:
                values = tsv[col].dropna()
                check(tsv[col].dtype == object and all(isinstance(v, str) for v in values),
                      f"{name}: {col} not read as text")
            if "whole_run" in tsv.columns:
                check(tsv.whole_run.dtype == bool, f"{name}: whole_run is not true/false")
                whole, windows = tsv[tsv.whole_run], tsv[~tsv.whole_run]
                check(len(whole) > 0 and len(windows) > 0, f"{name}: whole-run rows not apart")
                check((whole.window == 0).all() and (windows.window > 0).all(),
                      f"{name}: window numbers")
                check((windows.window_end > windows.window_start).all(),
                      f"{name}: a window that ends before it starts")
                check((tsv.window_start_millions * 1e6 - tsv.window_start).abs().max() < 1e-3,
                      f"{name}: window_start_millions is not window_start in millions")
            if name == "template":
                check(tsv.template.str.fullmatch("nop[01]+").all(), "template: not nop0011 texts")
        # Diversity has one time column, whatever the variables.
        div = pd.read_table("diversity_time.tsv")
        check(list(div.columns) == ["time", "SizeDiv"], f"diversity: columns {list(div.columns)}")
    for failure in FAILURES:
        print(failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
