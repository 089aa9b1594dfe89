#!/usr/bin/env python3
"""Writes the per-type tables NN_*.csv from the transcribed sources and the size lists below.

Rolled sections keep the figures their standards print; where a table prints no Wx or mass,
Wx is Ix over the distance to the farthest fibre and P = A x 7850 kg/m3. Cold-formed, welded
and cut sections are computed from their dimensions. Every row is held to its own section
(check_tables.row_faults) before it is written: a printed figure the section contradicts stops
the run unless MISPRINTS names it with the figure the section gives.

    derive_tables.py            rewrite the tables
    derive_tables.py --check    fail if the tables differ from what the sources give

Run it after editing a source; generate_catalog.py then turns the tables into the catalog.
"""
import csv
import filecmp
import glob
import os
import sys
import tempfile

sys.dont_write_bytecode = True
import check_tables  # noqa: E402
import geometry as G  # noqa: E402
from check_tables import first_moment, sig  # noqa: E402
from generate_catalog import program_types  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, 'sources')
TYPES = program_types()
PROPERTY_COLUMNS = ['A', 'Ix', 'Wx', 'Sx', 'Ts', 'Tf', 'P', 'series', 'note']

# Printed figures that their own section contradicts, and the figure kept instead: the section
# gives it, and a second printed quantity (Wx, the mass or another source) agrees where noted.
MISPRINTS = {
    # ГОСТ 8509-93
    (0, '90x90x9', 'A'): ('15.56', 'the other source prints 15.6'),
    (0, '90x90x12', 'Wx'): ('23.65', ''),
    (0, '160x160x14', 'A'): ('43.27', 'sources print 43.3 and 43.57'),
    (0, '200x200x20', 'Ix'): ('2871.17', ''),
    (0, '220x220x14', 'z0'): ('5.94', 'Wx 175.2 = Ix / (22 - 5.935)'),
    # ГОСТ 8510-86
    (1, '30x20x3', 'Wx'): ('0.63', ''),
    (1, '80x60x8', 'Wx'): ('12.29', ''),
    (1, '100x63x10', 'Ix'): ('153.83', ''),
    (1, '125x80x8', 'A'): ('15.96', ''),
    (1, '125x80x8', 'P'): ('12.53', '0.785 A'),
    # the textbook page of ТУ 36-2287-80 rectangular profiles
    (28, '140x100x7', 'Ix'): ('853.1', 'Wx 121.8 x 7 cm = 853'),
    (28, '160x80x6', 'Wx'): ('111.7', 'Ix / 8 cm'),
}


def fmt(x):
    """A figure as the table writes it: printed text as it stands, a number in its shortest form."""
    if isinstance(x, str):
        return x.strip()
    x = float(x)
    return str(int(x)) if x == int(x) else repr(x)


def mass(area, fine=False):
    # Two decimals, as the standards print it; small tubes get three, where two would miss 1 %.
    p = area * 0.785
    return round(p, 3 if fine and p < 1 else 2)


def read_source(name):
    """Rows of a source table as printed (texts)."""
    with open(os.path.join(SRC, name), encoding='utf-8') as f:
        return list(csv.DictReader(line for line in f if not line.startswith('#')))


