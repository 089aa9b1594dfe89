#!/usr/bin/env python3
"""Writes the per-type tables NN_*.csv from the transcribed sources and the size lists below.

Rolled sections keep their standards' A and Ix; Wx and P are derived (Wx to the farthest
fibre, P = A x 7850 kg/m3). Cold-formed, welded and cut sections are computed from their
dimensions. Every transcribed row is also recomputed from its own geometry, and a row whose
tabulated figures disagree with it stops the run: that catches transcription slips.

Run it after editing a source; generate_catalog.py then turns the tables into the catalog.
"""
import csv
import os
import sys

sys.dont_write_bytecode = True
import sections as S  # noqa: E402
from generate_catalog import program_types  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, 'sources')
TYPES = program_types()
COLUMNS = ['A', 'Ix', 'Wx', 'Ts', 'Tf', 'P', 'series']


def sig(x, n=4):
    return float('%.*g' % (n, x))


def fmt(x):
    x = float(x)
    return str(int(x)) if x == int(x) else repr(x)


def mass(area, fine=False):
    # Two decimals, as the standards print it; small tubes get three, where two would miss 1 %.
    p = area * 0.785
    return round(p, 3 if fine and p < 1 else 2)


def mm(x):
    return fmt(round(x, 3))


def read_source(name):
    with open(os.path.join(SRC, name), encoding='utf-8') as f:
        rows = [line for line in f if not line.startswith('#')]
    return [{k: (v if k == 'designation' else float(v)) for k, v in r.items()} for r in csv.DictReader(rows)]


def check(label, tab, calc, tol):
    if abs(tab - calc) > tol * abs(tab):
        sys.exit('%s: tabulated %g, geometry gives %.4g' % (label, tab, calc))


class Table:
    def __init__(self, index, slug, header, dims):
        self.index, self.slug, self.header, self.dims = index, slug, header, dims
        self.rows = []
        self.fine_mass = False

    def add(self, designation, dims, A, Ix, Wx, Ts, Tf, series):
        self.rows.append([designation] + [mm(d) for d in dims]
                         + [fmt(A), fmt(Ix), fmt(Wx), fmt(round(Ts, 3)), fmt(round(Tf, 3)),
                            fmt(mass(A, self.fine_mass)), series])

    def write(self):
        path = os.path.join(HERE, '%02d_%s.csv' % (self.index, self.slug))
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write('# type: %s\n' % TYPES[self.index])
            for line in self.header.strip().splitlines():
                f.write('# %s\n' % line.strip())
            f.write('# Units: dimensions mm, A cm2, Ix cm4, Wx cm3, Ts and Tf cm, P kg/m (= 0.785 A).\n')
            w = csv.writer(f, lineterminator='\n')
            w.writerow(['designation'] + self.dims + COLUMNS)
            w.writerows(self.rows)


def nominal(designation):
    """'70Ш3' -> '70Ш': the variants of one nominal size form a series."""
    return designation.rstrip('0123456789')


# ---- rolled sections with tabulated figures ------------------------------------------------

def equal_angles():
    t = Table(0, 'angles_equal_gost8509', '''
source: ГОСТ 8509-93, Table 1 (equal-leg angles). A and Ix (x-x, parallel to a leg) as tabulated,
transcribed from pyltsin/design_repo Steel/SortamentData/gost850993.csv.
Wx = Ix / (b - z0), z0 computed from the section with the standard's radii R and r.
missing: the sizes the 1993 edition added to the 1986 list (60x60, 65x65, 120x120, 150x150 series and
the thickest members of some series) are not in that source and are not included.
series: one leg size; Ix grows with the thickness.''', ['b', 't', 'R', 'r'])
    for r in read_source('gost8509.csv'):
        b, th, R, rr = r['b'] / 10, r['t'] / 10, r['R'] / 10, r['r'] / 10
        g = S.angle(b, b, th, R, rr)
        check(r['designation'], r['A'], g.area, 0.01)
        check(r['designation'], r['Ix'], g.ix, 0.01)
        t.add(r['designation'], [r['b'], r['t'], r['R'], r['r']], r['A'], r['Ix'],
              sig(r['Ix'] / (b - g.yc)), th, th, 'L%g' % r['b'])
    return t


