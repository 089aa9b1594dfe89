"""Plane section properties from the nominal outline, with exact arcs.

A section is a counter-clockwise outline of straight edges whose corners may be rounded
(root fillets, toe roundings, bends), less any holes. Area, first and second moment about
the horizontal axis come from the polygon through the tangent points plus, for each arc, the
circular segment between its chord and the arc. Lengths in cm.
"""
import math


class Moments:
    """Area, first moment about y = 0 and second moment about y = 0 of a plane region."""

    def __init__(self, area=0.0, first=0.0, second=0.0):
        self.area, self.first, self.second = area, first, second

    def __add__(self, other):
        return Moments(self.area + other.area, self.first + other.first, self.second + other.second)

    def __sub__(self, other):
        return Moments(self.area - other.area, self.first - other.first, self.second - other.second)


def polygon(points):
    """Moments of a polygon (counter-clockwise points: positive area)."""
    m = Moments()
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        cross = x0 * y1 - x1 * y0
        m += Moments(cross / 2, (y0 + y1) * cross / 6, (y0 * y0 + y0 * y1 + y1 * y1) * cross / 12)
    return m


def sector(cx, cy, radius, start, end):
    """Moments of the circular sector between the angles start < end (radians)."""
    area = radius ** 2 * (end - start) / 2
    first_own = radius ** 3 / 3 * (math.cos(start) - math.cos(end))
    second_own = radius ** 4 / 8 * ((end - start) - (math.sin(2 * end) - math.sin(2 * start)) / 2)
    return Moments(area, cy * area + first_own, cy * cy * area + 2 * cy * first_own + second_own)


def rounded_corner(previous, corner, following, radius):
    """Tangent points of the arc of the given radius in the corner, and the arc's segment.

    The segment (between chord and arc) is added to the polygon through the tangent points at
    a convex corner and taken from it at a concave one.
    """
    (px, py), (vx, vy), (nx, ny) = previous, corner, following
    ux, uy = _unit(vx - px, vy - py)
    wx, wy = _unit(nx - vx, ny - vy)
    turn = ux * wy - uy * wx                      # > 0: convex corner of a counter-clockwise outline
    deflection = math.acos(max(-1.0, min(1.0, ux * wx + uy * wy)))
    tangent = radius * math.tan(deflection / 2)
    first = (vx - ux * tangent, vy - uy * tangent)
    second = (vx + wx * tangent, vy + wy * tangent)
    side = 1 if turn > 0 else -1
    cx, cy = first[0] - side * uy * radius, first[1] + side * ux * radius
    start = math.atan2(first[1] - cy, first[0] - cx)
    end = math.atan2(second[1] - cy, second[0] - cx)
    low, high = (start, end) if side > 0 else (end, start)
    high += 2 * math.pi if high < low else 0
    low_point = (cx + radius * math.cos(low), cy + radius * math.sin(low))
    high_point = (cx + radius * math.cos(high), cy + radius * math.sin(high))
    segment = sector(cx, cy, radius, low, high) - polygon([(cx, cy), low_point, high_point])
    return [first, second], side, segment


def _unit(dx, dy):
    length = math.hypot(dx, dy)
    return dx / length, dy / length


def outline(corners):
    """Moments of a counter-clockwise outline given as [(x, y, corner radius), ...]."""
    points, segments = [], Moments()
    for i, (x, y, radius) in enumerate(corners):
        if radius <= 0:
            points.append((x, y))
            continue
        before, after = corners[i - 1], corners[(i + 1) % len(corners)]
        tangents, side, segment = rounded_corner(before[:2], (x, y), after[:2], radius)
        points += tangents
        segments = segments + segment if side > 0 else segments - segment
    return polygon(points) + segments


class Section:
    """A solid outline less its holes; extreme fibres are those of the outline's corners."""

    def __init__(self, corners, holes=()):
        self.moments = outline(corners)
        for hole in holes:
            self.moments -= outline(hole)
        self.ymin = min(y for _, y, _ in corners)
        self.ymax = max(y for _, y, _ in corners)

    @property
    def area(self):
        return self.moments.area

    @property
    def yc(self):
        return self.moments.first / self.moments.area

    @property
    def ix(self):
        """Second moment about the horizontal axis through the centroid."""
        return self.moments.second - self.moments.area * self.yc ** 2

    def wx(self):
        """Section modulus to the farthest fibre."""
        return self.ix / max(self.ymax - self.yc, self.yc - self.ymin)