class Table:
    def __init__(self, index, slug, header, dims):
        self.index, self.slug, self.header = index, slug, header
        self.columns = ['designation'] + dims + PROPERTY_COLUMNS
        self.rows = []

    def add(self, designation, series, note='', **figures):
        """Adds a row after holding it to its own section; Ts, Tf and Sx follow the dimensions."""
        row = {k: fmt(v) for k, v in figures.items()}
        row.update(designation=designation, series=series)
        row['Ts'] = fmt(round(float(row['s' if 's' in row else 't']) / 10, 4))
        row['Tf'] = fmt(round(float(row['t']) / 10, 4))
        # No table prints Sx for every row, so every row's comes from its section.
        row['Sx'] = fmt(first_moment(self.index, row))
        notes = [note] if note else []
        for (index, name, field), (value, reason) in MISPRINTS.items():
            if (index, name) == (self.index, designation):
                notes.append('%s printed %s, the section gives %s%s'
                             % (field, row[field], value, ' (%s)' % reason if reason else ''))
                row[field] = value
        faults = check_tables.row_faults(self.index, row)
        if faults:
            sys.exit('%s %s: %s' % (TYPES[self.index], designation, '; '.join(text for _, text in faults)))
        row['note'] = '; '.join(notes)
        self.rows.append(row)

    def add_computed(self, designation, series, section, fine_mass=False, note='', **dims):
        self.add(designation, series, note, **dims, A=round(section.area, 2), Ix=sig(section.ix),
                 Wx=sig(section.wx()), P=mass(round(section.area, 2), fine_mass))

    def write(self, directory):
        path = os.path.join(directory, '%02d_%s.csv' % (self.index, self.slug))
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write('# type: %s\n' % TYPES[self.index])
            for line in self.header.strip().splitlines():
                f.write('# %s\n' % line.strip())
            f.write('# Units: dimensions mm, A cm2, Ix cm4, Wx cm3, Sx cm3, Ts and Tf cm, P kg/m; note: what is'
                    ' not as printed.\n')
            f.write('# Sx: first moment of the part above the centroidal axis x-x about it, computed from the'
                    ' dimensions.\n')
            w = csv.DictWriter(f, self.columns, lineterminator='\n')
            w.writeheader()
            w.writerows(self.rows)


def nominal(designation):
    """'70Ш3' -> '70Ш': the variants of one nominal size form a series."""
    return designation.rstrip('0123456789')


def corrections(note):
    """The corrections a source's note records of the figures shipped (its other remarks stay there)."""
    return ' | '.join(part for part in note.split(' | ')
                      if 'orrected' in part.lower() and not part.startswith(('CORRECTED Iy', 'CORRECTED Wy')))


# ---- rolled sections with printed figures ----------------------------------------------------

def equal_angles():
    t = Table(0, 'angles_equal_gost8509', '''
source: ГОСТ 8509-93, Table 1 (equal-leg angles), all 117 sizes: sources/gost8509_93.csv, gathered from
nickbarban/sortament and pyltsin/design_repo (its "# source:" lines); A, Ix (x-x, parallel to a leg),
z0, Wx = Ix / (b - z0) and the mass as printed, 250x35 only A and Ix printed (z0, Wx, P computed).
size list: confirmed, every size of the standard's list that either source prints.
series: one leg size; Ix grows with the thickness.''', ['b', 't', 'R', 'r', 'z0'])
    for r in read_source('gost8509_93.csv'):
        computed = 'z0:geometry' in r['value_sources']
        t.add(r['designation'].lstrip('L'), 'L%s' % r['b_mm'],
              'z0, Wx and P computed from the section: the table prints only A and Ix' if computed
              else corrections(r['note']),
              b=r['b_mm'], t=r['t_mm'], R=r['R_mm'], r=r['r_mm'], z0=r['z0_cm'],
              A=r['A_cm2'], Ix=r['Ix_cm4'], Wx=r['Wx_cm3'], P=r['mass_kg_m'])
    return t