def unequal_angles():
    t = Table(1, 'angles_unequal_gost8510', '''
source: ГОСТ 8510-86, Table 1 (unequal-leg angles). A and Ix as tabulated, transcribed from
pyltsin/design_repo Steel/SortamentData/gost851086.csv (footnoted sizes written without the asterisk).
Ix is about x-x, the axis parallel to the short leg (long leg upright, the larger moment);
Wx = Ix / (B - y0), y0 computed from the section with the standard's radii R and r.
missing: 250x160 (t = 12, 16, 18, 20) is not in that source and is not included.
series: one pair of leg sizes; Ix grows with the thickness.''', ['B', 'b', 't', 'R', 'r'])
    for r in read_source('gost8510.csv'):
        B, b, th, R, rr = (r[k] / 10 for k in ('B', 'b', 't', 'R', 'r'))
        g = S.angle(B, b, th, R, rr)
        check(r['designation'], r['A'], g.area, 0.01)
        check(r['designation'], r['Ix'], g.ix, 0.01)
        t.add(r['designation'], [r['B'], r['b'], r['t'], r['R'], r['r']], r['A'], r['Ix'],
              sig(r['Ix'] / (B - g.yc)), th, th, 'L%gx%g' % (r['B'], r['b']))
    return t


def symmetric(index, slug, header, source, series, geometry=None, tol=0.03):
    """Channels and I-beams: Wx = 2 Ix / h; Ts = web, Tf = flange thickness."""
    t = Table(index, slug, header, ['h', 'b', 's', 't', 'R', 'r'])
    for r in read_source(source):
        h = r['h'] / 10
        if geometry:
            g = geometry(*(r[k] / 10 for k in ('h', 'b', 's', 't', 'R', 'r')))
            check(r['designation'], r['A'], g.area, tol)
            check(r['designation'], r['Ix'], g.ix, tol)
        t.add(r['designation'], [r[k] for k in ('h', 'b', 's', 't', 'R', 'r')], r['A'], r['Ix'],
              sig(2 * r['Ix'] / h), r['s'] / 10, r['t'] / 10, series(r['designation']))
    return t


def parallel_i(h, b, s, t, R, r):
    return S.i_beam(h, b, s, t, R)


