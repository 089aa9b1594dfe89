#!/usr/bin/env python3
"""Sx from the section outline against closed forms and published figures, and the catalog's
section sizes H, B, R and Sx on every row."""
import math
import os
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_tables  # noqa: E402
import generate_catalog  # noqa: E402
import geometry as G  # noqa: E402

TABLES = {index: rows for index, _, rows, _, _ in generate_catalog.tables()}


def row_of(index, designation):
    (row,) = [r for r in TABLES[index] if r['designation'] == designation]
    return row


def dims(row, *names):
    return [float(row[n]) / 10 for n in names]


def spandrel(radius):
    """Area between a right-angled corner and its inscribed quarter circle, and its centroid's
    distance from either edge of the corner."""
    return radius ** 2 * (1 - math.pi / 4), radius * (10 - 3 * math.pi) / (12 - 3 * math.pi)


def plain_i(h, b, s, t):
    return b * t * (h - t) / 2 + s * (h / 2 - t) ** 2 / 2


def rolled_i(row):
    h, b, s, t, R = dims(row, 'h', 'b', 's', 't', 'R')
    area, e = spandrel(R)
    return plain_i(h, b, s, t) + 2 * area * (h / 2 - t - e)


def bent(row):
    # Outer bends take a spandrel of radius r + t off the back; inner bends add one of radius r.
    h, b, t, r = dims(row, 'h', 'b', 't', 'r')
    (outer, e_outer), (inner, e_inner) = spandrel(r + t), spandrel(r)
    return plain_i(h, b, t, t) - outer * (h / 2 - e_outer) + inner * (h / 2 - t - e_inner)


def simpson(f, low, high, n=4000):
    step = (high - low) / n
    inner = sum((4 if i % 2 else 2) * f(low + i * step) for i in range(1, n))
    return step / 3 * (f(low) + inner + f(high))


def angle_by_strips(row):
    """S above the centroid of an equal angle, summed in strips of the upright leg's width."""
    b, t, R, r = dims(row, 'b', 't', 'R', 'r')
    yc = G.angle(b, b, t, R, r).yc
    assert t < yc < t + R, 'the axis should cross the root fillet'

    def width(y):
        fillet = R - math.sqrt(max(R * R - (t + R - y) ** 2, 0.0)) if y < t + R else 0.0
        toe = r - math.sqrt(max(r * r - (y - (b - r)) ** 2, 0.0)) if y > b - r else 0.0
        return t + fillet - toe
    breaks = [yc, t + R, b - r, b]
    return sum(simpson(lambda y: (y - yc) * width(y), lo, hi) for lo, hi in zip(breaks, breaks[1:]))


# (what, section, Sx the closed form or an independent sum gives, relative tolerance)
CLOSED_FORMS = [
    ('rectangle b x h: b h^2 / 8', G.Section([(0, 0, 0), (3, 0, 0), (3, 5, 0), (0, 5, 0)]), 3 * 5 ** 2 / 8, 1e-12),
    ('I without fillets', G.i_beam(20, 10, 0.56, 0.85, 0), plain_i(20, 10, 0.56, 0.85), 1e-12),
    ('20Б1 with its root fillets',
     check_tables.SHAPES[8](row_of(8, '20Б1')), rolled_i(row_of(8, '20Б1')), 1e-9),
    ('bent channel 160x50x2.5 with its bends',
     check_tables.SHAPES[5](row_of(5, '160x50x2.5')), bent(row_of(5, '160x50x2.5')), 1e-9),
    ('tube 57x3: (D^3 - d^3) / 12',
     check_tables.SHAPES[23](row_of(23, '57x3')), (5.7 ** 3 - 5.1 ** 3) / 12, 1e-9),
    ('sharp hollow 100x60x3: (B H^2 - b h^2) / 8',
     check_tables.SHAPES[28](row_of(28, '100x60x3')), (6 * 10 ** 2 - 5.4 * 9.4 ** 2) / 8, 1e-9),
    ('angle 20x20x3, axis through the root fillet',
     check_tables.SHAPES[0](row_of(0, '20x20x3')), angle_by_strips(row_of(0, '20x20x3')), 1e-6),
]

