#!/usr/bin/python3
"""The phylogenetic metrics of `quorin phylogeny --metrics` against dendropy.

On demo runs of several seeds, the last row of the metrics (the end of the
run) holds the phylogenetic diversity and the mean pairwise distance that
dendropy gives for the Newick of the same genebank, with the genotypes alive
at the end taken from `quorin counts --genotypes`; the table with --every 0
is that row alone. Bad command lines and runs are refused with nothing
written. usage: phylogeny_metrics.py QUORIN
"""
import csv
import io
import math
import os
import subprocess
import sys
import tempfile

import dendropy


def quorin(*args):
    return subprocess.run([sys.argv[1], *args], check=True, capture_output=True, text=True).stdout


def tsv(text):
    return list(csv.DictReader(io.StringIO(text), delimiter="\t"))


def expected_metrics(newick, living):
    """PD and MPD of the living genotypes, by dendropy, over every tree."""
    trees = dendropy.TreeList.get(data=newick, schema="newick", suppress_internal_node_taxa=False,
                                  suppress_leaf_node_taxa=False, preserve_underscores=True)
    pd, pair_sum, pairs, taxa = 0.0, 0.0, 0, 0
    for tree in trees:
        members = [n for n in tree.preorder_node_iter() if n.taxon.label in living]
        if not members:
            continue
        taxa += len(members)
        # A genotype inside the tree stands as a leaf of its own at distance 0,
        # since dendropy's distances are between leaves; the root joins them so
        # that the subtree reaches it.
        leaves = set()
        for node in members + [tree.seed_node]:
            if node.is_leaf():
                leaves.add(node.taxon)
                continue
            leaf = node.new_child(edge_length=0.0)
            leaf.taxon = tree.taxon_namespace.new_taxon(node.taxon.label + "/self")
            if node in members or node is tree.seed_node:
                leaves.add(leaf.taxon)
        pd += tree.extract_tree_with_taxa(taxa=leaves).length()
        member_taxa = {n.taxon if n.is_leaf() else
                       next(c.taxon for c in n.child_nodes() if c.taxon.label.endswith("/self"))
                       for n in members}
        if len(member_taxa) > 1:
            pdm = tree.phylogenetic_distance_matrix()
            k = len(member_taxa)
            pair_sum += pdm.mean_pairwise_distance(filter_fn=lambda t: t in member_taxa) * k * (k - 1) / 2
            pairs += k * (k - 1) // 2
    return taxa, pd, (pair_sum / pairs if pairs else None)


def main():
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for seed in ("2", "5", "9"):
            run = f"{work}/{seed}"
            quorin("demo", run, "--seed", seed, "--quiet")
            rd, gb = f"{run}/ovrana/rd", f"{run}/ovrana/gb"
            saved = {r["genotype"] for r in tsv(quorin("genotypes", gb))}
            whole = [r for r in tsv(quorin("counts", "--genotypes", "--every", "0", rd))]
            living = {r["taxon"] for r in whole
                      if int(r["count_end"]) > 0 and r["taxon"] in saved}
            alive = sum(int(r["count_end"]) for r in whole)
            rows = tsv(quorin("phylogeny", "--run", rd, "--metrics", "--every", "50", gb))
            last = rows[-1]
            only = tsv(quorin("phylogeny", "--run", rd, "--metrics", "--every", "0", gb))
            taxa, pd, mpd = expected_metrics(quorin("phylogeny", "--format", "newick", gb), living)
            checks = [
                ("rows", len(rows) > 2, len(rows)),
                ("--every 0 is the last row", only == [last], only),
                ("living", int(last["living"]) == alive, (last["living"], alive)),
                ("taxa", int(last["taxa"]) == taxa == len(living), (last["taxa"], taxa)),
                ("pd", math.isclose(float(last["pd"]), pd, rel_tol=1e-9), (last["pd"], pd)),
                ("mpd", (last["mpd"] == "" and mpd is None) or
                 (mpd is not None and math.isclose(float(last["mpd"]), mpd, rel_tol=1e-9)),
                 (last["mpd"], mpd)),
            ]
            for name, ok, values in checks:
                if not ok:
                    print(f"seed {seed}: {name} differs: {values}")
                    failed = True
        failed |= refusals(work, f"{work}/2/ovrana/rd", f"{work}/2/ovrana/gb")
    return 1 if failed else 0


def refusals(work, rd, gb):
    """Bad command lines and runs: the message, the status, no table."""
    unlabelled = f"{work}/unlabelled"
    subprocess.run(["mkdir", "-p", unlabelled], check=True)
    with open(f"{unlabelled}/break.1", "w") as f:
        f.write("0 b 80\n1 b 45\n")
    out = f"{work}/metrics.tsv"
    cases = [
        (["--metrics", gb], 2, "quorin phylogeny: --metrics needs --run RUNDIR"),
        (["--run", rd, "--metrics", "--format", "newick", gb], 2,
         "quorin phylogeny: --format with --metrics must be tsv, csv or json"),
        (["--run", rd, "--metrics", "--every", "x", gb], 2,
         "quorin phylogeny: --every needs a whole number"),
        (["--run", f"{work}/nowhere", "--metrics", "--output", out, gb], 1, "quorin phylogeny: "),
        (["--run", unlabelled, "--metrics", "--output", out, gb], 1,
         "quorin phylogeny: no genotypes in this run: its events carry no labels"),
        (["--run", rd, "--metrics", "--output", out, f"{work}/nowhere"], 1,
         f"quorin phylogeny: no genebank file (NNNN.gen) in {work}/nowhere"),
    ]
    failed = False
    for args, status, message in cases:
        r = subprocess.run([sys.argv[1], "phylogeny", *args], capture_output=True, text=True)
        if r.returncode != status or not r.stderr.startswith(message) or os.path.exists(out):
            print(f"phylogeny {' '.join(args)}: status {r.returncode}, stderr {r.stderr!r}")
            failed = True
    return failed


if __name__ == "__main__":
    sys.exit(main())