def unequal_angles():
    t = Table(1, 'angles_unequal_gost8510', '''
source: ГОСТ 8510-86, Table 1 (unequal-leg angles) up to 200x125: sources/gost8510_86.csv, gathered from
nickbarban/sortament and checked against pyltsin/design_repo; A, Ix, y0, Wx and the mass as printed.
Ix is about x-x, the axis parallel to the short leg (long leg upright, the larger moment); y0 is the
centroid's distance from the back of the short leg; Wx = Ix / (B - y0).
250x160 (t = 12, 16, 18, 20): no published copy found; computed from the section with R = 18, r = 6 mm
(sources/gost8510_86_250x160_computed.csv), marked in the note.
size list: confirmed up to 200x125; 250x160 from the standard's size list, figures computed.
series: one pair of leg sizes; Ix grows with the thickness.''', ['B', 'b', 't', 'R', 'r', 'y0'])
    for name, note in (('gost8510_86.csv', None),
                       ('gost8510_86_250x160_computed.csv',
                        'computed from the section (R = 18, r = 6 mm): no published table found')):
        for r in read_source(name):
            t.add(r['designation'].lstrip('L'), 'L%sx%s' % (r['B_mm'], r['b_mm']),
                  note or corrections(r['note']),
                  B=r['B_mm'], b=r['b_mm'], t=r['t_mm'], R=r['R_mm'], r=r['r_mm'], y0=r['y0_cm'],
                  A=r['A_cm2'], Ix=r['Ix_cm4'], Wx=r['Wx_cm3'], P=r['mass_kg_m'])
    return t


def parallel_channels():
    t = Table(3, 'channels_parallel_gost8240', '''
source: ГОСТ 8240-97, Table 2 (channels with parallel flange faces, series П), all 18 sizes:
sources/gost8240_97_p.csv, gathered from pyltsin/design_repo and nickbarban/sortament (two sources
agree on every shared field); A, Ix, Wx and the mass as printed.
size list: confirmed.
series: the whole table; Ix grows along it.''', ['h', 'b', 's', 't', 'R', 'r'])
    for r in read_source('gost8240_97_p.csv'):
        t.add(r['designation'], 'П', corrections(r['note']),
              **{k: r[k + '_mm'] for k in ('h', 'b', 's', 't', 'R', 'r')},
              A=r['A_cm2'], Ix=r['Ix_cm4'], Wx=r['Wx_cm3'], P=r['mass_kg_m'])
    return t


def symmetric(index, slug, header, source, series, slope=None):
    """Channels and I-beams from a source printing A and Ix: Wx = 2 Ix / h, P = 0.785 A."""
    dims = ['h', 'b', 's', 't', 'R', 'r'] + (['slope'] if slope is not None else [])
    t = Table(index, slug, header, dims)
    for r in read_source(source):
        extra = {'slope': slope} if slope is not None else {}
        t.add(r['designation'], series(r['designation']),
              **{k: r[k] for k in ('h', 'b', 's', 't', 'R', 'r')}, **extra,
              A=r['A'], Ix=r['Ix'], Wx=sig(2 * float(r['Ix']) / (float(r['h']) / 10)), P=mass(float(r['A'])))
    return t


