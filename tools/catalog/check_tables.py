#!/usr/bin/env python3
"""Holds every per-type table to its own dimension columns and to the catalog's rules.

Each row's section is rebuilt from the dimensions its table carries (geometry.py): A, Ix and an
angle's centroid distance must agree with it within the rounding of the printed figure, Wx must
be Ix over the distance to the farthest fibre, Ts and Tf the web and flange thickness in cm, P
the mass of A at 7850 kg/m3, and Sx (always computed) the section's first moment of its part
above the centroid, as rounded. The catalog's H and B (generate_catalog.SECTION_COLUMNS) must be
present, positive and the section's own depth and width. Exit status 1 and one line per fault
when anything is off.

    check_tables.py [DIRECTORY]
"""
import collections
import decimal
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean when CTest runs this
import geometry as G  # noqa: E402
from generate_catalog import section_sizes, tables  # noqa: E402

PROPERTIES = ['A', 'Ix', 'Wx', 'Sx', 'Ts', 'Tf', 'P']
STEEL_MASS = 0.785  # kg/m per cm2 of area


def _cm(row, *names):
    return [float(row[n]) / 10 for n in names]


def _slope(row):
    return float(row.get('slope') or 0)


def _channel(row):
    return G.channel(*_cm(row, 'h', 'b', 's', 't', 'R', 'r'), slope=_slope(row))


def _i_beam(row):
    return G.i_beam(*_cm(row, 'h', 'b', 's', 't', 'R', 'r'), slope=_slope(row))


def _bent(row):
    return G.bent_channel(*_cm(row, 'h', 'b', 't', 'r'), lip=float(row.get('a') or 0) / 10)


def _square(row):
    a, t, R, r = _cm(row, 'a', 't', 'R', 'r')
    return G.hollow_rect(a, a, t, R, r)


# The section of a row of each type, from the dimension columns (mm) of its table.
SHAPES = {
    0: lambda row: G.angle(*_cm(row, 'b', 'b', 't', 'R', 'r')),
    1: lambda row: G.angle(*_cm(row, 'B', 'b', 't', 'R', 'r')),
    2: _channel, 3: _channel, 5: _bent, 6: _bent,
    **{i: _i_beam for i in (7, 8, 9, 10, 11, 13, 14, 15, 16)},
    **{i: (lambda row: G.tee(*_cm(row, 'H', 'b', 's', 't', 'R'))) for i in (17, 18, 19)},
    20: _bent, 21: _bent, 22: _bent,
    23: lambda row: G.tube(*_cm(row, 'D', 't')), 24: lambda row: G.tube(*_cm(row, 'D', 't')),
    25: _square, 27: _square, 29: _square,
    **{i: (lambda row: G.hollow_rect(*_cm(row, 'h', 'b', 't', 'R', 'r'))) for i in (26, 28, 30)},
}
# Angles carry their centroid distance from the back of the lying leg.
CENTROID = {0: 'z0', 1: 'y0'}

# How closely a table's figures follow its section beyond the rounding of the printed digits:
# (absolute, relative) slack. The ГОСТ angle tables reproduce their geometry to 0.01; the other
# rolled tables, printed to 3-4 digits, to a few parts in 10^4; ГОСТ 8278 uses its own
# approximations of the bends (0.4 %); EN 10219 figures are a mill's to 0.2 %; computed rows
# are exact up to their rounding.
TOLERANCE = collections.defaultdict(lambda: (0.0, 1e-4), {
    0: (0.01, 1e-5), 1: (0.01, 1e-5),
    **{i: (0.01, 3e-4) for i in (2, 3, 7, 8, 9, 10, 11, 13, 14, 15, 16)},
    5: (0.0, 5e-3), 6: (0.0, 5e-3), 25: (0.0, 2e-3), 26: (0.0, 2e-3),
})
# Tables that cut their figures to the printed digits instead of rounding them.
TRUNCATED = {28}


def sig(x, n=4):
    """A computed figure to n significant digits."""
    return float('%.*g' % (n, x))


def first_moment(index, row):
    """Sx of the row's section in cm3, to four significant digits like the other computed figures."""
    return sig(SHAPES[index](row).sx())


def half_unit(text):
    """Half a unit in the last printed digit: '88.58' -> 0.005, '10850' -> 5."""
    return 0.5 * 10.0 ** decimal.Decimal(text.strip()).normalize().as_tuple().exponent


def row_faults(index, row):
    """(field, text) for each figure of the row that its own dimensions contradict."""
    faults = []
    section = SHAPES[index](row)
    slack_abs, slack_rel = TOLERANCE[index]

    def unit(field):
        return half_unit(row[field]) * (2 if index in TRUNCATED else 1)

    def compare(field, exact, extra=0.0):
        printed = float(row[field])
        if abs(printed - exact) > unit(field) + slack_abs + slack_rel * abs(exact) + extra:
            faults.append((field, '%s %s, the section gives %.6g' % (field, row[field], exact)))

    compare('A', section.area)
    compare('Ix', section.ix)
    centroid = CENTROID.get(index)
    if centroid:
        compare(centroid, section.yc)
    # Ix printed to its own digits, and an angle's Wx taken from its printed centroid distance.
    distance = max(section.ymax - section.yc, section.yc - section.ymin)
    ix_over_distance = float(row['Ix']) / distance
    compare('Wx', ix_over_distance, unit('Ix') / distance
            + (ix_over_distance * 0.005 / distance if centroid else 0.0))
    compare('P', STEEL_MASS * float(row['A']), STEEL_MASS * unit('A'))
    # Sx is always computed: only its rounding to 4 digits may separate it from the section.
    sx = section.sx()
    if abs(float(row['Sx']) - sx) > 0.5000001 * 10.0 ** (math.floor(math.log10(sx)) - 3):
        faults.append(('Sx', 'Sx %s, the section gives %.6g' % (row['Sx'], sx)))
    sizes = dict(section_sizes(index, row))
    for field, extent, what in (('H', section.ymax - section.ymin, 'depth'), ('B', section.width, 'width')):
        if abs(float(sizes[field]) - 10 * extent) > 1e-6:
            faults.append((field, '%s %s mm is not the section\'s %s %.6g mm' % (field, sizes[field], what, 10 * extent)))
    web = 's' if 's' in row else 't'
    for field, dimension in (('Ts', web), ('Tf', 't')):
        if abs(float(row[field]) - float(row[dimension]) / 10) > 1e-9:
            faults.append((field, '%s %s is not the %s thickness %s mm in cm'
                           % (field, row[field], 'web' if field == 'Ts' else 'flange', row[dimension])))
    return faults


def _positive(text):
    try:
        return float(text) > 0
    except (TypeError, ValueError):
        return False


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
            bad = [k for k in PROPERTIES if not _positive(r.get(k))]
            if bad:
                faults += ['%s %s: %s %r is not a positive number' % (name, d, k, r.get(k)) for k in bad]
                continue
            v = {k: float(r[k]) for k in PROPERTIES}
            try:
                section_sizes(index, r)
            except ValueError as e:  # the section cannot be built without them
                faults.append('%s %s: %s' % (name, d, e))
                continue
            faults += ['%s %s: %s' % (name, d, text) for _, text in row_faults(index, r)]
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
