#!/usr/bin/python3
"""The examples of the README and of docs/*.md run as they stand.

Every fenced block whose info string is `sh` or `python` runs, in the order
of its document, in a scratch directory of the document's own, with the
quorin under test first on PATH: `sh` blocks through `bash -e -o pipefail`,
`python` blocks in one namespace per document, with matplotlib drawing
off-screen (MPLBACKEND=Agg). A block that cannot run as it stands (it
installs, builds, or waits at the terminal) is marked `sh no-test` or
`python no-test` and left out; blocks of any other info string (`text`,
`r`) are not run. A block fails the test by a non-zero status or an
exception.

After the README's blocks, its abundance recipe (the frame `points`) must
hold the points of `plot abundance --data` (abundance.tsv): each class the
figure names with its counts, the rest as "other", at the same times.

usage: doc_blocks.py QUORIN README.md DOCS_DIR
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import traceback

FENCE = re.compile(r"^```(\S*)(.*)$")


def blocks(path):
    """(line, info, text) of every fenced block of a Markdown file."""
    found = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    k = 0
    while k < len(lines):
        m = FENCE.match(lines[k])
        if m and (m.group(1) or m.group(2).strip() == ""):
            start = k
            info = (m.group(1) + m.group(2)).strip()
            k += 1
            body = []
            while k < len(lines) and lines[k] != "```":
                body.append(lines[k])
                k += 1
            found.append((start + 1, info, "\n".join(body) + "\n"))
        k += 1
    return found


def check_abundance_recipe(namespace):
    """The README's recipe against the figure's own numbers."""
    import pandas as pd
    points = namespace.get("points")
    if points is None or not os.path.exists("abundance.tsv"):
        return ["README: the abundance recipe or `plot abundance --data` is gone"]
    figure = pd.read_table("abundance.tsv")
    failures = []
    times = sorted(figure.time_millions.unique())
    if [float(t) for t in points.index] != [float(t) for t in times]:
        failures.append(f"README recipe: times {list(points.index)[:5]}... differ from "
                        f"the figure's {times[:5]}...")
        return failures
    for _, row in figure.iterrows():
        at = points.loc[row.time_millions]
        if row.taxon == "other":
            named = figure[(figure.time_millions == row.time_millions)].taxon
            want = at.drop([t for t in named if t in at.index]).sum()
        else:
            want = at.get(row.taxon, 0)
        if want != row.population:
            failures.append(f"README recipe: {row.taxon} at {row.time_millions}: "
                            f"{want}, the figure {row.population}")
    return failures


def run_document(path, quorin, failures):
    namespace = {"__name__": "__doc__"}
    with tempfile.TemporaryDirectory() as work:
        bin_dir = os.path.join(work, ".bin")
        os.mkdir(bin_dir)
        os.symlink(quorin, os.path.join(bin_dir, "quorin"))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"])
        here = os.getcwd()
        os.chdir(work)
        try:
            for line, info, text in blocks(path):
                where = f"{os.path.basename(path)}:{line}"
                if info == "sh":
                    ran = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", text], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                         text=True)
                    if ran.returncode != 0:
                        failures.append(f"{where}: sh block exited {ran.returncode}: "
                                        f"{ran.stderr.strip()}")
                elif info == "python":
                    try:
                        exec(compile(text, where, "exec"), namespace)
                    except Exception:
                        failures.append(f"{where}: python block failed:\n"
                                        f"{traceback.format_exc()}")
            if os.path.basename(path) == "README.md":
                failures.extend(check_abundance_recipe(namespace))
        finally:
            os.chdir(here)


def main():
    os.environ["MPLBACKEND"] = "Agg"
    quorin = os.path.abspath(sys.argv[1])
    documents = [os.path.abspath(sys.argv[2])] + sorted(
        glob.glob(os.path.join(os.path.abspath(sys.argv[3]), "*.md")))
    failures = []
    for path in documents:
        run_document(path, quorin, failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