def rolled():
    ts = [symmetric(2, 'channels_sloped_gost8240', '''
source: ГОСТ 8240-97, Table 1 (channels with sloped flanges, series У). A and Ix as printed,
transcribed from pyltsin/design_repo Steel/SortamentData/gost824097(u).csv. t is the flange thickness
midway along b - s; the inner flange faces slope 10 %. Wx = 2 Ix / h.
series: the whole table; Ix grows along it.''', 'gost8240_u.csv', lambda d: 'У', slope=0.1),
          symmetric(7, 'ibeams_sloped_gost8239', '''
source: ГОСТ 8239-89, Table 1 (I-beams with sloped flanges). A and Ix as printed, transcribed from
pyltsin/design_repo Steel/SortamentData/gost823989.csv. t is the flange thickness midway along the
outstand; the inner flange faces slope 12 %. Wx = 2 Ix / h.
series: the whole table; Ix grows along it.''', 'gost8239.csv', lambda d: 'I', slope=0.12)]
    for index, kind, src, title in ((8, 'b', 'gost26020_b.csv', 'normal (Б)'),
                                    (9, 'sh', 'gost26020_sh.csv', 'wide-flange (Ш)'),
                                    (10, 'c', 'gost26020_c.csv', 'column (К)'),
                                    (11, 'd', 'gost26020_d.csv', 'additional series (ДБ, ДШ)')):
        ts.append(symmetric(index, 'ibeams_%s_gost26020' % {'b': 'normal', 'sh': 'wide', 'c': 'column',
                                                            'd': 'additional'}[kind], '''
source: ГОСТ 26020-83, %s I-beams. A and Ix as printed, transcribed from
pyltsin/design_repo Steel/SortamentData/gost2602083(%s).csv. Wx = 2 Ix / h.
series: one nominal size (the variants 1, 2, ... of it); Ix grows with the variant.'''
                              % (title, kind), src, nominal))
    ts.append(symmetric(13, 'mbeams_gost19425', '''
source: ГОСТ 19425-74, M-beams for overhead tracks. A and Ix as printed, transcribed from
pyltsin/design_repo Steel/SortamentData/gost1942574.csv. t is the flange thickness midway along the
outstand; the inner flange faces slope 12 %. Wx = 2 Ix / h.
series: the whole table; Ix grows along it.''', 'gost19425.csv', lambda d: 'М', slope=0.12))
    for index, kind, title in ((14, 'b', 'normal (Б)'), (15, 'sh', 'wide-flange (Ш)'), (16, 'c', 'column (К)')):
        ts.append(symmetric(index, 'ibeams_%s_sto_ascm20' % {'b': 'normal', 'sh': 'wide', 'c': 'column'}[kind], '''
source: СТО АСЧМ 20-93, %s I-beams. A and Ix as printed, transcribed from
pyltsin/design_repo Steel/SortamentData/stoaschm2093(%s).csv. Wx = 2 Ix / h.
series: one nominal size; Ix grows with the variant.''' % (title, kind), 'sto_ascm20_%s.csv' % kind, nominal))
    return ts


def bent_channels(index, slug, source, steels):
    t = Table(index, slug, '''
source: ГОСТ 8278-83, bent equal-flange channels, the table for steels %s (its inner bend radius r).
A and Ix as printed, transcribed from pyltsin/design_repo Steel/SortamentData/%s. Wx = 2 Ix / h.
series: one outer size h x b; Ix grows with the thickness.''' % (steels, source), ['h', 'b', 't', 'r'])
    file = {'С235-С245': 'gost8278_l.csv', 'С255-С375': 'gost8278_r.csv'}[steels]
    for r in read_source(file):
        t.add(r['designation'], '%sx%s' % (r['h'], r['b']), **{k: r[k] for k in ('h', 'b', 't', 'r')},
              A=r['A'], Ix=r['Ix'], Wx=sig(2 * float(r['Ix']) / (float(r['h']) / 10)), P=mass(float(r['A'])))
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
        name = '%g%sТ%s' % (float(number) / 2, letter, variant)
        H = float(r['h']) / 2
        section = G.tee(*(float(x) / 10 for x in (H, r['b'], r['s'], r['t'], r['R'])))
        if abs(section.area - float(r['A']) / 2) > 0.015 * section.area:
            sys.exit('%s: half of the beam\'s printed A %s, the tee gives %.4g' % (name, r['A'], section.area))
        t.add_computed(name, nominal(name), section, H=H, b=r['b'], s=r['s'], t=r['t'], R=r['R'])
    return t


# ---- cold-formed and welded sections -----------------------------------------------------------

def corner_radii(t):
    """Outer and inner corner radii of closed profiles, ГОСТ 30245-2003 and EN 10219-2 alike."""
    k = 2.0 if t <= 6 else 2.5 if t <= 10 else 3.0
    return k * t, (k - 1) * t


def radius_class(h, b, t, R):
    # A thicker wall of the next radius class has rounder corners and may lose stiffness.
    return '%gx%g' % (h, b) + ('' if R == 0 else ' R=%gt' % (R / t))


