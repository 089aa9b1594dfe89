#!/usr/bin/env python3
"""Holds every per-type table to its own geometry and to the catalog's rules.

Exit status 1 and one line per fault when anything is off.
"""
import collections
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean when CTest runs this
from generate_catalog import tables  # noqa: E402

# Doubly symmetric sections, with the column that holds their depth.
SYMMETRIC = {**{i: 'h' for i in (7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 26, 28, 30)},
             23: 'D', 24: 'D', 25: 'a', 27: 'a', 29: 'a'}
PROPERTIES = ['A', 'Ix', 'Wx', 'Ts', 'Tf', 'P']


def check(directory):
    faults = []
    found = tables(directory)
    indices = [index for index, *_ in found]
    if indices != list(range(31)):
        faults.append('expected one table for each of the types 0..30, found %s' % indices)
    texts = [text for _, text, *_ in found]
    if len(set(texts)) != len(texts):
        faults.append('two tables name the same type')

    for index, _, rows, comments, path in found:
        name = os.path.basename(path)
        if not rows and not any(c.startswith('# missing: every size') for c in comments):
            faults.append('%s: no rows, and the header does not say why' % name)
        if not any(c.startswith('# source:') for c in comments):
            faults.append('%s: the header names no source' % name)
        seen = collections.Counter(r['designation'] for r in rows)
        faults += ['%s: %s listed %d times' % (name, d, n) for d, n in seen.items() if n > 1]
        last_ix = {}
        for r in rows:
            d = r['designation']
            if not d or "'" in d:
                faults.append('%s: unusable designation %r' % (name, d))
            try:
                v = {k: float(r[k]) for k in PROPERTIES}
            except (TypeError, ValueError):
                faults.append('%s %s: a property is not a number' % (name, d))
                continue
            if min(v.values()) <= 0:
                faults.append('%s %s: a property is not positive' % (name, d))
                continue
            if abs(v['P'] - 0.785 * v['A']) > 0.01 * 0.785 * v['A']:
                faults.append('%s %s: P %g is not 0.785 A = %.4g' % (name, d, v['P'], 0.785 * v['A']))
            if index in SYMMETRIC:
                depth = float(r[SYMMETRIC[index]]) / 10
                expected = 2 * v['Ix'] / depth
                if abs(v['Wx'] - expected) > 0.015 * expected:
                    faults.append('%s %s: Wx %g is not 2 Ix / h = %.4g' % (name, d, v['Wx'], expected))
            series = r['series']
            if series in last_ix and v['Ix'] <= last_ix[series]:
                faults.append('%s %s: Ix %g does not grow within series %s' % (name, d, v['Ix'], series))
            last_ix[series] = v['Ix']
    return faults


def main(argv):
    directory = argv[0] if argv else os.path.dirname(os.path.abspath(__file__))
    faults = check(directory)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