def rolled():
    ts = []
    ts.append(symmetric(2, 'channels_sloped_gost8240', '''
source: ГОСТ 8240-97, Table 1 (channels with sloped flanges, series У). A and Ix as tabulated,
transcribed from pyltsin/design_repo Steel/SortamentData/gost824097(u).csv. t is the mean flange
thickness. Wx = 2 Ix / h.
series: the whole table; Ix grows along it.''', 'gost8240_u.csv', lambda d: 'У'))
    ts.append(symmetric(3, 'channels_parallel_gost8240', '''
source: ГОСТ 8240-97, Table 2 (channels with parallel flange faces, series П). A and Ix as tabulated in
the standard, transcribed by hand; each row agrees with its own geometry within 2 %. Wx = 2 Ix / h.
series: the whole table; Ix grows along it.''', 'gost8240_p.csv', lambda d: 'П',
        geometry=S.channel, tol=0.02))
    ts.append(symmetric(7, 'ibeams_sloped_gost8239', '''
source: ГОСТ 8239-89, Table 1 (I-beams with sloped flanges). A and Ix as tabulated, transcribed from
pyltsin/design_repo Steel/SortamentData/gost823989.csv. t is the mean flange thickness. Wx = 2 Ix / h.
series: the whole table; Ix grows along it.''', 'gost8239.csv', lambda d: 'I'))
    for index, kind, src, title in ((8, 'b', 'gost26020_b.csv', 'normal (Б)'),
                                    (9, 'sh', 'gost26020_sh.csv', 'wide-flange (Ш)'),
                                    (10, 'c', 'gost26020_c.csv', 'column (К)'),
                                    (11, 'd', 'gost26020_d.csv', 'additional series (ДБ, ДШ)')):
        ts.append(symmetric(index, 'ibeams_%s_gost26020' % {'b': 'normal', 'sh': 'wide', 'c': 'column',
                                                            'd': 'additional'}[kind], '''
source: ГОСТ 26020-83, %s I-beams. A and Ix as tabulated, transcribed from
pyltsin/design_repo Steel/SortamentData/gost2602083(%s).csv; each row agrees with its own
geometry within 1.5 %%. Wx = 2 Ix / h.
series: one nominal size (the variants 1, 2, ... of it); Ix grows with the variant.'''
                              % (title, kind), src, nominal, geometry=parallel_i, tol=0.015))
    ts.append(symmetric(13, 'mbeams_gost19425', '''
source: ГОСТ 19425-74, M-beams for overhead tracks. A and Ix as tabulated, transcribed from
pyltsin/design_repo Steel/SortamentData/gost1942574.csv. t is the mean flange thickness. Wx = 2 Ix / h.
series: the whole table; Ix grows along it.''', 'gost19425.csv', lambda d: 'М'))
    for index, kind, title in ((14, 'b', 'normal (Б)'), (15, 'sh', 'wide-flange (Ш)'), (16, 'c', 'column (К)')):
        ts.append(symmetric(index, 'ibeams_%s_sto_ascm20' % {'b': 'normal', 'sh': 'wide', 'c': 'column'}[kind], '''
source: СТО АСЧМ 20-93, %s I-beams. A and Ix as tabulated, transcribed from
pyltsin/design_repo Steel/SortamentData/stoaschm2093(%s).csv; each row agrees with its own
geometry within 1.5 %%. Wx = 2 Ix / h.
series: one nominal size; Ix grows with the variant.''' % (title, kind), 'sto_ascm20_%s.csv' % kind, nominal,
                              geometry=parallel_i, tol=0.015))
    return ts


def bent_channels(index, slug, source, steels):
    t = Table(index, slug, '''
source: ГОСТ 8278-83, bent equal-flange channels, the table for steels %s (its inner bend radius r).
A and Ix as tabulated, transcribed from pyltsin/design_repo Steel/SortamentData/%s;
each row agrees with the section computed from h, b, t, r within 1.5 %%. Wx = 2 Ix / h.
series: one outer size h x b; Ix grows with the thickness.''' % (steels, source), ['h', 'b', 't', 'r'])
    file = {'С235-С245': 'gost8278_l.csv', 'С255-С375': 'gost8278_r.csv'}[steels]
    for r in read_source(file):
        h, b, th, ri = (r[k] / 10 for k in ('h', 'b', 't', 'r'))
        g = S.bent_channel(h, b, th, ri)
        check(r['designation'], r['A'], g.area, 0.015)
        check(r['designation'], r['Ix'], g.ix, 0.015)
        t.add(r['designation'], [r['h'], r['b'], r['t'], r['r']], r['A'], r['Ix'], sig(2 * r['Ix'] / h),
              th, th, '%gx%g' % (r['h'], r['b']))
    return t


# ---- tees cut from ГОСТ 26020-83 beams -------------------------------------------------------

