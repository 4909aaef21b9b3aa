"""The sweep workflow of workflows/ run as it stands with Debian's snakemake
on 2 cores, in a scratch copy: its example sheet makes six demo runs in two
treatments; then the merged counts must be each run's own counts (made
here again, without tags) with the run's tags in front, the comparison
figure must be there as PNG and SVG with one band per treatment, and every
provenance hash must be what sha256sum says of the file.

Usage: many_runs_workflow.py QUORIN SOURCE_DIR
"""

import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

SNAKEMAKE = "/usr/bin/snakemake"


def rows(path):
    with open(path, newline="") as f:
        return list(csv.reader(f, delimiter="\t"))


def main():
    quorin, source = sys.argv[1], sys.argv[2]
    if not os.path.exists(SNAKEMAKE):
        print("snakemake is not installed (scripts/setup installs it)")
        return 77
    scratch = tempfile.mkdtemp(prefix="quorin-workflow-")
    try:
        work = os.path.join(scratch, "workflows")
        shutil.copytree(os.path.join(source, "workflows"), work,
                        ignore=shutil.ignore_patterns("runs", "results", ".snakemake", "__pycache__"))
        env = dict(os.environ, PATH=os.path.dirname(quorin) + os.pathsep + os.environ["PATH"])
        subprocess.run([SNAKEMAKE, "--cores", "2", "--quiet"], cwd=work, env=env, check=True)
        results = os.path.join(work, "results")
        with open(os.path.join(work, "example_sheet.csv"), newline="") as f:
            sheet = list(csv.DictReader(f))
        assert len(sheet) == 6 and {r["treatment"] for r in sheet} == {"a", "b"}, sheet

        # Merged counts: each run's rows as counts gives them, tags in front.
        merged = rows(os.path.join(results, "counts.tsv"))
        header, body = merged[0], merged[1:]
        assert header[:3] == ["run", "treatment", "seed"], header
        expected = []
        for r in sheet:
            plain = subprocess.run(
                [quorin, "counts", "--every", "1", os.path.join(work, "runs", r["run"], "ovrana", "rd")],
                check=True, capture_output=True, text=True).stdout
            plain_rows = list(csv.reader(plain.splitlines(), delimiter="\t"))
            assert header[3:] == plain_rows[0], (header, plain_rows[0])
            assert len(plain_rows) > 2, r["run"]
            expected += [[r["run"], r["treatment"], r["seed"]] + row for row in plain_rows[1:]]
        assert body == expected, "merged counts differ from the runs' own counts"

        # The comparison: PNG and SVG, one translucent band per treatment.
        with open(os.path.join(results, "compare.png"), "rb") as f:
            assert f.read(8) == b"\x89PNG\r\n\x1a\n"
        with open(os.path.join(results, "compare.svg")) as f:
            svg = f.read()
        assert svg.count("fill-opacity:0.25") == 2, svg.count("fill-opacity:0.25")
        for t in ("a", "b"):
            assert f"treatment={t} (3)" in svg, t

        # Provenance: each input's size and hash as the file has them.
        for r in sheet:
            with open(os.path.join(results, r["run"], "counts.provenance.json")) as f:
                record = json.load(f)
            assert record["tags"] == {"run": r["run"], "treatment": r["treatment"],
                                      "seed": r["seed"]}, record["tags"]
            assert record["command"][:2] == ["quorin", "counts"], record["command"]
            assert record["inputs"], r["run"]
            for i in record["inputs"]:
                path = os.path.join(work, i["name"])
                sha = subprocess.run(["sha256sum", path], check=True, capture_output=True,
                                     text=True).stdout.split()[0]
                assert i["sha256"] == sha and i["size"] == os.path.getsize(path), i
        print("workflow: 6 runs, merged counts, comparison and provenance checked")
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
