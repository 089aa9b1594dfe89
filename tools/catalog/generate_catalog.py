#!/usr/bin/env python3
"""Writes the profile catalog (an XML data packet) from the per-type tables NN_*.csv.

    generate_catalog.py [OUTPUT]        default: data/Sortament.xml of the repository
    generate_catalog.py --check FILE    regenerate into a temporary file, fail if FILE differs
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

HEADER = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          '<DATAPACKET Version="2.0"><METADATA><FIELDS>\n'
          '<FIELD attrname="Type" fieldtype="string" WIDTH="100"/>'
          '<FIELD attrname="Marka" fieldtype="string" WIDTH="30"/>\n'
          + ''.join('<FIELD attrname="%s" fieldtype="r8"/>' % f for f in NUMERIC) + '\n'
          '</FIELDS><PARAMS/></METADATA><ROWDATA>\n')
FOOTER = '</ROWDATA></DATAPACKET>\n'


def number(text):
    """The table's figure in its shortest exact decimal form: '1046.50' -> '1046.5'."""
    d = decimal.Decimal(text.strip())
    if not d.is_finite() or d <= 0:
        raise ValueError('not a positive number: %r' % text)
    s = format(d.normalize(), 'f')
    return s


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
    for _, type_text, rows, _, _ in tables():
        for r in rows:
            values = ''.join(' %s="%s"' % (f, number(r[f])) for f in NUMERIC)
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