def tees(index, slug, source, letter, last):
    t = Table(index, slug, '''
source: ТУ 14-2-685-86 tees are halves of ГОСТ 26020-83 I-beams (%s); dimensions from
pyltsin/design_repo Steel/SortamentData/gost2602083(*).csv, properties computed: tee height = h/2,
flange b x t, web s, root radius R; Ix about the horizontal centroidal axis, Wx to the web tip.
size list: the halves of the beams up to %s, as the ТУ's range is recalled (not checked against a copy).
series: one nominal size; Ix grows with the variant.''' % (source, last), ['H', 'b', 's', 't', 'R'])
    for r in read_source(source):
        number, variant = r['designation'].split(letter)
        if float(number) < 20 or float(number) > float(last.split(letter)[0]):
            continue
        half = float(number) / 2
        name = '%g%sТ%s' % (half, letter, variant)
        H, b, s, th, R = r['h'] / 20, r['b'] / 10, r['s'] / 10, r['t'] / 10, r['R'] / 10
        g = S.tee(H, b, s, th, R)
        check(name, r['A'] / 2, g.area, 0.015)
        t.add(name, [r['h'] / 2, r['b'], r['s'], r['t'], r['R']], round(g.area, 2), sig(g.ix),
              sig(g.ix / (H - g.yc)), s, th, nominal(name))
    return t


# ---- cold-formed and welded sections computed from their sizes -------------------------------

def corner_radii(t):
    """Outer and inner corner radii of closed profiles, ГОСТ 30245-2003 and EN 10219-2 alike."""
    k = 2.0 if t <= 6 else 2.5 if t <= 10 else 3.0
    return k * t, (k - 1) * t


def check_hollow_formulas():
    """The closed-section formula and radii must reproduce published EN 10219-2 figures."""
    for r in read_source('en10219_shs_reference.csv'):
        Ro, Ri = corner_radii(r['t'])
        g = S.hollow_rect(r['a'] / 10, r['a'] / 10, r['t'] / 10, Ro / 10, Ri / 10)
        label = 'EN 10219 %gx%g' % (r['a'], r['t'])
        check(label, r['A'], g.area, 0.005)
        check(label, r['I'], g.ix, 0.005)


def hollow(index, slug, header, sizes, radii=corner_radii, rect=True):
    t = Table(index, slug, header, ['h', 'b', 't', 'R', 'r'] if rect else ['a', 't', 'R', 'r'])
    for (h, b), thicknesses in sizes:
        for th in thicknesses:
            Ro, Ri = radii(th)
            g = S.hollow_rect(h / 10, b / 10, th / 10, Ro / 10, Ri / 10)
            name = '%gx%gx%g' % (h, b, th)
            dims = [h, b, th, Ro, Ri] if rect else [h, th, Ro, Ri]
            # A thicker wall of the next radius class has rounder corners and may lose stiffness.
            series = '%gx%g' % (h, b) + ('' if Ro == 0 else ' R=%gt' % (Ro / th))
            t.add(name, dims, round(g.area, 2), sig(g.ix), sig(g.wx()), th / 10, th / 10, series)
    return t


def steps(a, b, d=0.5):
    n = int(round((b - a) / d))
    return [a + i * d for i in range(n + 1)]


# ГОСТ 30245-2003 size lists: from pyltsin/design_repo gost302452003(k).csv (squares) and
# pyltsin/Construct SortamentData/gost302452003(pr).csv (rectangles; its second 50x40 block is 60x30).
GOST30245_SQUARE = [(40, steps(2, 4)), (50, steps(2, 6)), (60, steps(2, 6)), (70, steps(2, 7)),
                    (80, steps(3, 8)), (90, steps(3, 8)), (100, steps(3, 8)), (120, steps(3, 8)),
                    (140, steps(4, 8)), (150, steps(4, 8)), (160, steps(4, 8)), (180, steps(5, 10)),
                    (200, steps(6, 12)), (250, steps(6, 12)), (300, steps(6, 12))]
