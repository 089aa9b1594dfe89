"""Plane section properties from the nominal outline, with exact arcs.

A section is a counter-clockwise outline of straight edges whose corners may be rounded
(root fillets, toe roundings, bends), less any holes. Area, first and second moment about
the horizontal axis come from the polygon through the tangent points plus, for each arc, the
circular segment between its chord and the arc. Cut by a horizontal line, the same pieces give
the moments of the part on one side of it, hence Sx. Lengths in cm.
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
    """The arc of the given radius in the corner: centre, angles of its tangent points in the
    outline's direction, and side = 1 at a convex corner, -1 at a concave one.

    The outline adds the arc's segment (between chord and arc) to the polygon through the
    tangent points at a convex corner and takes it from it at a concave one.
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
    # the short way round: counter-clockwise at a convex corner, clockwise at a concave one
    if side * (end - start) < 0:
        end += side * 2 * math.pi
    return (cx, cy), start, end, side


def _unit(dx, dy):
    length = math.hypot(dx, dy)
    return dx / length, dy / length


def _crossings(cy, radius, start, end, level):
    """Angles strictly between start and end, in the arc's order, where it meets y = level."""
    if level is None or abs(level - cy) >= radius:
        return []
    a = math.asin((level - cy) / radius)
    low, high = min(start, end), max(start, end)
    found = sorted({b + k * 2 * math.pi for b in (a, math.pi - a) for k in (-2, -1, 0, 1, 2)
                    if low < b + k * 2 * math.pi < high})
    return found if start < end else found[::-1]


def _clip(points, level, upper):
    """The polygon cut by y = level (Sutherland-Hodgman against one half-plane).

    For a concave polygon it may leave edges running to and fro along the cut; they add
    nothing to the moments, which is all the polygon is used for.
    """
    def inside(p):
        return p[1] >= level if upper else p[1] <= level
    kept = []
    for p, q in zip(points[-1:] + points[:-1], points):
        if inside(p) != inside(q):
            kept.append((p[0] + (q[0] - p[0]) * (level - p[1]) / (q[1] - p[1]), level))
        if inside(q):
            kept.append(q)
    return kept


def outline(corners, level=None, upper=True):
    """Moments of a counter-clockwise outline given as [(x, y, corner radius), ...].

    With a level, only of its part above (upper) or below the line y = level: arcs are split
    where they cross it, so each piece of segment lies wholly on one side.
    """
    points, segments = [], Moments()
    for i, (x, y, radius) in enumerate(corners):
        if radius <= 0:
            points.append((x, y))
            continue
        before, after = corners[i - 1], corners[(i + 1) % len(corners)]
        (cx, cy), start, end, side = rounded_corner(before[:2], (x, y), after[:2], radius)

        def at(angle):
            return cx + radius * math.cos(angle), cy + radius * math.sin(angle)

        angles = [start] + _crossings(cy, radius, start, end, level) + [end]
        for a, b in zip(angles, angles[1:]):
            points.append(at(a))
            middle = at((a + b) / 2)[1]
            if level is None or (middle >= level if upper else middle <= level):
                low, high = min(a, b), max(a, b)
                piece = sector(cx, cy, radius, low, high) - polygon([(cx, cy), at(low), at(high)])
                segments = segments + piece if side > 0 else segments - piece
        points.append(at(end))
    if level is not None:
        points = _clip(points, level, upper)
    return polygon(points) + segments


class Section:
    """A solid outline less its holes; extreme fibres are those of the outline's corners."""

    def __init__(self, corners, holes=()):
        self.corners, self.holes = corners, holes
        self.moments = self.part()
        self.ymin = min(y for _, y, _ in corners)
        self.ymax = max(y for _, y, _ in corners)
        self.width = max(x for x, _, _ in corners) - min(x for x, _, _ in corners)

    def part(self, level=None, upper=True):
        """Moments of the section, or of its part above (upper) or below y = level."""
        m = outline(self.corners, level, upper)
        for hole in self.holes:
            m -= outline(hole, level, upper)
        return m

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

    def sx(self):
        """First moment about the centroidal axis of the part above it: S of tau = Q S / (I t)."""
        above, below = (m.first - m.area * self.yc for m in (self.part(self.yc, True), self.part(self.yc, False)))
        # Cut apart independently, the two parts must balance about the axis through the centroid.
        if abs(above + below) > 1e-9 * above:
            raise ArithmeticError('first moments above %.9g and below %.9g do not balance' % (above, below))
        return above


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


def tube(D, t):
    """Circular tube D x t, centred on the origin: a square whose corner radius is half its side."""
    d = D - 2 * t
    return Section(_rounded_rect(D, D, D / 2), [_rounded_rect(d, d, d / 2)])