def hollow(index, slug, header, sizes, radii=corner_radii, rect=True, note=''):
    t = Table(index, slug, header, ['h', 'b', 't', 'R', 'r'] if rect else ['a', 't', 'R', 'r'])
    add_hollow(t, sizes, radii, rect, note)
    return t


def add_hollow(t, sizes, radii=corner_radii, rect=True, note=''):
    for (h, b), thicknesses in sizes:
        for th in thicknesses:
            Ro, Ri = radii(th)
            section = G.hollow_rect(h / 10, b / 10, th / 10, Ro / 10, Ri / 10)
            dims = dict(h=h, b=b) if rect else dict(a=h)
            t.add_computed('%gx%gx%g' % (h, b, th), radius_class(h, b, th, Ro), section, note=note,
                           **dims, t=th, R=Ro, r=Ri)


def en10219(index, slug, header, source, rect):
    """Printed rows; a row that its own section contradicts is computed from its dimensions and radii."""
    t = Table(index, slug, header, ['h', 'b', 't', 'R', 'r'] if rect else ['a', 't', 'R', 'r'])
    for r in read_source(source):
        h, b, th, Ro, Ri = (r[k] for k in ('h_mm', 'b_mm', 't_mm', 'r_out_mm', 'r_in_mm'))
        dims = dict(h=h, b=b) if rect else dict(a=h)
        name = '%sx%sx%s' % (h, b, th)
        series = radius_class(float(h), float(b), float(th), float(Ro))
        row = dict(dims, t=th, R=Ro, r=Ri, A=r['A_cm2'], Ix=r['Ix_cm4'], Wx=r['Wx_cm3'], P=r['mass_kg_m'],
                   Ts=fmt(float(th) / 10), Tf=fmt(float(th) / 10))
        row['Sx'] = fmt(first_moment(index, row))
        faults = check_tables.row_faults(index, row)
        if not faults:
            t.add(name, series, **{k: v for k, v in row.items() if k not in ('Ts', 'Tf', 'Sx')})
            continue
        section = G.hollow_rect(*(float(x) / 10 for x in (h, b, th, Ro, Ri)))
        t.add_computed(name, series, section, note='computed from the section: the table prints '
                       + ', '.join(text.split(',')[0] for _, text in faults), **dims, t=th, R=Ro, r=Ri)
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

EN10219_CHS = [(21.3, [2, 2.5, 3]), (26.9, [2, 2.5, 3]), (33.7, [2, 2.5, 3]), (42.4, [2, 2.5, 3, 4]),
               (48.3, [2, 2.5, 3, 4, 5]), (60.3, [2, 2.5, 3, 4, 5]), (76.1, [2, 2.5, 3, 4, 5, 6, 6.3]),
               (88.9, [2, 2.5, 3, 4, 5, 6, 6.3]), (101.6, [2, 2.5, 3, 4, 5, 6, 6.3]),
               (114.3, [2.5, 3, 4, 5, 6, 6.3, 8]), (139.7, [3, 4, 5, 6, 6.3, 8]),
               (168.3, [3, 4, 5, 6, 6.3, 8, 10]), (177.8, [4, 5, 6, 6.3, 8, 10, 12, 12.5]),
               (193.7, [4, 5, 6, 6.3, 8, 10, 12, 12.5]), (219.1, [4, 5, 6, 6.3, 8, 10, 12, 12.5]),
               (244.5, [5, 6, 6.3, 8, 10, 12, 12.5]), (273, [5, 6, 6.3, 8, 10, 12, 12.5]),
               (323.9, [5, 6, 6.3, 8, 10, 12, 12.5]), (355.6, [5, 6, 6.3, 8, 10, 12, 12.5, 16]),
               (406.4, [6, 6.3, 8, 10, 12, 12.5, 16]), (457, [6, 6.3, 8, 10, 12, 12.5, 16])]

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

