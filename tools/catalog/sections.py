"""Plane section properties about a horizontal axis, built from signed primitive shapes.

Only what bending about the x axis needs: area, centroid height, second moment about the
centroidal horizontal axis and the vertical extent. Lengths in cm.
"""
import math

# Quarter disc of radius 1: centroid offset from the centre along each axis, and its own
# second moment about a centroidal axis parallel to a straight edge.
_Q_OFFSET = 4.0 / (3.0 * math.pi)
_Q_OWN = math.pi / 16.0 - 4.0 / (9.0 * math.pi)


class Section:
    def __init__(self):
        self._parts = []          # (area, centroid y, own second moment)
        self._ymin = math.inf
        self._ymax = -math.inf

    def rect(self, x0, y0, x1, y1, sign=1):
        w, h = abs(x1 - x0), abs(y1 - y0)
        self._parts.append((sign * w * h, (y0 + y1) / 2.0, sign * w * h ** 3 / 12.0))
        if sign > 0:
            self._ymin = min(self._ymin, y0, y1)
            self._ymax = max(self._ymax, y0, y1)
        return self

    def quarter(self, cx, cy, r, qy, sign=1):
        """Quarter disc centred at (cx, cy) lying above (qy=+1) or below (qy=-1) the centre."""
        self._parts.append((sign * math.pi * r * r / 4.0, cy + qy * _Q_OFFSET * r, sign * _Q_OWN * r ** 4))
        return self

    def fillet(self, x, y, r, qx, qy, sign=1):
        """Material filling the corner at (x, y) that opens towards (qx, qy), up to radius r."""
        self.rect(x, y, x + qx * r, y + qy * r, sign)
        self._parts[-1] = self._parts[-1]  # rect keeps the bbox; the arc never extends it
        self.quarter(x + qx * r, y + qy * r, r, -qy, -sign)
        return self

    def bend(self, cx, cy, r_in, r_out, qy):
        """Quarter ring of a bent corner, centre (cx, cy), on the side qy of the centre."""
        self.quarter(cx, cy, r_out, qy, 1)
        self.quarter(cx, cy, r_in, qy, -1)
        return self

    @property
    def area(self):
        return sum(a for a, _, _ in self._parts)

    @property
    def yc(self):
        return sum(a * y for a, y, _ in self._parts) / self.area

    @property
    def ix(self):
        yc = self.yc
        return sum(i + a * (y - yc) ** 2 for a, y, i in self._parts)

    @property
    def extent(self):
        return self._ymin, self._ymax

    def wx(self):
        """Section modulus to the farthest fibre."""
        yc = self.yc
        return self.ix / max(self._ymax - yc, yc - self._ymin)


def angle(B, b, t, R, r):
    """Angle with the leg B vertical (outer faces on x=0 and y=0), root radius R, toe radius r."""
    s = Section().rect(0, 0, t, B).rect(t, 0, b, t)
    s.fillet(t, t, R, 1, 1)
    s.fillet(t, B, r, -1, -1, -1)      # rounded toe of the vertical leg
    s.fillet(b, t, r, -1, -1, -1)      # rounded toe of the horizontal leg
    return s


def i_beam(h, b, s, t, R):
    """I-section with parallel flanges and root radius R."""
    sec = Section().rect(-b / 2, 0, b / 2, t).rect(-b / 2, h - t, b / 2, h).rect(-s / 2, t, s / 2, h - t)
    for qx in (-1, 1):
        sec.fillet(qx * s / 2, t, R, qx, 1)
        sec.fillet(qx * s / 2, h - t, R, qx, -1)
    return sec


def tee(H, b, s, t, R):
    """Tee cut from an I-beam: flange b x t at the bottom, web up to the height H."""
    sec = Section().rect(-b / 2, 0, b / 2, t).rect(-s / 2, t, s / 2, H)
    for qx in (-1, 1):
        sec.fillet(qx * s / 2, t, R, qx, 1)
    return sec


def channel(h, b, s, t, R, r):
    """Channel with parallel flange faces, root radius R and toe radius r."""
    sec = Section().rect(0, 0, s, h).rect(s, 0, b, t).rect(s, h - t, b, h)
    sec.fillet(s, t, R, 1, 1).fillet(s, h - t, R, 1, -1)
    sec.fillet(b, t, r, -1, -1, -1).fillet(b, h - t, r, -1, 1, -1)
    return sec


def bent_channel(h, b, t, r, lip=0.0):
    """Cold-formed channel of constant thickness t and inner bend radius r, outer sizes h x b.

    With lip > 0 the flanges end in lips of that outer height (C-section). About the axis
    parallel to the flanges a Z-section of the same sizes has the same properties.
    """
    ro = r + t
    sec = Section().rect(0, ro, t, h - ro)
    sec.rect(ro, 0, b - (ro if lip else 0), t).rect(ro, h - t, b - (ro if lip else 0), h)
    sec.bend(ro, ro, r, ro, -1).bend(ro, h - ro, r, ro, 1)
    if lip:
        sec.bend(b - ro, ro, r, ro, -1).bend(b - ro, h - ro, r, ro, 1)
        sec.rect(b - t, ro, b, lip).rect(b - t, h - lip, b, h - ro)
    return sec


def rounded_rect(W, H, R, sign=1, sec=None):
    sec = sec or Section()
    sec.rect(-W / 2, -H / 2, W / 2, H / 2, sign)
    if R > 0:
        for qx in (-1, 1):
            for qy in (-1, 1):
                sec.fillet(qx * W / 2, qy * H / 2, R, -qx, -qy, -sign)
    return sec


def hollow_rect(H, B, t, Ro, Ri):
    """Closed rectangular section H (bending depth) x B, wall t, corner radii outside/inside."""
    sec = rounded_rect(B, H, Ro)
    return rounded_rect(B - 2 * t, H - 2 * t, Ri, -1, sec)


def tube(D, t):
    d = D - 2 * t
    area = math.pi / 4 * (D * D - d * d)
    ix = math.pi / 64 * (D ** 4 - d ** 4)
    return area, ix, ix / (D / 2)
