"""The sheet of a sweep: one row per run, read by the Snakefile and by the
Slurm array scripts alike, so both run a row the same way.

Columns: `run` (its name, required); `rundir` and `gbdir`, the run's
directories (when `rundir` is empty the run is made by `quorin demo` from
its `seed`, with `demo_events` events, under runs/RUN); every other column
is a tag of the run, given to each table as --tag KEY=VALUE.
"""

import csv
import os
import subprocess
import sys

NOT_TAGS = {"run", "rundir", "gbdir", "demo_events"}
DEMO_EVENTS = "20000"


def read_sheet(path):
    """The rows of the sheet, each a dict, in order; refuses a sheet
    without a run column or with a run named twice."""
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    names = [r.get("run", "") for r in rows]
    if not rows or any(not n for n in names):
        raise ValueError(f"{path}: every row needs a run name (a column 'run')")
    if len(set(names)) != len(names):
        raise ValueError(f"{path}: a run is named twice")
    return rows


def is_demo(row):
    return not row.get("rundir")


def rundir(row):
    return row["rundir"] if row.get("rundir") else os.path.join("runs", row["run"], "ovrana", "rd")


def gbdir(row):
    if row.get("gbdir"):
        return row["gbdir"]
    parent = os.path.dirname(os.path.normpath(rundir(row)))
    return os.path.join(parent, "gb")


def tags(row):
    """--tag KEY=VALUE for each tag column, run first."""
    args = ["--tag", "run=" + row["run"]]
    for key, value in row.items():
        if key not in NOT_TAGS and key is not None:
            args += ["--tag", f"{key}={value}"]
    return args


def demo_command(quorin, row):
    return [quorin, "demo", os.path.join("runs", row["run"]), "--seed", row["seed"],
            "--events", row.get("demo_events") or DEMO_EVENTS, "--quiet"]


def run_commands(quorin, row, results, every):
    """The commands of one run, each a list of arguments, in order."""
    out = os.path.join(results, row["run"])
    rd, gb = rundir(row), gbdir(row)
    return [
        [quorin, "run-info", "--quiet", rd],
        [quorin, "summary", *tags(row), "--output", os.path.join(out, "summary.tsv"), rd],
        [quorin, "counts", "--every", every, *tags(row), "--provenance",
         os.path.join(out, "counts.provenance.json"), "--output",
         os.path.join(out, "counts.tsv"), rd],
        [quorin, "phylogeny", "--metrics", "--run", rd, "--every", every, *tags(row),
         "--output", os.path.join(out, "metrics.tsv"), gb],
        [quorin, "plot", "abundance", "--output", os.path.join(out, "abundance.png"), rd],
    ]


def compared_table(results, metric):
    """The merged table a metric is compared from: a class's counts from
    counts, the creatures alive and pd from the phylogenetic metrics."""
    return os.path.join(results, "counts.tsv" if metric.startswith("abundance:") else "metrics.tsv")


def gather_commands(quorin, rows, results, metric, by):
    per_run = lambda name: [os.path.join(results, r["run"], name) for r in rows]
    compare = [quorin, "plot", "compare", "--metric", metric, "--by", by]
    table = compared_table(results, metric)
    return [
        [quorin, "merge", "--output", os.path.join(results, "counts.tsv"), *per_run("counts.tsv")],
        [quorin, "merge", "--output", os.path.join(results, "metrics.tsv"),
         *per_run("metrics.tsv")],
        [*compare, "--output", os.path.join(results, "compare.png"), table],
        [*compare, "--output", os.path.join(results, "compare.svg"), table],
    ]


def main(argv):
    """For the Slurm scripts: `sheet.py run SHEET N` runs row N (from 1),
    `sheet.py gather SHEET` merges and draws. QUORIN names the program
    (quorin on PATH by default), RESULTS the folder (results), EVERY the
    window in millions (1), METRIC and BY the comparison (living by
    treatment). Commands run as argument lists, never through a shell."""
    quorin = os.environ.get("QUORIN", "quorin")
    results = os.environ.get("RESULTS", "results")
    rows = read_sheet(argv[2])
    if argv[1] == "run":
        row = rows[int(argv[3]) - 1]
        os.makedirs(os.path.join(results, row["run"]), exist_ok=True)
        commands = ([demo_command(quorin, row)] if is_demo(row) else []) + run_commands(
            quorin, row, results, os.environ.get("EVERY", "1"))
    else:
        commands = gather_commands(quorin, rows, results, os.environ.get("METRIC", "living"),
                                   os.environ.get("BY", "treatment"))
    for command in commands:
        subprocess.run(command, check=True)


if __name__ == "__main__":
    main(sys.argv)