# ТУ 36-2287-80: recalled lists. The ТУ tabulates its closed profiles with sharp corners.
TU36_SQUARE = [(80, [3, 4]), (100, [3, 4]), (120, [3, 4, 5]), (140, [4, 5]), (160, [4, 5, 6]), (180, [5, 6])]
TU36_RECT_UNCONFIRMED = [((160, 120), [4, 5]), ((180, 140), [5, 6])]


def tu36_rect():
    t = Table(28, 'hollow_rect_tu36_2287', '''
source: ТУ 36-2287-80, rectangular profiles. The textbook sortament page "Сортамент стандартных
профилей", page 7, "Прямоугольные трубы по ТУ 67-2287-80" (sources/tu36_2287_rect.csv): A, Ix, Wx
(its Iy, Wy about the axis parallel to b) and P as printed, sharp corners; it truncates Wx to one decimal.
size list: confirmed by that page: 100x60x3-6, 120x80x3-6, 140x60x4-6, 140x100x4-7, 160x80x4-7.
Not confirmed (recalled; the stored copy of the page ends at 160x80x7): 160x120x4-5, 180x140x5-6,
computed with sharp corners and marked in the note.
series: one outer size; Ix grows with the thickness.''', ['h', 'b', 't', 'R', 'r'])
    for r in read_source('tu36_2287_rect.csv'):
        t.add(r['designation'], '%sx%s' % (r['h'], r['b']), h=r['h'], b=r['b'], t=r['s'], R=0, r=0,
              A=r['A'], Ix=r['Iy'], Wx=r['Wy'], P=r['P'])
    add_hollow(t, TU36_RECT_UNCONFIRMED, radii=lambda th: (0, 0), note='size not confirmed by a published table')
    return t


def computed():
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
    en_header = '''
source: EN 10219-2, cold-formed %s hollow sections: sources/en10219_%s.csv, converted from the %s
entries of xcfem/xc bs_en_10219_profiles.json (a mill catalogue to EN 10219-2; Rautaruukki's own was not
available). A, Ix, Wx and the mass as printed, with that table's corner radii R (outer) and r (inner).
A row whose printed figures its own section contradicts (mostly the mass of small sizes) is computed
from its dimensions and radii, as the standard does, and says so in the note.
size list: confirmed by that table.%s
series: one outer size and corner-radius class; Ix grows with the thickness.'''
    ts.append(en10219(25, 'hollow_square_en10219', en_header % ('square', 'shs', 'CFSHS', ''),
                      'en10219_shs.csv', rect=False))
    ts.append(en10219(26, 'hollow_rect_en10219', en_header % (
        'rectangular', 'rhs', 'RHS', '\nBending about the axis parallel to b (h is the depth).'),
        'en10219_rhs.csv', rect=True))
    ts.append(hollow(27, 'hollow_square_tu36_2287', '''
source: ТУ 36-2287-80, square profiles. Properties computed with sharp corners, as the ТУ tabulates them.
size list: recalled; no size confirmed (no published table of the square profiles was found).
series: one outer size; Ix grows with the thickness.''', [((a, a), ts_) for a, ts_ in TU36_SQUARE],
                      radii=lambda t: (0, 0), rect=False))
    ts.append(tu36_rect())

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
        for D, thicknesses in sizes:
            for th in thicknesses:
                ring = G.tube(D / 10, th / 10)
                t.add('%gx%g' % (D, th), '%g' % D, D=D, t=th, A=sig(ring.area), Ix=sig(ring.ix), Wx=sig(ring.wx()),
                      P=mass(sig(ring.area), fine=True))
        ts.append(t)

    t = Table(20, 'c_sections_gost8282', '''
source: ГОСТ 8282-83, bent equal-flange C-sections (lipped channels). Properties computed from h, b,
lip a, t with the inner bend radius r of ГОСТ 8278-83 for steels С235-С245.
size list: recalled; no size confirmed (no published table of ГОСТ 8282-83 or ТУ 67-559-83 was found).
series: one outer size h x b; Ix grows with the thickness.''', ['h', 'b', 'a', 't', 'r'])
    for h, b, a, th in GOST8282:
        r = bend_radius(th, 'low')
        t.add_computed('%gx%gx%gx%g' % (h, b, a, th), '%gx%g' % (h, b),
                       G.bent_channel(h / 10, b / 10, th / 10, r / 10, lip=a / 10), h=h, b=b, a=a, t=th, r=r)
    ts.append(t)

    for index, group, steels in ((21, 'low', 'С235-С245'), (22, 'high', 'С255-С375')):
        t = Table(index, 'z_sections_%s_gost13229' % ('c235' if group == 'low' else 'c255'), '''
source: ГОСТ 13229-78, bent equal-flange Z-sections, steels %s. Properties computed from h, b, t with
the inner bend radius r of ГОСТ 8278-83 for the same steels; Ix about x-x, the axis parallel to the
flanges (the Z is point-symmetric: Wx = 2 Ix / h).
size list: recalled; no size confirmed (no published table of ГОСТ 13229-78 was found).
series: one outer size h x b; Ix grows with the thickness.''' % steels, ['h', 'b', 't', 'r'])
        for h, b, th in GOST13229:
            r = bend_radius(th, group)
            t.add_computed('%gx%gx%g' % (h, b, th), '%gx%g' % (h, b),
                           G.bent_channel(h / 10, b / 10, th / 10, r / 10), h=h, b=b, t=th, r=r)
        ts.append(t)

    for index, slug, kind in ((4, 'channels_thin_tu14_2_204', 'thin-walled narrow-flange channels'),
                              (12, 'ibeams_thin_tu14_2_205', 'thin-walled narrow-flange I-beams')):
        ts.append(Table(index, slug, '''
source: ТУ 14-2-%s-76, %s.
missing: every size. No public copy of the ТУ's table was found, so the table is left empty rather
than guessed.''' % ('204' if index == 4 else '205', kind), ['h', 'b', 's', 't']))
    return ts