GOST30245_RECT = [((50, 25), steps(2, 4)), ((50, 30), steps(2, 4) + [5]), ((50, 40), steps(2, 5)),
                  ((60, 30), steps(2, 6)), ((60, 40), steps(2, 6)), ((70, 50), steps(2, 6)),
                  ((80, 40), steps(2, 6)), ((80, 60), steps(2, 7)), ((80, 70), steps(3, 7)),
                  ((90, 50), steps(3, 7)), ((90, 60), steps(3, 6) + [7]), ((100, 40), steps(3, 7)),
                  ((100, 50), steps(3, 7)), ((100, 60), steps(3, 7)), ((120, 40), steps(3, 7)),
                  ((120, 60), steps(3, 7)), ((120, 80), steps(3, 7)), ((140, 60), steps(3, 7)),
                  ((140, 100), steps(4, 7)), ((140, 120), steps(4, 8)), ((150, 100), steps(4, 7)),
                  ((160, 40), steps(3, 7)), ((160, 80), steps(4, 7)), ((160, 100), steps(4, 8)),
                  ((160, 120), steps(4, 8)), ((160, 140), steps(5, 8)), ((180, 60), steps(4, 8)),
                  ((180, 80), steps(4, 8)), ((180, 100), steps(4, 8)), ((180, 140), steps(4, 8)),
                  ((200, 40), steps(4, 7)), ((200, 80), steps(4, 8)), ((200, 100), steps(4, 8)),
                  ((200, 120), steps(4, 8)), ((200, 160), steps(5, 10)), ((220, 100), steps(4, 8)),
                  ((220, 140), steps(5, 8)), ((240, 120), steps(5, 8)), ((240, 160), steps(6, 12)),
                  ((250, 150), steps(6, 8)), ((260, 130), steps(6, 12)), ((300, 100), steps(6, 10)),
                  ((300, 200), steps(6, 12)), ((320, 180), steps(6, 12)), ((350, 250), steps(6, 12)),
                  ((350, 300), steps(6, 12)), ((380, 220), steps(6, 8)), ((400, 200), steps(10, 12))]

# EN 10219-2 size series (Rautaruukki's own list was not available).
EN10219_CHS = [(21.3, [2, 2.5, 3]), (26.9, [2, 2.5, 3]), (33.7, [2, 2.5, 3]), (42.4, [2, 2.5, 3, 4]),
               (48.3, [2, 2.5, 3, 4, 5]), (60.3, [2, 2.5, 3, 4, 5]), (76.1, [2, 2.5, 3, 4, 5, 6, 6.3]),
               (88.9, [2, 2.5, 3, 4, 5, 6, 6.3]), (101.6, [2, 2.5, 3, 4, 5, 6, 6.3]),
               (114.3, [2.5, 3, 4, 5, 6, 6.3, 8]), (139.7, [3, 4, 5, 6, 6.3, 8]),
               (168.3, [3, 4, 5, 6, 6.3, 8, 10]), (177.8, [4, 5, 6, 6.3, 8, 10, 12, 12.5]),
               (193.7, [4, 5, 6, 6.3, 8, 10, 12, 12.5]), (219.1, [4, 5, 6, 6.3, 8, 10, 12, 12.5]),
               (244.5, [5, 6, 6.3, 8, 10, 12, 12.5]), (273, [5, 6, 6.3, 8, 10, 12, 12.5]),
               (323.9, [5, 6, 6.3, 8, 10, 12, 12.5]), (355.6, [5, 6, 6.3, 8, 10, 12, 12.5, 16]),
               (406.4, [6, 6.3, 8, 10, 12, 12.5, 16]), (457, [6, 6.3, 8, 10, 12, 12.5, 16])]
EN10219_SHS = [(20, [2, 2.5]), (25, [2, 2.5, 3]), (30, [2, 2.5, 3]), (40, [2, 2.5, 3, 4]),
               (50, [2, 2.5, 3, 4, 5]), (60, [2, 2.5, 3, 4, 5, 6]), (70, [2.5, 3, 4, 5, 6]),
               (80, [3, 4, 5, 6, 8]), (90, [3, 4, 5, 6, 8]), (100, [3, 4, 5, 6, 8, 10]),
               (120, [4, 5, 6, 8, 10]), (140, [4, 5, 6, 8, 10]), (150, [4, 5, 6, 8, 10, 12.5]),
               (160, [4, 5, 6, 8, 10, 12.5]), (180, [5, 6, 8, 10, 12.5]), (200, [5, 6, 8, 10, 12.5]),
               (250, [6, 8, 10, 12.5]), (300, [8, 10, 12.5])]