# ---- rolled sections ---------------------------------------------------------------------------

def angle(B, b, t, R, r):
    """Angle: leg B upright, leg b lying, backs on x = 0 and y = 0; root radius R, toe radius r.

    yc is the distance from the back of the lying leg to the centroid (z0, or y0 of an
    unequal-leg angle), and ix is about the axis parallel to the lying leg.
    """
    return Section([(0, 0, 0), (b, 0, 0), (b, t, r), (t, t, R), (t, B, r), (0, B, 0)])


def _flange_face(t, slope, root_x, tip_x, measured_at):
    """Heights of a flange's inner face at the root and at the tip; t is measured at measured_at."""
    return t + slope * (measured_at - root_x), t - slope * (tip_x - measured_at)


def channel(h, b, s, t, R, r, slope=0.0):
    """Channel, web back on x = 0; with a slope, t is the flange thickness midway along b - s."""
    root, tip = _flange_face(t, slope, s, b, s + (b - s) / 2)
    return Section([(0, 0, 0), (b, 0, 0), (b, tip, r), (s, root, R),
                    (s, h - root, R), (b, h - tip, r), (b, h, 0), (0, h, 0)])


def i_beam(h, b, s, t, R, r=0.0, slope=0.0):
    """I-section; with a slope, t is the flange thickness midway along the flange outstand."""
    root, tip = _flange_face(t, slope, s / 2, b / 2, s / 2 + (b - s) / 4)
    half = [(b / 2, 0, 0), (b / 2, tip, r), (s / 2, root, R), (s / 2, h - root, R), (b / 2, h - tip, r),
            (b / 2, h, 0)]
    return Section(half + [(-x, y, radius) for x, y, radius in reversed(half)])


def tee(H, b, s, t, R):
    """Tee cut from an I-beam with parallel flanges: flange b x t at the bottom, stem up to H."""
    half = [(b / 2, 0, 0), (b / 2, t, 0), (s / 2, t, R), (s / 2, H, 0)]
    return Section(half + [(-x, y, radius) for x, y, radius in reversed(half)])


# ---- cold-formed and welded sections -----------------------------------------------------------

def bent_channel(h, b, t, r, lip=0.0):
    """Cold-formed channel of wall t and inner bend radius r, outer sizes h x b.

    With lip > 0 the flanges end in lips of that outer height (C-section). About the axis
    parallel to the flanges a Z-section of the same sizes has the same properties.
    """
    ro = r + t
    if not lip:
        return Section([(0, 0, ro), (b, 0, 0), (b, t, 0), (t, t, r),
                        (t, h - t, r), (b, h - t, 0), (b, h, 0), (0, h, ro)])
    return Section([(0, 0, ro), (b, 0, ro), (b, lip, 0), (b - t, lip, 0), (b - t, t, r), (t, t, r),
                    (t, h - t, r), (b - t, h - t, r), (b - t, h - lip, 0), (b, h - lip, 0),
                    (b, h, ro), (0, h, ro)])


def _rounded_rect(W, H, radius):
    return [(-W / 2, -H / 2, radius), (W / 2, -H / 2, radius), (W / 2, H / 2, radius), (-W / 2, H / 2, radius)]


def hollow_rect(H, B, t, Ro, Ri):
    """Closed rectangular section H (bending depth) x B, wall t, corner radii outside and inside."""
    return Section(_rounded_rect(B, H, Ro), [_rounded_rect(B - 2 * t, H - 2 * t, Ri)])


class Tube:
    """Circular tube D x t, centred on the origin."""

    def __init__(self, D, t):
        d = D - 2 * t
        self.area = math.pi / 4 * (D * D - d * d)
        self.ix = math.pi / 64 * (D ** 4 - d ** 4)
        self.yc, self.ymin, self.ymax = 0.0, -D / 2, D / 2

    def wx(self):
        return self.ix / self.ymax

