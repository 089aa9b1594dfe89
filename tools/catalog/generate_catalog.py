#!/usr/bin/env python3
"""Writes the profile catalog (an XML data packet) from the per-type tables NN_*.csv.

    generate_catalog.py [OUTPUT]        default: data/Sortament.xml of the repository
    generate_catalog.py --check FILE    regenerate into a temporary file, fail if FILE differs

Each ROW carries Type and Marka (texts) and these numbers (fieldtype r8), in this order:

    Ts  cm   web thickness (s; the wall t of bent and hollow sections and tubes)
    Tf  cm   flange thickness (t)
    Ix  cm4  second moment about the bending axis x-x
    Wx  cm3  section modulus about x-x, to the farthest fibre
    P   kg/m mass per metre
    H   mm   overall depth, normal to x-x: h of I-beams, channels, bent channels, C- and
             Z-sections and rectangular hollow sections; a of square hollow sections; D of
             tubes; the tee height H; the leg b of an equal angle; the long leg B of an
             unequal angle (upright: its Ix is about the axis parallel to the short leg)
    B   mm   flange width: b (of one flange of a Z-section, not its overall width); a of
             square hollow sections; D of tubes; the short leg b of an unequal angle
    R   mm   inner radius where web meets flange: the root radius R of rolled sections
             (angles, channels, I-beams, M-beams, tees), the inner bend radius r of bent
             channels, C- and Z-sections, the inner corner radius r of hollow sections.
             Absent where the table gives none (tubes) or gives 0 (the sharp-cornered
             ТУ 36-2287-80 profiles): a missing R reads as "no radius", never as a figure
    Sx  cm3  first moment, about x-x, of the part of the section above it (that of the part
             below is as large): the S of tau = Q S / (I t) at the neutral axis. From the table's
             Sx column, which derive_tables.py computes from the dimensions

H, B and R are the tables' own dimension columns (SECTION_COLUMNS), so they have no second home;
check_tables.py holds Sx, H and B to the section of each row. A row without a positive H or B
stops the run.
"""
import csv
import decimal
import glob
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The program's own list of the type texts; the catalog uses exactly these.
PROGRAM_TYPES = os.path.join(HERE, '..', '..', 'src', 'calc', 'profile_types.h')
DEFAULT_OUTPUT = os.path.join(HERE, '..', '..', 'data', 'Sortament.xml')
NUMERIC = ['Ts', 'Tf', 'Ix', 'Wx', 'P']
SIZES = ['H', 'B', 'R', 'Sx']
# Per type: the table columns (mm) giving the depth H, the flange width B and the inner radius R
# at the web-to-flange junction (None: the table has no radius column).
SECTION_COLUMNS = {
    0: ('b', 'b', 'R'), 1: ('B', 'b', 'R'),
    **{i: ('h', 'b', 'R') for i in (2, 3, 7, 8, 9, 10, 11, 13, 14, 15, 16)},
    4: ('h', 'b', None), 12: ('h', 'b', None),
    **{i: ('h', 'b', 'r') for i in (5, 6, 20, 21, 22, 26, 28, 30)},
    **{i: ('H', 'b', 'R') for i in (17, 18, 19)},
    23: ('D', 'D', None), 24: ('D', 'D', None),
    **{i: ('a', 'a', 'r') for i in (25, 27, 29)},
}

HEADER = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          '<DATAPACKET Version="2.0"><METADATA><FIELDS>\n'
          '<FIELD attrname="Type" fieldtype="string" WIDTH="100"/>'
          '<FIELD attrname="Marka" fieldtype="string" WIDTH="30"/>\n'
          + ''.join('<FIELD attrname="%s" fieldtype="r8"/>' % f for f in NUMERIC + SIZES) + '\n'
          '</FIELDS><PARAMS/></METADATA><ROWDATA>\n')
FOOTER = '</ROWDATA></DATAPACKET>\n'


def number(text):
    """The table's figure in its shortest exact decimal form: '1046.50' -> '1046.5'."""
    try:
        d = decimal.Decimal((text or '').strip())
    except decimal.InvalidOperation:
        d = decimal.Decimal('NaN')
    if not d.is_finite() or d <= 0:
        raise ValueError('not a positive number: %r' % text)
    s = format(d.normalize(), 'f')
    return s


def section_sizes(index, row):
    """[(attribute, text)]: H and B, and R where the table gives a radius above 0.

    ValueError names a missing or non-positive H or B, or a radius that is not a number >= 0.
    """
    depth, width, radius = SECTION_COLUMNS[index]
    sizes = []
    for name, column in (('H', depth), ('B', width)):
        try:
            sizes.append((name, number(row.get(column))))
        except ValueError:
            raise ValueError('%s (column %s) %r is not a positive number' % (name, column, row.get(column)))
    text = (row.get(radius) or '').strip() if radius else ''
    if text:
        try:
            given = decimal.Decimal(text)
        except decimal.InvalidOperation:
            given = decimal.Decimal('NaN')
        if not given.is_finite() or given < 0:
            raise ValueError('R (column %s) %r is not a number >= 0' % (radius, text))
        if given > 0:
            sizes.append(('R', number(text)))
    return sizes


def escape(text):
    return (text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;'))


def program_types():
    """The type texts of the program's type lists, in list order."""
    with open(PROGRAM_TYPES, encoding='utf-8') as f:
        source = f.read()
    return re.findall(r'^\s*"(.*)",\s*$', source.split('kProfileTypeNames', 1)[-1], re.M)


def tables(directory=HERE):
    """(index, type text, rows) for each NN_*.csv in index order; rows are dicts."""
    types = program_types()
    result = []
    for path in sorted(glob.glob(os.path.join(directory, '[0-9][0-9]_*.csv'))):
        index = int(os.path.basename(path)[:2])
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
        comments = [l for l in lines if l.startswith('#')]
        declared = [l[len('# type: '):] for l in comments if l.startswith('# type: ')]
        if index >= len(types) or declared != [types[index]]:
            raise SystemExit('%s: its "# type:" line must name type %d of the program\'s list' % (path, index))
        rows = list(csv.DictReader(l for l in lines if not l.startswith('#')))
        result.append((index, types[index], rows, comments, path))
    return result


def render():
    out = [HEADER]
    for index, type_text, rows, _, _ in tables():
        for r in rows:
            figures = [(f, number(r[f])) for f in NUMERIC] + section_sizes(index, r) + [('Sx', number(r['Sx']))]
            values = ''.join(' %s="%s"' % pair for pair in figures)
            out.append('<ROW Type="%s" Marka="%s"%s/>\n' % (escape(type_text), escape(r['designation']), values))
    out.append(FOOTER)
    return ''.join(out)


def write(path):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(render())


def main(argv):
    if len(argv) == 2 and argv[0] == '--check':
        with tempfile.TemporaryDirectory() as tmp:
            fresh = os.path.join(tmp, 'Sortament.xml')
            write(fresh)
            new = open(fresh, encoding='utf-8').read().splitlines()
        old = open(argv[1], encoding='utf-8').read().splitlines()
        if new != old:
            for n, (a, b) in enumerate(zip(old + [''] * len(new), new + [''] * len(old)), 1):
                if a != b:
                    print('%s differs from the tables at line %d:\n  file:   %s\n  tables: %s' % (argv[1], n, a, b))
                    break
            print('Run tools/catalog/generate_catalog.py to regenerate it.')
            return 1
        return 0
    if len(argv) > 1:
        print(__doc__)
        return 64
    write(argv[0] if argv else os.path.normpath(DEFAULT_OUTPUT))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