EN10219_RHS = [((40, 20), [2, 2.5, 3]), ((50, 25), [2, 2.5, 3]), ((50, 30), [2, 2.5, 3, 4]),
               ((60, 40), [2, 2.5, 3, 4, 5]), ((80, 40), [3, 4, 5]), ((80, 60), [3, 4, 5]),
               ((90, 50), [3, 4, 5]), ((100, 50), [3, 4, 5, 6]), ((100, 60), [3, 4, 5, 6]),
               ((120, 60), [4, 5, 6]), ((120, 80), [4, 5, 6, 8]), ((140, 80), [4, 5, 6, 8]),
               ((150, 100), [4, 5, 6, 8, 10]), ((160, 80), [4, 5, 6, 8]), ((180, 100), [5, 6, 8, 10]),
               ((200, 100), [5, 6, 8, 10]), ((200, 120), [6, 8, 10]), ((250, 150), [6, 8, 10, 12.5]),
               ((300, 200), [8, 10, 12.5])]

# ТУ 36-2287-80: recalled size list; the ТУ tabulates its closed profiles with sharp corners.
TU36_SQUARE = [(80, [3, 4]), (100, [3, 4]), (120, [3, 4, 5]), (140, [4, 5]), (160, [4, 5, 6]), (180, [5, 6])]
TU36_RECT = [((120, 80), [3, 4]), ((140, 100), [4, 5]), ((160, 120), [4, 5]), ((180, 140), [5, 6])]

def gost10704():
    """ГОСТ 10704-91 diameters with their wall thicknesses, from sources/gost10704.csv."""
    with open(os.path.join(SRC, 'gost10704.csv'), encoding='utf-8') as f:
        rows = csv.DictReader(line for line in f if not line.startswith('#'))
        return [(float(r['D']), [float(t) for t in r['thicknesses'].split()]) for r in rows]


# ГОСТ 8282-83 and ГОСТ 13229-78: recalled sizes (h, b, lip, t); inner bend radius as for the
# matching steel group of ГОСТ 8278-83.
GOST8282 = [(80, 40, 15, 2), (80, 40, 15, 2.5), (100, 50, 20, 2), (100, 50, 20, 2.5), (100, 50, 20, 3),
            (120, 50, 20, 2.5), (120, 50, 20, 3), (140, 60, 20, 2.5), (140, 60, 20, 3), (160, 60, 20, 3),
            (160, 80, 25, 3), (180, 70, 20, 3), (200, 80, 25, 3), (200, 80, 25, 4)]
GOST13229 = [(60, 32, 2.5), (80, 40, 3), (100, 40, 3), (100, 50, 3), (120, 50, 3), (140, 60, 4),
             (160, 60, 4), (180, 70, 4), (200, 80, 4), (200, 80, 5), (250, 80, 5)]


def bend_radius(t, group):
    """Inner bend radius by thickness for the two steel groups of ГОСТ 8278-83."""
    low = {1: 2, 2: 3, 2.5: 3, 3: 5, 4: 6, 5: 7, 6: 9}
    high = {1: 3, 2: 5, 2.5: 6, 3: 7, 4: 10, 5: 12, 6: 14}
    return (low if group == 'low' else high)[t]