# Sx as printed in ГОСТ 26020-83 and СТО АСЧМ 20-93 (per-size pages of elsort.ru:
# ?id=dvutavr/26020-83/26sh2, ?id=dvutavr/26020-83/36db1, ?id=dvutavr/20-93/30b1).
PUBLISHED = [(9, '26Ш2', 325.0), (11, '36ДБ1', 434.1), (14, '30Б1', 237.5)]


class FirstMoment(unittest.TestCase):
    def test_closed_forms(self):
        for what, section, expected, tolerance in CLOSED_FORMS:
            with self.subTest(what):
                self.assertAlmostEqual(section.sx() / expected, 1, delta=tolerance)

    def test_published_figures(self):
        for index, designation, printed in PUBLISHED:
            with self.subTest(designation):
                self.assertAlmostEqual(float(row_of(index, designation)['Sx']) / printed, 1, delta=0.01)

    def test_cut_at_any_level_keeps_the_whole(self):
        # Above plus below any line, arcs crossed or not, is the whole section.
        for what, section, _, _ in CLOSED_FORMS:
            for level in (section.ymin + 0.3 * (section.ymax - section.ymin), section.yc + 0.01):
                with self.subTest(what, level=level):
                    above, below = section.part(level, True), section.part(level, False)
                    for part in ('area', 'first', 'second'):
                        whole = getattr(section.moments, part)
                        self.assertAlmostEqual(getattr(above, part) + getattr(below, part), whole,
                                               delta=1e-9 * max(1.0, abs(whole)))


class CatalogSizes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.packet = ET.fromstring(generate_catalog.render().encode('utf-8'))

    def test_fields_declared_after_p(self):
        fields = [(f.get('attrname'), f.get('fieldtype')) for f in self.packet.iter('FIELD')]
        self.assertEqual([name for name, _ in fields[-5:]], ['P', 'H', 'B', 'R', 'Sx'])
        self.assertTrue(all(kind == 'r8' for _, kind in fields[-4:]), fields)

    def test_every_row_carries_its_section_sizes(self):
        rows = [(index, r) for index, _, table, _, _ in generate_catalog.tables() for r in table]
        elements = list(self.packet.iter('ROW'))
        self.assertEqual(len(elements), len(rows))
        for (index, row), element in zip(rows, elements):
            name = '%s %s' % (index, row['designation'])
            figures = {k: float(element.get(k, 'nan')) for k in ('H', 'B', 'Sx')}
            self.assertTrue(all(v > 0 for v in figures.values()), (name, figures))
            self.assertTrue(element.get('R') is None or float(element.get('R')) > 0, name)
            section = check_tables.SHAPES[index](row)
            self.assertAlmostEqual(figures['H'], 10 * (section.ymax - section.ymin), delta=1e-6, msg=name)
            self.assertAlmostEqual(figures['B'], 10 * section.width, delta=1e-6, msg=name)
            self.assertAlmostEqual(figures['Sx'] / section.sx(), 1, delta=5e-4, msg=name)

    def test_radius_is_the_junction_radius_where_given(self):
        # (table, designation, the column R comes from; None: no R on the row)
        for index, designation, column in [(8, '20Б1', 'R'), (1, '100x63x8', 'R'), (17, '10БТ1', 'R'),
                                           (5, '160x50x2.5', 'r'), (26, '100x50x4', 'r'),
                                           (23, '57x3', None), (28, '100x60x3', None)]:
            with self.subTest(designation, table=index):
                (element,) = [e for e in self.packet.iter('ROW') if e.get('Marka') == designation
                              and e.get('Type') == generate_catalog.program_types()[index]]
                row = row_of(index, designation)
                self.assertEqual(element.get('R'), column and generate_catalog.number(row[column]))

    def test_missing_or_non_positive_depth_or_width_is_refused(self):
        good = row_of(1, '100x63x8')
        for column, text in [('B', ''), ('B', '0'), ('b', '-63'), ('b', 'x'), ('B', None), ('R', '-1')]:
            with self.subTest(column=column, text=text):
                row = dict(good)
                if text is None:
                    del row[column]
                else:
                    row[column] = text
                with self.assertRaises(ValueError):
                    generate_catalog.section_sizes(1, row)


if __name__ == '__main__':
    unittest.main()