def all_tables():
    tables = [equal_angles(), unequal_angles(), parallel_channels()] + rolled()
    tables.append(bent_channels(5, 'channels_bent_c235_gost8278', 'gost827883(l460).csv', 'С235-С245'))
    tables.append(bent_channels(6, 'channels_bent_c255_gost8278', 'gost827883(r460).csv', 'С255-С375'))
    tables.append(tees(17, 'tees_b_tu14_2_685', 'gost26020_b.csv', 'Б', '60Б'))
    tables.append(tees(18, 'tees_wide_tu14_2_685', 'gost26020_sh.csv', 'Ш', '60Ш'))
    tables.append(tees(19, 'tees_column_tu14_2_685', 'gost26020_c.csv', 'К', '40К'))
    tables += computed()
    assert sorted(t.index for t in tables) == list(range(31))
    rows = {(t.index, row['designation']) for t in tables for row in t.rows}
    stale = [key for key in MISPRINTS if key[:2] not in rows]
    if stale:
        sys.exit('MISPRINTS names rows that no source has: %s' % stale)
    return tables


def main(argv):
    if argv not in ([], ['--check']):
        print(__doc__)
        return 64
    if not argv:
        for t in all_tables():
            t.write(HERE)
        return 0
    with tempfile.TemporaryDirectory() as fresh:
        for t in all_tables():
            t.write(fresh)
        names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(fresh, '[0-9][0-9]_*.csv')))
        present = sorted(os.path.basename(p) for p in glob.glob(os.path.join(HERE, '[0-9][0-9]_*.csv')))
        _, differ, missing = filecmp.cmpfiles(fresh, HERE, names, shallow=False)
        stale = sorted(set(present) - set(names))
    for name in differ + missing + stale:
        print('tools/catalog/%s differs from what the sources give; run derive_tables.py' % name)
    return 1 if differ or missing or stale else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