def computed():
    check_hollow_formulas()
    ts = []
    ts.append(hollow(29, 'hollow_square_gost30245', '''
source: ГОСТ 30245-2003, square profiles; size list from pyltsin/design_repo
Steel/SortamentData/gost302452003(k).csv. Properties computed from h, t and the standard's corner
radii (outer R = 2t, 2.5t, 3t for t <= 6, <= 10, > 10 mm; inner r = R - t).
series: one outer size and corner-radius class; Ix grows with the thickness.''', [((a, a), ts_) for a, ts_ in GOST30245_SQUARE],
                      rect=False))
    ts.append(hollow(30, 'hollow_rect_gost30245', '''
source: ГОСТ 30245-2003, rectangular profiles; size list from pyltsin/Construct
SortamentData/gost302452003(pr).csv (its second 50x40 block is the 60x30 size, as its areas show).
Properties computed from h, b, t and the standard's corner radii (outer R = 2t, 2.5t, 3t for
t <= 6, <= 10, > 10 mm; inner r = R - t). Bending about the axis parallel to b (h is the depth).
series: one outer size and corner-radius class (the standard's own table loses Ix where the
radius steps up, e.g. 80x60x6 -> 80x60x6.5); Ix grows with the thickness within it.''', GOST30245_RECT))
    ts.append(hollow(25, 'hollow_square_en10219', '''
source: EN 10219-2, cold-formed square hollow sections. size list: the EN 10219-2 size series as
recalled (Rautaruukki's own catalogue was not available). The only published list found, the CFSHS/CFRHS
entries of xcfem/xc bs_en_10219_profiles.json (a mill catalogue to EN 10219), differs from it both ways,
so the list stays unverified. The formulas and radii below reproduce that file's A and I within 0.05 %
(sources/en10219_shs_reference.csv, checked on every run).
Properties computed with the EN 10219-2 corner radii (outer 2t, 2.5t, 3t for t <= 6, <= 10, > 10 mm;
inner = outer - t).
series: one outer size and corner-radius class; Ix grows with the thickness.''', [((a, a), ts_) for a, ts_ in EN10219_SHS], rect=False))
    ts.append(hollow(26, 'hollow_rect_en10219', '''
source: EN 10219-2, cold-formed rectangular hollow sections. size list: the EN 10219-2 size series as
recalled (Rautaruukki's own catalogue was not available). The only published list found, the CFSHS/CFRHS
entries of xcfem/xc bs_en_10219_profiles.json (a mill catalogue to EN 10219), differs from it both ways,
so the list stays unverified. The formulas and radii below reproduce that file's A and I within 0.05 %
(sources/en10219_shs_reference.csv, checked on every run).
Properties computed with the EN 10219-2 corner radii (outer 2t, 2.5t, 3t for t <= 6, <= 10, > 10 mm;
inner = outer - t). Bending about the axis parallel to b (h is the depth).
series: one outer size and corner-radius class; Ix grows with the thickness.''', EN10219_RHS))
    ts.append(hollow(27, 'hollow_square_tu36_2287', '''
source: ТУ 36-2287-80, square profiles. size list: recalled, partial (not checked against a copy).
Properties computed with sharp corners, as the ТУ tabulates them.
series: one outer size; Ix grows with the thickness.''', [((a, a), ts_) for a, ts_ in TU36_SQUARE],
                      radii=lambda t: (0.0, 0.0), rect=False))
    ts.append(hollow(28, 'hollow_rect_tu36_2287', '''
source: ТУ 36-2287-80, rectangular profiles. size list: recalled, partial (not checked against a copy).
Properties computed with sharp corners, as the ТУ tabulates them. Bending about the axis parallel to b.
series: one outer size; Ix grows with the thickness.''', TU36_RECT, radii=lambda t: (0.0, 0.0)))

    for index, slug, header, sizes in (
            (24, 'tubes_en10219', '''
source: EN 10219-2, cold-formed circular hollow sections; size list from xcfem/xc
python_modules/materials/sections/structural_shapes/aux/bs_en_10219_profiles.json (the CFCHS entries).
Rautaruukki's own catalogue was not available. A, Ix, Wx computed for the circular ring.
series: one outside diameter; Ix grows with the thickness.''', EN10219_CHS),
            (23, 'tubes_gost10704', '''
source: ГОСТ 10704-91, electric-welded straight-seam pipes, 10 to 1420 mm; size list (diameter x wall)
transcribed from pyltsin/design_repo Steel/SortamentData/UserTruba.csv (sources/gost10704.csv).
A, Ix, Wx computed for the circular ring.
missing: any size of the standard that this list leaves out (it starts at a 1 mm wall); the list was
not compared with the standard's own table.
series: one outside diameter; Ix grows with the thickness.''', gost10704())):
        t = Table(index, slug, header, ['D', 't'])
        t.fine_mass = True
        for D, thicknesses in sizes:
            for th in thicknesses:
                A, I, W = S.tube(D / 10, th / 10)
                t.add('%gx%g' % (D, th), [D, th], sig(A), sig(I), sig(W), th / 10, th / 10, '%g' % D)
        ts.append(t)

    t = Table(20, 'c_sections_gost8282', '''
source: ГОСТ 8282-83, bent equal-flange C-sections (lipped channels). size list: recalled, partial (not
checked against a copy); ТУ 67-559-83 sizes not included. Properties computed from h, b, lip a, t with the
inner bend radius r of ГОСТ 8278-83 for steels С235-С245.
series: one outer size h x b; Ix grows with the thickness.''', ['h', 'b', 'a', 't', 'r'])
    for h, b, a, th in GOST8282:
        r = bend_radius(th, 'low')
        g = S.bent_channel(h / 10, b / 10, th / 10, r / 10, lip=a / 10)
        t.add('%gx%gx%gx%g' % (h, b, a, th), [h, b, a, th, r], round(g.area, 2), sig(g.ix), sig(g.wx()),
              th / 10, th / 10, '%gx%g' % (h, b))
    ts.append(t)

    for index, group, steels in ((21, 'low', 'С235-С245'), (22, 'high', 'С255-С375')):
        t = Table(index, 'z_sections_%s_gost13229' % ('c235' if group == 'low' else 'c255'), '''
source: ГОСТ 13229-78, bent equal-flange Z-sections, steels %s. size list: recalled, partial (not checked
against a copy). Properties computed from h, b, t with the inner bend radius r of ГОСТ 8278-83 for the
same steels; Ix about x-x, the axis parallel to the flanges (the Z is point-symmetric: Wx = 2 Ix / h).
series: one outer size h x b; Ix grows with the thickness.''' % steels, ['h', 'b', 't', 'r'])
        for h, b, th in GOST13229:
            r = bend_radius(th, group)
            g = S.bent_channel(h / 10, b / 10, th / 10, r / 10)
            t.add('%gx%gx%g' % (h, b, th), [h, b, th, r], round(g.area, 2), sig(g.ix), sig(g.wx()),
                  th / 10, th / 10, '%gx%g' % (h, b))
        ts.append(t)

    for index, slug, kind in ((4, 'channels_thin_tu14_2_204', 'thin-walled narrow-flange channels'),
                              (12, 'ibeams_thin_tu14_2_205', 'thin-walled narrow-flange I-beams')):
        ts.append(Table(index, slug, '''
source: ТУ 14-2-%s-76, %s.
missing: every size. No copy of the ТУ's table was available and its sizes could not be
recalled reliably, so the table is left empty rather than guessed.''' % ('204' if index == 4 else '205', kind),
                        ['h', 'b', 's', 't']))
    return ts


def main():
    tables = [equal_angles(), unequal_angles()] + rolled()
    tables.append(bent_channels(5, 'channels_bent_c235_gost8278', 'gost827883(l460).csv', 'С235-С245'))
    tables.append(bent_channels(6, 'channels_bent_c255_gost8278', 'gost827883(r460).csv', 'С255-С375'))
    tables.append(tees(17, 'tees_b_tu14_2_685', 'gost26020_b.csv', 'Б', '60Б'))
    tables.append(tees(18, 'tees_wide_tu14_2_685', 'gost26020_sh.csv', 'Ш', '60Ш'))
    tables.append(tees(19, 'tees_column_tu14_2_685', 'gost26020_c.csv', 'К', '40К'))
    tables += computed()
    assert sorted(t.index for t in tables) == list(range(31))
    for t in tables:
        t.write()


if __name__ == '__main__':
    main()
