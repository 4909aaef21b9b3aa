#!/usr/bin/python3
"""Faith's PD and the mean pairwise distance of a set of genotypes, from a
Newick file of quorin's phylogeny read by dendropy, without quorin's code.

usage: dendropy_metrics.py TREES.nwk LIVING.txt
LIVING.txt holds one genotype name a line. Prints "pd mpd" in millions of
instructions (mpd "none" without a pair in one tree), for the tests to
compare with quorin's own numbers.
"""
import sys

import dendropy


def main():
    trees = dendropy.TreeList.get(path=sys.argv[1], schema="newick",
                                  suppress_internal_node_taxa=False,
                                  suppress_leaf_node_taxa=False,
                                  preserve_underscores=True)
    with open(sys.argv[2]) as f:
        living = {line.strip() for line in f if line.strip()}
    pd = 0.0
    pair_sum = 0.0
    pairs = 0
    for tree in trees:
        nodes = {n.taxon.label: n for n in tree.preorder_node_iter() if n.taxon is not None}
        members = [nodes[name] for name in sorted(living) if name in nodes]
        # The edges on the way from each member to the root, each once.
        on_paths = set()
        for n in members:
            for a in n.ancestor_iter(inclusive=True):
                if a.parent_node is not None:
                    on_paths.add(a)
        pd += sum(a.edge.length or 0.0 for a in on_paths)
        depth = {n: n.distance_from_root() for n in members}
        ancestors = {n: set(n.ancestor_iter(inclusive=True)) for n in members}
        for i, a in enumerate(members):
            for b in members[i + 1:]:
                common = next(x for x in b.ancestor_iter(inclusive=True) if x in ancestors[a])
                pair_sum += depth[a] + depth[b] - 2 * common.distance_from_root()
                pairs += 1
    mpd = "none" if pairs == 0 else repr(pair_sum / pairs)
    print(repr(pd), mpd)


if __name__ == "__main__":
    main()
