#!/usr/bin/env python3
"""The table checks pass the shipped tables and name the row and figure of a damaged copy."""
import csv
import glob
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_tables  # noqa: E402


def scaled(field, factor):
    return lambda row: row.update({field: '%g' % (float(row[field]) * factor)})


def swapped(first, second):
    return lambda row: row.update({first: row[second], second: row[first]})


def both(*changes):
    return lambda row: [change(row) for change in changes]


# (what goes wrong, table number, designation, change, figure the fault names)
DAMAGE = [
    ('Ts in mm instead of cm', 3, '10П', scaled('Ts', 10), 'Ts'),
    ('Ts and Tf swapped, I-beam', 8, '20Б1', swapped('Ts', 'Tf'), 'Ts'),
    ('Ts and Tf swapped, tee', 17, '10БТ1', swapped('Ts', 'Tf'), 'Tf'),
    ('equal angle Wx 30 % high', 0, '50x50x5', scaled('Wx', 1.3), 'Wx'),
    ('unequal angle Wx 30 % high', 1, '100x63x8', scaled('Wx', 1.3), 'Wx'),
    ('channel Wx 30 % high', 2, '20У', scaled('Wx', 1.3), 'Wx'),
    ('angle A and P 10 % high', 0, '100x100x10', both(scaled('A', 1.1), scaled('P', 1.1)), 'A'),
    ('channel A and P 10 % high', 3, '24П', both(scaled('A', 1.1), scaled('P', 1.1)), 'A'),
    ('tube A and P 10 % high', 23, '57x3', both(scaled('A', 1.1), scaled('P', 1.1)), 'A'),
    ('angle Ix a digit off', 0, '80x80x10', lambda row: row.update(Ix='83.58'), 'Ix'),
    ('angle z0 a digit off', 0, '220x220x14', lambda row: row.update(z0='5.91'), 'z0'),
    ('hollow section P of a wrong density', 26, '100x50x4', scaled('P', 1.05), 'P'),
    ('bent channel Sx 1 % high', 5, '160x50x2.5', scaled('Sx', 1.01), 'Sx'),
    ('hollow section Sx 1 % low', 26, '100x50x4', scaled('Sx', 0.99), 'Sx'),
    ('tee Sx missing', 17, '10БТ1', lambda row: row.update(Sx=''), 'Sx'),
    ('I-beam depth missing', 8, '20Б1', lambda row: row.update(h=''), 'H'),
    ('square hollow side 0', 29, '40x40x2', lambda row: row.update(a='0'), 'H'),
    ('tube diameter negative', 23, '57x3', scaled('D', -1), 'H'),
    ('unequal angle short leg 0', 1, '100x63x8', lambda row: row.update(b='0'), 'B'),
]


def damage(directory, number, designation, change):
    (path,) = glob.glob(os.path.join(directory, '%02d_*.csv' % number))
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    reader = csv.DictReader(line for line in lines if not line.startswith('#'))
    rows = list(reader)
    hits = [row for row in rows if row['designation'] == designation]
    assert len(hits) == 1, '%s is not a row of %s' % (designation, path)
    change(hits[0])
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(''.join(line + '\n' for line in lines if line.startswith('#')))
        writer = csv.DictWriter(f, reader.fieldnames, lineterminator='\n')
        writer.writeheader()
        writer.writerows(rows)
    return os.path.basename(path)


class TableChecks(unittest.TestCase):
    def copy_of_tables(self):
        directory = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, directory)
        for path in glob.glob(os.path.join(HERE, '[0-9][0-9]_*.csv')):
            shutil.copy(path, directory)
        return directory

    def test_shipped_tables_pass(self):
        self.assertEqual(check_tables.check(self.copy_of_tables()), [])

    def test_damaged_row_is_named(self):
        for what, number, designation, change, figure in DAMAGE:
            with self.subTest(what):
                directory = self.copy_of_tables()
                name = damage(directory, number, designation, change)
                faults = check_tables.check(directory)
                self.assertTrue(any(f.startswith('%s %s: %s ' % (name, designation, figure)) for f in faults),
                                faults)


if __name__ == '__main__':
    unittest.main()
