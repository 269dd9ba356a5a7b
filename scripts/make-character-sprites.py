#!/usr/bin/env python3
"""Draws every character's body-part sprites and the shared ragdoll layout.

Writes
  assets/sprites/characters/<skin>/*.svg          one picture per body-part kind
  assets/sprites/characters/<skin>_frozen/*.svg   the same shapes in ice
  assets/prefabs/ragdoll.json                     standing pose shared by all skins
  assets/prefabs/skins.json                       skin name -> folders and scale

Conventions
  * 1 world unit = 100 SVG user units; width/height equal the viewBox size.
  * Every character faces right; enemies are mirrored when the game draws them.
  * Flat fills, at most two tones, outline #1d1b26 about 0.03 world units.
  * Only plain paths with fill/stroke attributes are written (no clip paths,
    masks, filters, CSS or <use>), so the small SVG rasteriser used by
    SDL_image draws them exactly like a full renderer does.  Anything that has
    to stay inside a silhouette is clipped here, in Python.

Usage
  scripts/make-character-sprites.py                 write the sprites and prefabs
  scripts/make-character-sprites.py --preview DIR   also compose each skin's figure
                                                    from ragdoll.json and render PNGs
                                                    into DIR with rsvg-convert
Standard library only.
"""

import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "assets", "sprites", "characters")
PREFABS = os.path.join(ROOT, "assets", "prefabs")

U = 100.0                 # SVG units per world unit
OUTLINE = "#1d1b26"
LW = 3.0                  # outline width, 0.03 world units
ICE_FILL = "#bfe9ff"
ICE_OUTLINE = "#5aa7d6"
ICE_DARK = "#3f7fae"      # eyes and brows of a frozen character
WHITE = "#ffffff"

# --------------------------------------------------------------------------
# colours


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(v):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(x)))) for x in v)


def mix(a, b, t):
    A, B = rgb(a), rgb(b)
    return hexc([A[i] + (B[i] - A[i]) * t for i in range(3)])


def shade(c, f=0.80):
    """The darker of the two tones: darker and a touch cooler."""
    d = hexc([x * f for x in rgb(c)])
    return mix(d, "#2b2350", 0.10)


def light(c, t=0.25):
    return mix(c, "#ffffff", t)


def lum(c):
    r, g, b = [x / 255.0 for x in rgb(c)]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ice(c):
    """Maps a costume colour onto the frozen palette, keeping a little of its lightness."""
    if c.lower() == OUTLINE:
        return ICE_DARK
    t = 0.5 + (lum(c) - 0.42) * 0.75
    t = max(0.0, min(1.0, t))
    if t < 0.5:
        return mix("#8ccbee", ICE_FILL, t / 0.5)
    return mix(ICE_FILL, "#f2fbff", (t - 0.5) / 0.5)


# --------------------------------------------------------------------------
# geometry (SVG space: x right, y down; angles in degrees, counter-clockwise
# as seen on screen, 0 = right, 90 = up)


def pol(c, r, deg):
    a = math.radians(deg)
    return (c[0] + r * math.cos(a), c[1] - r * math.sin(a))


def arc(c, r, d0, d1, ry=None):
    ry = r if ry is None else ry
    n = max(3, int(abs(d1 - d0) / 360.0 * 2 * math.pi * max(r, ry) / 1.0) + 1)
    pts = []
    for i in range(n + 1):
        a = math.radians(d0 + (d1 - d0) * i / n)
        pts.append((c[0] + r * math.cos(a), c[1] - ry * math.sin(a)))
    return pts


def circle(c, r):
    return arc(c, r, 0, 360)[:-1]


def ellipse(c, rx, ry, rot=0.0):
    pts = arc((0, 0), rx, 0, 360, ry)[:-1]
    return rotate(pts, rot, (0, 0), c)


def rotate(pts, deg, about=(0, 0), to=None):
    """Rotates counter-clockwise on screen about `about`, then moves `about` to `to`."""
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    tx, ty = to if to is not None else about
    out = []
    for x, y in pts:
        dx, dy = x - about[0], y - about[1]
        out.append((tx + dx * ca + dy * sa, ty - dx * sa + dy * ca))
    return out


def translate(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def rrect(x0, y0, x1, y1, r):
    if not isinstance(r, (tuple, list)):
        r = (r, r, r, r)       # top-right, top-left, bottom-left, bottom-right
    tr, tl, bl, br = r
    pts = []
    pts += arc((x1 - tr, y0 + tr), tr, 0, 90)
    pts += arc((x0 + tl, y0 + tl), tl, 90, 180)
    pts += arc((x0 + bl, y1 - bl), bl, 180, 270)
    pts += arc((x1 - br, y1 - br), br, 270, 360)
    return pts


def hull(points):
    pts = sorted(set((round(x, 4), round(y, 4)) for x, y in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def capsule(p1, r1, p2, r2):
    """Convex hull of two circles: a (possibly tapered) limb."""
    return hull(circle(p1, r1) + circle(p2, r2))


def area(pts):
    s = 0.0
    for i in range(len(pts)):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % len(pts)]
        s += x0 * y1 - x1 * y0
    return s / 2.0


def is_convex(pts):
    sign = 0
    n = len(pts)
    for i in range(n):
        a, b, c = pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        cr = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if abs(cr) < 1e-9:
            continue
        s = 1 if cr > 0 else -1
        if sign == 0:
            sign = s
        elif s != sign:
            return False
    return True


def clip(subject, region):
    """Part of `subject` inside the convex polygon `region` (Sutherland-Hodgman)."""
    if not subject or len(region) < 3:
        return []
    s = 1.0 if area(region) > 0 else -1.0
    out = list(subject)
    n = len(region)
    for i in range(n):
        a, b = region[i], region[(i + 1) % n]
        if not out:
            break

        def side(p):
            return s * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]))
        inp, out = out, []
        for j in range(len(inp)):
            p, q = inp[j], inp[(j + 1) % len(inp)]
            sp, sq = side(p), side(q)
            if sp >= 0:
                out.append(p)
            if (sp >= 0) != (sq >= 0):
                t = sp / (sp - sq)
                out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out if len(out) >= 3 and abs(area(out)) > 0.05 else []


def bez(p0, p1, p2, p3=None, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        if p3 is None:
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        else:
            x = ((1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0]
                 + 3 * (1 - t) * t * t * p2[0] + t ** 3 * p3[0])
            y = ((1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1]
                 + 3 * (1 - t) * t * t * p2[1] + t ** 3 * p3[1])
        pts.append((x, y))
    return pts


def band(pts_a, pts_b):
    """Closed polygon between two polylines running the same way."""
    return list(pts_a) + list(reversed(pts_b))


def thick_line(p, q, w0, w1=None):
    """A quad from p to q, width w0 at p and w1 at q."""
    w1 = w0 if w1 is None else w1
    dx, dy = q[0] - p[0], q[1] - p[1]
    L = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / L, dx / L
    return [(p[0] + nx * w0 / 2, p[1] + ny * w0 / 2), (q[0] + nx * w1 / 2, q[1] + ny * w1 / 2),
            (q[0] - nx * w1 / 2, q[1] - ny * w1 / 2), (p[0] - nx * w0 / 2, p[1] - ny * w0 / 2)]


def star(c, r_out, r_in, n=5, rot=90):
    pts = []
    for i in range(2 * n):
        pts.append(pol(c, r_out if i % 2 == 0 else r_in, rot + i * 180.0 / n))
    return pts


# --------------------------------------------------------------------------
# pictures


class Pic:
    """A list of flat fills and strokes, written as one SVG file."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.items = []

    def fill(self, pts, col, op=1.0):
        if pts and len(pts) >= 3:
            self.items.append(("fill", pts, col, op))

    def stroke(self, pts, col, width, closed=False, op=1.0):
        if pts and len(pts) >= 2:
            self.items.append(("stroke", pts, col, width, closed, op))

    def outline(self, pts, width=LW, frost=True):
        if pts and len(pts) >= 3:
            self.items.append(("outline", pts, width, frost))

    def solid(self, pts, col, tone=True, lightdir=(2.2, -2.2), region=None,
              details=(), outline=True, frost=True, width=LW):
        """Silhouette in two tones (the darker one left and below, away from the
        light), details clipped inside it, then its outline on top.
        `region` is the convex shape the lighter tone is cut from when the
        silhouette itself is not convex."""
        if tone:
            self.fill(pts, shade(col) if tone is True else tone)
            if region is None:
                region = translate(pts, *lightdir) if is_convex(pts) else None
            if region is not None:
                self.fill(clip(pts, region) if is_convex(region) else pts, col)
        else:
            self.fill(pts, col)
        conv = is_convex(pts)
        for d in details:
            dpts, dcol = d[0], d[1]
            opts = d[2] if len(d) > 2 else {}
            part = clip(dpts, pts) if conv else dpts
            if not part:
                continue
            if opts.get("tone"):
                self.fill(part, shade(dcol))
                reg = translate(part, *lightdir)
                self.fill(clip(part, reg) if is_convex(part) else part, dcol)
            else:
                self.fill(part, dcol, opts.get("op", 1.0))
            if opts.get("outline"):
                self.outline(part, width=opts.get("width", LW), frost=False)
        if outline:
            self.outline(pts, width=width, frost=frost)

    # -- writing

    def svg(self, frozen=False, seed=0):
        rng = random.Random(seed)
        w, h = fmt(self.w), fmt(self.h)
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
               % (w, h, w, h)]
        for it in self.items:
            kind = it[0]
            if kind == "fill":
                _, pts, col, op = it
                col = ice(col) if frozen else col
                out.append('<path d="%s" fill="%s"%s/>' % (path_d(pts, True), col, opacity("fill", op)))
            elif kind == "stroke":
                _, pts, col, width, closed, op = it
                col = ice(col) if frozen else col
                out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                           'stroke-linejoin="round"%s/>' % (path_d(pts, closed), col, fmt(width),
                                                            opacity("stroke", op)))
            else:
                _, pts, width, frost = it
                if frozen and frost:
                    out.extend(frost_streaks(pts, rng))
                col = ICE_OUTLINE if frozen else OUTLINE
                out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                           % (path_d(pts, True), col, fmt(width)))
        out.append("</svg>")
        return "\n".join(out) + "\n"


def fmt(v):
    s = "%.1f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def opacity(attr, op):
    return "" if op >= 0.999 else ' %s-opacity="%s"' % (attr, fmt(op))


def path_d(pts, closed):
    s = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts)
    return s + (" Z" if closed else "")


def frost_streaks(pts, rng):
    """A few pale diagonal streaks and a glint inside a convex silhouette."""
    if not is_convex(pts) or abs(area(pts)) < 70:
        return []
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    w, h = x1 - x0, y1 - y0
    inner = [(x0 + (x - x0) * 0.78 + w * 0.11, y0 + (y - y0) * 0.78 + h * 0.11) for x, y in pts]
    out = []
    count = 2 if abs(area(pts)) < 600 else 3
    for i in range(count):
        cx = x0 + w * rng.uniform(0.3, 0.7)
        cy = y0 + h * (i + 0.5 + rng.uniform(-0.2, 0.2)) / count
        L = min(w, h) * rng.uniform(0.6, 0.95) + 2
        ang = math.radians(rng.uniform(50, 70))
        dx, dy = math.cos(ang) * L / 2, -math.sin(ang) * L / 2
        q = clip(thick_line((cx - dx, cy - dy), (cx + dx, cy + dy), 1.7, 0.6), inner)
        if q:
            out.append('<path d="%s" fill="#ffffff" fill-opacity="0.85"/>' % path_d(q, True))
    gx, gy = x0 + w * 0.68, y0 + h * 0.22
    g = clip(star((gx, gy), min(w, h) * 0.14 + 0.8, min(w, h) * 0.04 + 0.3, 4, 90), inner)
    if g:
        out.append('<path d="%s" fill="#ffffff"/>' % path_d(g, True))
    return out


# --------------------------------------------------------------------------
# skins

def skin_table():
    S = {}
    base = dict(skin="#f2c39b", hair="#7a4a2a", brows="calm", blush=True, beard=None,
                head="hair", body=(), belt="#6b4426", buckle="#f2c14e", strap=None,
                trim=None, hem=None, pauldron=None, elbow=None, forearm=None,
                bracer=None, hand=None, weapon=None, knee=None, greave=None,
                cuff=None, toe=None, sole=None)

    def add(name, **kw):
        d = dict(base)
        d.update(kw)
        d.setdefault("forearm", None)
        if d["forearm"] is None:
            d["forearm"] = d["sleeve"]
        if d["hand"] is None:
            d["hand"] = d["skin"]
        if d["sole"] is None:
            d["sole"] = shade(d["boot"], 0.6)
        S[name] = d

    add("char1", tunic="#3f7fd9", sleeve="#3f7fd9", cuff="#f2d27a", pants="#4b5170",
        boot="#7b4b2b", hem="#2f62b0", belt="#7b4b2b")
    add("char2", tunic="#cf3b30", sleeve="#cf3b30", head="plume", helmet="#aab5c2",
        plume="#e8443a", pauldron="#aab5c2", bracer="#aab5c2", pants="#5a3a2a", cape="#8e2420",
        boot="#3d2a22", belt="#5a3a2a", buckle="#d7dde4", strap="#7a4a2a", hem="#a52b24",
        brows="bold")
    add("char3", tunic="#4f9a3f", sleeve="#4f9a3f", head="hood", hood="#3b7a31",
        pants="#6e5a3a", boot="#5a3a22", belt="#6b4426", strap="#7b5230",
        bracer="#7b5230", hem="#3b7a31", buckle="#e7d27a")
    add("char4", tunic="#3e3e4d", sleeve="#3e3e4d", head="ninja", cloth="#3e3e4d",
        band="#e0403a", belt="#e0403a", buckle=None, pants="#3e3e4d", boot="#2d2d39",
        bracer="#74748a", trim="#57576a", brows="bold", blush=False, forearm="#3e3e4d",
        cuff="#6d6d7c")
    add("char5", tunic="#e8b32c", sleeve="#2f4f9e", head="knight", helmet="#e8b32c",
        plume="#3f6fe0", pauldron="#f0c548", elbow="#f0c548", forearm="#e8b32c",
        hand="#d9a126", pants="#2f4f9e", boot="#d9a62a", knee="#f0c548", greave="#e8b32c",
        belt="#2f4fa0", buckle="#f6e08a", plates=True, toe="#f0c548", brows="bold",
        cape="#2f4f9e", capetrim="#f0c548")
    add("char6", tunic="#7b4cc4", sleeve="#7b4cc4", head="mage", hat="#6a3db3",
        hatband="#f2c14e", trim="#f2c14e", belt="#f2c14e", buckle=None,
        pants="#5a3796", boot="#4a2f2a", hair="#e9e4f2", beard="#e9e4f2", hem="#f2c14e",
        cuff="#f2c14e", cape="#4e2a8c", capetrim="#f2c14e")

    add("archer", tunic="#8a5a32", sleeve="#a7743f", head="cap", cap="#7a4a28",
        feather="#cf3b30", hair="#4a2e1a", pants="#5b4a3a", boot="#3e2a1c",
        belt="#4a2e1a", strap="#5a3720", bracer="#5a3720", buckle="#c9a86a",
        brows="angry", blush=False, hem="#6d4524")
    add("archer_boss", tunic="#7e1f24", sleeve="#7e1f24", head="hood", hood="#6a1a1f",
        hoodtrim="#e0b340", trim="#e0b340", hem="#e0b340", pants="#3a2426",
        boot="#2a1a1a", belt="#3a2426", buckle="#e0b340", strap="#4a2a22",
        bracer="#e0b340", cuff="#e0b340", brows="angry", blush=False, skin="#e8b48f")
    add("runner", tunic="#8a8f98", sleeve="#8a8f98", head="bandana", cap="#5e636d",
        pants="#4d525c", boot="#33363d", belt="#3d3d46", buckle="#c0c6cf",
        strap="#5e636d", bracer="#5e636d", weapon="blade", blade="#dfe6ee",
        hilt="#6b4426", brows="angry", blush=False, hair="#3a3030")
    add("runner_boss", tunic="#5f6875", sleeve="#4e5561", head="steelhelm",
        helmet="#7d8896", helmtrim="#e0b340", pauldron="#7d8896", trim="#e0b340",
        pants="#3a3f48", boot="#262a31", belt="#2e323a", buckle="#e0b340",
        bracer="#7d8896", elbow="#7d8896", weapon="blade", blade="#e8eef5",
        hilt="#e0b340", knee="#7d8896", brows="angry", blush=False, plates=True,
        skin="#e1ad8a", cuff="#e0b340")
    add("caster", tunic="#9a5ad0", sleeve="#9a5ad0", head="hood", hood="#8447bd",
        pants="#6a3a96", boot="#3b2a40", belt="#4a2a66", buckle=None, hem="#6d3aa0",
        trim="#c59bf0", hoodtip="tall", weapon="wand", wand="#6b4426", glow="#ff6bd6",
        brows="angry", blush=False, cuff="#c59bf0")
    add("caster_boss", tunic="#4b2173", sleeve="#4b2173", head="hood", hood="#3d1a60",
        hoodtrim="#e0b340", gem="#ff6bd6", hoodtip="tall", pants="#45236a", boot="#2e1a3d",
        belt="#e0b340", buckle="#ff6bd6", hem="#e0b340", trim="#e0b340", weapon="wand",
        wand="#e0b340", glow="#ff6bd6", brows="angry", blush=False, cuff="#e0b340",
        skin="#e8b48f")
    return S


SKIN_ORDER = ["char1", "char2", "char3", "char4", "char5", "char6",
              "archer", "archer_boss", "runner", "runner_boss", "caster", "caster_boss"]
BOSSES = {"archer_boss", "runner_boss", "caster_boss"}

# --------------------------------------------------------------------------
# picture frames (SVG units) and joints inside them

HEAD_W, HEAD_H = 60, 70
HC = (30.0, 44.0)         # head centre
HR = 19.0                 # head outline radius (outer edge ~0.205)
NECK = (30.0, 62.0)       # 0.18 below the head centre

BODY_W, BODY_H = 30, 50

ARMU_W, ARMU_H = 11, 27
SHOULDER = (5.5, 5.5)
ELBOW_U = (5.5, 21.5)

ARML_W, ARML_H = 14, 50   # room below the hand for a blade or a wand
ELBOW_L = (7.0, 5.5)
WRIST = (7.0, 21.5)

HAND1_W, HAND1_H = 10, 10
FINGER_W, FINGER_H = 5, 5

LEGU_W, LEGU_H = 14, 35
HIP = (7.0, 5.5)
KNEE_U = (7.0, 28.5)

LEGL_W, LEGL_H = 13, 35
KNEE_L = (6.5, 6.0)
ANKLE = (6.5, 29.0)

FOOT_W, FOOT_H = 16, 8
ANKLE_F = (5.5, 3.0)      # sole 0.05 below the ankle


def H(x, y):
    """Point relative to the head centre."""
    return (HC[0] + x, HC[1] + y)


# --------------------------------------------------------------------------
# head

def face(p, P, eyes_only=False):
    """Eyes, brows and mouth, looking right."""
    ink = OUTLINE
    for (ex, ey, rx, ry) in ((8.0, -1.0, 2.3, 3.4), (15.2, -1.4, 1.9, 3.1)):
        p.fill(ellipse(H(ex, ey), rx, ry), ink)
        p.fill(circle(H(ex + 0.6, ey - 1.3), 0.85), WHITE)
    if P["brows"] == "angry":
        brows = [((4.6, -8.8), (10.6, -6.4)), ((13.6, -6.6), (17.6, -8.6))]
    elif P["brows"] == "bold":
        brows = [((4.6, -7.4), (10.8, -7.6)), ((13.4, -7.8), (17.6, -7.4))]
    else:
        brows = [((4.8, -7.2), (7.6, -8.4), (10.6, -7.6)), ((13.6, -7.8), (15.6, -8.6), (17.4, -7.6))]
    for b in brows:
        pts = [H(*q) for q in b]
        if len(pts) == 3:
            pts = bez(pts[0], pts[1], pts[2], n=8)
        p.stroke(pts, ink, 2.3 if P["brows"] != "calm" else 2.0)
    if eyes_only:
        return
    if P["blush"]:
        p.fill(ellipse(H(8.5, 5.5), 2.8, 1.8), "#ff7f7f", 0.35)
    if P["brows"] == "angry":
        p.stroke([H(9.5, 9.8), H(12.5, 9.0), H(15.5, 9.4)], ink, 1.6)
    else:
        p.stroke(bez(H(9.5, 8.2), H(12.5, 10.6), H(15.8, 8.0), n=8), ink, 1.6)


def nose(p, P, col=None):
    """The nose is the bump on the head's outline; nothing more is drawn for it."""
    return


def ear(p, P):
    e = ellipse(H(-6.0, 2.6), 2.6, 3.6)
    p.solid(e, P["skin"], tone=False, frost=False, width=1.8)
    p.stroke(bez(H(-5.4, 1.0), H(-6.8, 2.6), H(-5.4, 4.2), n=8), shade(P["skin"], 0.72), 1.1)


def head_shape(nose=True):
    """The head: a circle, with a small nose bump on the front."""
    if not nose:
        return circle(HC, HR)
    return hull(circle(HC, HR) + circle(H(19.0, 2.4), 2.5))


def head_skin(p, P, col=None, nose=True):
    col = col or P["skin"]
    p.solid(head_shape(nose), col, frost=True)


def hair_cap(p, P, col):
    """Hair over the crown and the back of the head, with a tufted fringe."""
    outer = arc(HC, HR + 1.8, 32, 222)
    inner = [pol(HC, HR - 1.0, 220), H(-11.5, 6.0), H(-6.8, -3.0), H(-1.0, -8.5),
             H(4.0, -11.0), H(8.0, -9.4), H(10.6, -12.4), H(14.5, -10.4), H(16.6, -12.6)]
    poly = outer + inner
    p.solid(poly, col, region=translate(circle(HC, HR + 1.8), 2.0, -2.6), frost=True)


def head_picture(P):
    p = Pic(HEAD_W, HEAD_H)
    kind = P["head"]
    if kind == "hair":
        head_skin(p, P)
        ear(p, P)
        face(p, P)
        hair_cap(p, P, P["hair"])
        nose(p, P)
    elif kind == "plume":
        plume(p, P)
        head_skin(p, P)
        ear(p, P)
        face(p, P)
        nose(p, P)
        plume_helmet(p, P)
    elif kind == "hood":
        hood(p, P)
    elif kind == "ninja":
        ninja(p, P)
    elif kind == "knight":
        knight_helm(p, P)
    elif kind == "mage":
        mage(p, P)
    elif kind == "cap":
        archer_cap(p, P)
    elif kind == "bandana":
        bandana(p, P)
    elif kind == "steelhelm":
        steel_helm(p, P)
    return p


def plume(p, P):
    col = P["plume"]
    a = pol(HC, HR, 62)
    d = H(-28.5, -3.0)
    outer = bez(a, H(6.0, -44.0), H(-34.0, -34.0), d, n=40)
    # tufted edge: push the outer curve out in small waves
    tufted = []
    for i, (x, y) in enumerate(outer):
        if 0 < i < len(outer) - 1:
            px, py = outer[i - 1]
            qx, qy = outer[i + 1]
            tx, ty = qx - px, qy - py
            L = math.hypot(tx, ty) or 1
            nx, ny = ty / L, -tx / L
            k = abs(math.sin(i / (len(outer) - 1) * math.pi * 5)) * 1.8
            tufted.append((x - nx * k, y - ny * k))
        else:
            tufted.append((x, y))
    inner = bez(d, H(-22.0, -18.0), H(-14.0, -22.0), pol(HC, HR, 138), n=16)
    poly = tufted + inner[1:]
    p.solid(poly, col, region=translate(circle(H(-6, -18), 20), 2.0, -2.0), frost=False)
    for t0 in (0.25, 0.5, 0.72):
        c = bez(H(-2.0 - 20 * t0, -20.0 + 2 * t0), H(-6.0 - 18 * t0, -30.0 + 6 * t0),
                H(-18.0 - 8 * t0, -24.0 + 10 * t0), n=10)
        p.stroke(c, shade(col, 0.72), 1.4)


def plume_helmet(p, P):
    col = P["helmet"]
    R = HR + 2.4
    front = pol(HC, R, 17)
    dome = arc(HC, R, 17, 196) + [H(-17.5, 10.5), H(-10.5, 8.0), H(-9.5, -6.2)]
    p.solid(dome, col, region=translate(circle(HC, R), 2.0, -2.2), frost=True)
    rim = clip(rect(HC[0] - 30, HC[1] - 11.6, HC[0] + 30, HC[1] - 6.2), circle(HC, R))
    p.solid(rim, shade(col, 0.86), tone=False, frost=False)
    for x in (-4.0, 3.0, 10.0):
        p.fill(circle(H(x, -8.9), 1.0), light(col, 0.5))
    # nose guard
    ng = rrect(HC[0] + 17.0, HC[1] - 10.0, HC[0] + 21.2, HC[1] + 0.4, (0.5, 0.5, 2.0, 2.0))
    p.solid(ng, col, tone=False, frost=False)
    _ = front


def hood(p, P):
    col = P["hood"]
    hc = H(-2.0, -1.5)
    if P.get("hoodtip") == "tall":
        tip = [pol(hc, 21.0, 62), H(-12.0, -40.0), H(-16.5, -40.5), pol(hc, 21.0, 158)]
    else:
        tip = [pol(hc, 21.0, 95), H(-26.5, -22.5), H(-28.5, -21.0), pol(hc, 21.0, 172)]
    p.solid(tip, col, tone=shade(col), region=translate(tip, 2.5, -1.0), frost=False)
    silhouette = hull(circle(hc, 23.5) + [H(-19.0, 22.5), H(7.0, 23.5)])
    p.solid(silhouette, col, frost=True)
    fc = H(7.5, 1.0)
    if P.get("hoodtrim"):
        tr = clip(ellipse(fc, 17.2, 18.2), silhouette)
        p.solid(tr, P["hoodtrim"], tone=False, frost=False)
    opening = clip(ellipse(fc, 14.6, 15.6), head_shape())
    # shadow of the hood's brim over the forehead
    p.solid(opening, P["skin"], tone=False, frost=False, outline=False,
            details=[(translate(ellipse(fc, 14.6, 15.6), 1.8, 3.2), shade(P["skin"], 0.8)),
                     (translate(ellipse(fc, 14.6, 15.6), 2.6, 4.6), P["skin"])])
    face(p, P)
    nose(p, P)
    p.outline(opening, frost=False)
    if P.get("gem"):
        gc = pol(fc, 16.0, 62)
        g = [(gc[0], gc[1] - 4.2), (gc[0] + 3.2, gc[1]), (gc[0], gc[1] + 4.2), (gc[0] - 3.2, gc[1])]
        p.solid(g, P["gem"], tone=False, frost=False, width=2.2)
        p.fill(circle((gc[0] - 0.8, gc[1] - 1.2), 0.9), WHITE)


def ninja(p, P):
    col = P["cloth"]
    band = P["band"]
    knot = H(-19.0, -10.0)
    tail1 = bez(knot, H(-24.0, -12.0), H(-29.0, -6.0), n=10)
    tail2 = bez(knot, H(-24.0, -5.0), H(-27.5, 3.5), n=10)
    for tl, w in ((tail2, 4.2), (tail1, 4.6)):
        poly = []
        left, right = [], []
        for i in range(len(tl)):
            x, y = tl[i]
            q = tl[min(i + 1, len(tl) - 1)]
            o = tl[max(i - 1, 0)]
            dx, dy = q[0] - o[0], q[1] - o[1]
            L = math.hypot(dx, dy) or 1
            nx, ny = -dy / L, dx / L
            ww = w * (1.0 - 0.45 * i / (len(tl) - 1)) / 2
            left.append((x + nx * ww, y + ny * ww))
            right.append((x - nx * ww, y - ny * ww))
        poly = left + list(reversed(right))
        p.solid(poly, band, tone=False, frost=False)
    head_skin(p, P, col)
    slit = clip(rrect(HC[0] - 2.0, HC[1] - 7.2, HC[0] + 26.0, HC[1] + 2.4, 3.0), head_shape())
    p.solid(slit, P["skin"], tone=False, frost=False)
    face(p, P, eyes_only=True)
    hb = clip(rect(HC[0] - 30, HC[1] - 15.0, HC[0] + 30, HC[1] - 8.4), circle(HC, HR + 1.3))
    p.solid(hb, band, frost=False)
    plate = rrect(HC[0] + 9.0, HC[1] - 14.6, HC[0] + 16.0, HC[1] - 8.0, 1.2)
    p.solid(plate, "#b9c0c9", tone=False, frost=False)
    p.stroke([(HC[0] + 11.0, HC[1] - 11.3), (HC[0] + 14.0, HC[1] - 11.3)], OUTLINE, 1.0)
    p.solid(circle(knot, 3.4), band, tone=False, frost=False)
    # a fold of the mask across the cheek
    p.stroke(bez(H(2.0, 7.0), H(8.0, 10.5), H(16.0, 8.0), n=8), shade(col, 0.7), 1.6)


def knight_helm(p, P):
    """A rounded great helm with an eye slit, breathing holes and a feather tuft."""
    col = P["helmet"]
    R = HR + 2.4
    for ang, L in ((150, 10.5), (128, 11.5), (106, 10.0)):
        base = pol(HC, R - 4.0, ang - 12)
        c = pol(base, L * 0.62, ang)
        leaf = ellipse(c, L * 0.62, 3.3, rot=ang)
        p.solid(leaf, P["plume"], lightdir=(1.2, -1.2), frost=False)
        p.stroke([pol(c, -L * 0.45, ang), pol(c, L * 0.45, ang)], shade(P["plume"], 0.72), 1.1)
    sil = hull(circle(HC, R) + [H(-18.5, 17.5), H(19.5, 17.5), H(21.6, 9.0)])
    hi = light(col, 0.3)
    det = [(rect(HC[0] - 30, HC[1] - 11.0, HC[0] + 30, HC[1] - 8.0), hi),
           (thick_line(H(13.6, -22.0), H(13.6, 18.0), 2.6), hi),
           (rrect(HC[0] + 2.0, HC[1] - 6.6, HC[0] + 30.0, HC[1] - 1.2, 2.4), OUTLINE),
           (rect(HC[0] - 30, HC[1] + 13.0, HC[0] + 30, HC[1] + 20.0), shade(col, 0.86))]
    p.solid(sil, col, frost=True, details=det)
    for ex in (8.0, 16.5):
        p.fill(ellipse(H(ex, -3.9), 1.5, 1.1), "#fff6d0")
    for x in (15.6, 18.4):
        for y in (4.5, 8.5):
            p.fill(circle(H(x, y), 0.9), OUTLINE)
    for x, y in ((-8.0, -9.5), (-12.5, 0.0), (-8.0, 9.5)):
        p.fill(circle(H(x, y), 1.0), hi)
    p.stroke(bez(H(-3.0, 16.0), H(-7.0, 4.0), H(-3.0, -11.0), n=10), shade(col, 0.75), 1.4)


def mage(p, P):
    hairc = P["hair"]
    # long hair falling behind the ear
    head_skin(p, P)
    back = arc(HC, HR + 2.0, 110, 222) + [H(-16.5, 18.0), H(-12.0, 16.0), H(-10.0, 11.0),
                                         H(-10.5, 2.0), H(-9.0, -8.0), H(-4.0, -15.0)]
    p.solid(back, hairc, region=translate(circle(HC, HR + 2.0), 2.0, -2.0), frost=False)
    for k in (0.0, 1.0):
        p.stroke(bez(H(-13.5 + 2 * k, -6.0), H(-16.0 + 2 * k, 4.0), H(-14.5 + 2 * k, 13.0), n=8),
                 shade(hairc, 0.8), 1.1)
    ear(p, P)
    face(p, P)
    beard = [H(6.0, 7.5), H(12.0, 11.6), H(18.8, 7.6), H(18.2, 13.0), H(14.0, 20.5),
             H(8.5, 25.0), H(5.0, 19.0), H(2.5, 11.0)]
    p.solid(beard, P["beard"], region=translate(circle(H(11, 15), 11), 1.8, -1.8), frost=False)
    p.stroke(bez(H(9.0, 11.5), H(12.5, 13.0), H(16.0, 11.0), n=8), OUTLINE, 1.5)
    nose(p, P)
    # hat: brim, then the cone leaning back
    brim = ellipse(H(-1.0, -14.5), 26.5, 5.2, rot=8)
    col = P["hat"]
    p.solid(brim, shade(col, 0.9), frost=False)
    left = H(-15.0, -16.5)
    right = H(13.5, -19.8)
    tip = H(-19.0, -42.5)
    side_r = bez(right, H(6.0, -30.0), H(-6.0, -38.0), tip, n=20)
    side_l = bez(tip, H(-15.0, -34.0), H(-12.0, -26.0), left, n=14)
    cone = side_r + side_l[1:] + bez(left, H(0.0, -15.6), right, n=10)[1:-1]
    p.solid(cone, col, region=translate(circle(H(-2.0, -22.0), 24.0), 2.4, -2.4), frost=True)
    hb = band(bez(H(-15.6, -17.8), H(0.0, -18.6), H(13.0, -21.8), n=10),
              bez(H(-14.8, -21.8), H(0.0, -22.8), H(11.6, -25.4), n=10))
    p.solid(hb, P["hatband"], tone=False, frost=False)
    p.solid(star(H(-4.0, -29.5), 5.4, 2.5, rot=100), P["hatband"], tone=False, frost=False, width=1.8)


def archer_cap(p, P):
    head_skin(p, P)
    ear(p, P)
    face(p, P)
    # short hair at the nape
    nape = arc(HC, HR + 1.2, 150, 222) + [H(-11.0, 7.0), H(-8.0, -4.0)]
    p.solid(nape, P["hair"], tone=False, frost=False)
    nose(p, P)
    col = P["cap"]
    R = HR + 2.0
    fc = H(-15.5, -25.0)
    feather = ellipse(fc, 9.5, 3.4, rot=138)
    p.solid(feather, P["feather"], lightdir=(1.2, -1.2), frost=False)
    p.stroke([pol(fc, -11.0, 138), pol(fc, 8.0, 138)], shade(P["feather"], 0.65), 1.1)
    dome = clip(circle(HC, R), rect(HC[0] - 30, HC[1] - 30, HC[0] + 30, HC[1] - 7.2))
    p.solid(dome, col, frost=True)
    visor = [H(12.0, -10.2), H(26.0, -8.2), H(25.5, -6.0), H(12.0, -6.6)]
    p.solid(visor, shade(col, 0.85), tone=False, frost=False)
    p.stroke(bez(H(-14.0, -9.2), H(-2.0, -26.0), H(12.0, -12.0), n=10), shade(col, 0.7), 1.3)


def bandana(p, P):
    head_skin(p, P)
    ear(p, P)
    face(p, P)
    nose(p, P)
    col = P["cap"]
    R = HR + 1.6
    knot = H(-18.0, -6.0)
    for tl in ((H(-24.5, -4.0), H(-27.0, 4.0)), (H(-25.0, -9.5), H(-29.0, -6.5))):
        poly = [knot, tl[0], tl[1]]
        p.solid([H(-17.0, -8.0), tl[0], tl[1], H(-17.0, -3.0)], col, tone=False, frost=False)
    cap = clip(circle(HC, R), [H(-30, -30), H(30, -30), H(30, -9.0), H(-30, 2.0)])
    p.solid(cap, col, frost=True)
    p.solid(circle(knot, 3.0), shade(col, 0.9), tone=False, frost=False)
    # a scar over the near eye
    p.stroke([H(6.2, -10.5), H(9.8, -4.0)], "#b5605a", 1.2)


def steel_helm(p, P):
    col = P["helmet"]
    gold = P["helmtrim"]
    R = HR + 2.6
    spike = [pol(HC, R - 1.5, 78), H(0.5, -32.0), pol(HC, R - 1.5, 104)]
    p.solid(spike, gold, tone=False, frost=False)
    head_skin(p, P)
    ear(p, P)
    face(p, P)
    nose(p, P)
    dome = arc(HC, R, 4, 200) + [H(-19.0, 14.0), H(-12.0, 13.0), H(-9.5, -3.0), H(8.0, -3.0)]
    p.solid(dome, col, region=translate(circle(HC, R), 2.2, -2.2), frost=True)
    rim = clip(rect(HC[0] - 30, HC[1] - 9.0, HC[0] + 30, HC[1] - 3.0), circle(HC, R))
    rim = clip(rim, [H(-30, -30), H(30, -30), H(30, 30), H(-30, 30)])
    p.solid(rim, gold, tone=False, frost=False)
    ridge = clip(thick_line(H(-20.0, -4.0), H(2.0, -24.0), 3.2), circle(HC, R))
    p.solid(ridge, light(col, 0.25), tone=False, frost=False)
    cheek = [H(-9.5, -3.0), H(-2.0, -3.0), H(1.5, 7.5), H(-6.0, 12.0), H(-12.0, 13.0)]
    p.solid(cheek, col, tone=False, frost=False)
    for x, y in ((-4.0, 1.0), (-6.5, 8.0)):
        p.fill(circle(H(x, y), 1.0), gold)


# --------------------------------------------------------------------------
# torso

def body_picture(P):
    p = Pic(BODY_W, BODY_H)
    x0, y0, x1, y1 = 1.5, 1.5, BODY_W - 1.5, BODY_H - 1.5
    sil = rrect(x0, y0, x1, y1, (10.0, 10.0, 7.0, 7.0))
    col = P["tunic"]
    det = []
    belt_y0, belt_y1 = 31.0, 36.5
    if P.get("plates"):
        # breastplate seams and the plates of the skirt below the belt
        det.append((rect(0, belt_y1 + 5.0, 30, belt_y1 + 6.4), shade(col, 0.75)))
        det.append((thick_line((19.5, 4.0), (22.0, belt_y0), 2.0), light(col, 0.3)))
    if P.get("hem"):
        det.append((rect(0, 43.5, 30, 50), P["hem"]))
    if P.get("trim") and P["head"] in ("mage", "hood"):
        det.append((rect(20.5, 0, 24.5, 50), P["trim"]))
    if P["head"] == "ninja":
        det.append((thick_line((27.0, 2.0), (14.0, belt_y0), 3.2), P["trim"]))
        det.append((thick_line((11.0, 2.0), (20.0, belt_y0 - 6.0), 3.0), P["trim"]))
    if P.get("strap"):
        det.append((thick_line((26.0, 2.0), (5.0, belt_y0 + 1.0), 4.4), P["strap"], {"outline": True, "width": 1.6}))
    if P.get("trim") and P["head"] in ("hair", "steelhelm", "knight"):
        det.append((rect(0, 0, 30, 6.5), P["trim"]))
    p.solid(sil, col, lightdir=(2.6, -2.0), details=det, outline=False)
    # the belt
    belt = clip(rect(0, belt_y0, 30, belt_y1), sil)
    p.solid(belt, P["belt"], tone=False, frost=False)
    if P["head"] == "ninja":
        knot = [(5.0, belt_y0 + 1.0), (1.6, belt_y1 + 8.0), (5.2, belt_y1 + 9.0), (8.5, belt_y1 - 0.5)]
        p.solid(knot, P["belt"], tone=False, frost=False)
    if P.get("buckle"):
        bk = rrect(21.0, belt_y0 - 0.6, 26.0, belt_y1 + 0.6, 1.0)
        p.solid(bk, P["buckle"], tone=False, frost=False, width=2.0)
    if P.get("gem") is None and P["head"] == "hood" and P.get("hoodtrim") and P["weapon"] is None:
        pass
    p.outline(sil)
    return p


# --------------------------------------------------------------------------
# arms

def arm_upper_picture(P):
    p = Pic(ARMU_W, ARMU_H)
    sil = capsule(SHOULDER, 4.0, ELBOW_U, 3.7)
    det = []
    if P.get("elbow"):
        det.append((circle(ELBOW_U, 3.2), P["elbow"], {"outline": True, "width": 1.8}))
    p.solid(sil, P["sleeve"], lightdir=(1.6, -1.2), details=det, outline=False)
    p.outline(sil)
    if P.get("pauldron"):
        pd = hull(arc((5.5, 7.5), 6.0, -25, 205) + [(1.0, 12.0), (10.0, 12.0)])
        pd = clip(pd, rect(-1, -1, ARMU_W + 1, ARMU_H))
        pd = clip(pd, rect(0.5, 0.5, ARMU_W - 0.5, ARMU_H))
        p.solid(pd, P["pauldron"], lightdir=(1.4, -1.4), frost=False,
                details=[(rect(0, 9.0, 11, 10.3), shade(P["pauldron"], 0.8))])
    return p


def hand_shape(c, r):
    return circle(c, r)


def arm_lower_picture(P):
    p = Pic(ARML_W, ARML_H)
    wpn = P["weapon"]
    X = WRIST[0]
    hand_c = (X, WRIST[1] + 0.6)
    if wpn == "blade":
        blade = [(X - 2.0, 27.0), (X + 2.0, 27.0), (X + 2.4, 42.0), (X, 48.3), (X - 2.4, 42.0)]
        p.solid(blade, P["blade"], tone=shade(P["blade"], 0.82),
                region=[(X, 20.0), (X + 8, 20.0), (X + 8, 50.0), (X, 50.0)], frost=False)
        p.stroke([(X, 28.5), (X, 44.0)], shade(P["blade"], 0.7), 1.0)
        guard = rrect(X - 5.0, 25.2, X + 5.0, 28.6, 1.5)
        p.solid(guard, P["hilt"], tone=False, frost=False, width=2.2)
    elif wpn == "wand":
        stick = capsule((X, 24.0), 1.6, (X, 37.5), 1.4)
        p.solid(stick, P["wand"], tone=False, frost=False, width=2.0)
        g = P["glow"]
        gc = (X, ARML_H - 7.0)
        p.fill(circle(gc, 6.8), g, 0.25)
        p.fill(circle(gc, 5.2), g, 0.45)
        p.solid(star(gc, 4.6, 2.0, 4, 90), light(g, 0.35), tone=False, frost=False, width=1.6)
        p.fill(circle(gc, 1.5), WHITE)
    sil = capsule(ELBOW_L, 3.7, WRIST, 3.1)
    det = []
    fa = P["forearm"]
    if P.get("bracer"):
        det.append((rect(0, 11.5, ARML_W, 19.2), P["bracer"], {"outline": True, "width": 1.6}))
    elif P.get("cuff"):
        det.append((rect(0, 15.5, ARML_W, 19.2), P["cuff"], {"outline": True, "width": 1.6}))
    if P.get("elbow"):
        det.append((circle(ELBOW_L, 2.8), P["elbow"], {"outline": True, "width": 1.6}))
    p.solid(sil, fa, lightdir=(1.6, -1.0), details=det)
    hand = hand_shape(hand_c, 4.2)
    p.solid(hand, P["hand"], lightdir=(1.4, -1.4), frost=False)
    p.stroke(bez((X + 2.4, 20.8), (X + 3.6, 22.6), (X + 2.0, 24.4), n=6), shade(P["hand"], 0.72), 1.1)
    return p


def hand1_picture(P):
    p = Pic(HAND1_W, HAND1_H)
    c = (5.0, 5.0)
    p.solid(circle(c, 3.5), P["hand"], lightdir=(1.3, -1.3), frost=False)
    p.stroke(bez((7.0, 3.2), (8.2, 5.0), (6.8, 6.8), n=6), shade(P["hand"], 0.72), 1.1)
    return p


def finger_picture(P):
    p = Pic(FINGER_W, FINGER_H)
    p.solid(circle((2.5, 2.5), 1.35), P["hand"], tone=False, frost=False, width=2.0)
    return p


# --------------------------------------------------------------------------
# legs

def leg_upper_picture(P):
    p = Pic(LEGU_W, LEGU_H)
    sil = capsule(HIP, 5.5, KNEE_U, 4.9)
    det = []
    if P.get("knee"):
        det.append((rect(0, 21.0, 13, 22.4), shade(P["pants"], 0.78)))
    p.solid(sil, P["pants"], lightdir=(1.8, -1.4), details=det)
    return p


def leg_lower_picture(P):
    p = Pic(LEGL_W, LEGL_H)
    sil = capsule(KNEE_L, 4.8, ANKLE, 3.9)
    det = [(rect(0, 17.0, 12, 40), P["boot"], {"tone": True})]
    det.append((rect(0, 16.0, 12, 18.4), P.get("cuff") or light(P["boot"], 0.18),
                {"outline": True, "width": 1.6}))
    if P.get("greave"):
        det = [(rect(0, 9.0, 12, 40), P["greave"], {"tone": True}),
               (rect(0, 16.0, 12, 17.2), shade(P["greave"], 0.78))]
    p.solid(sil, P["pants"], lightdir=(1.6, -1.2), details=det)
    if P.get("knee"):
        k = circle((KNEE_L[0] + 0.6, KNEE_L[1] + 0.6), 4.0)
        p.solid(k, P["knee"], lightdir=(1.2, -1.2), frost=False)
    return p


def foot_picture(P):
    p = Pic(FOOT_W, FOOT_H)
    sil = rrect(1.5, 1.5, FOOT_W - 1.5, FOOT_H - 1.5, (3.0, 2.5, 1.5, 1.5))
    col = P["boot"]
    det = [(rect(0, FOOT_H - 3.4, FOOT_W, FOOT_H), P["sole"])]
    if P.get("toe"):
        det.append((rect(10.0, 0, FOOT_W, FOOT_H - 3.4), P["toe"]))
    p.solid(sil, col, lightdir=(1.4, -1.0), details=det)
    return p


# --------------------------------------------------------------------------
# shawl: a cape hanging from the shoulders behind the torso (player skins that have one)

SHAWL_W, SHAWL_H = 40, 60
SHAWL_TOP = (30.0, 4.0)   # where it hangs: the middle of the shoulder line


def shawl_picture(P):
    p = Pic(SHAWL_W, SHAWL_H)
    col = P["cape"]
    top = bez((16.0, 3.0), (24.0, 1.5), (36.0, 3.0), n=8)
    back = bez((36.0, 3.0), (33.0, 25.0), (31.0, 57.0), n=10)[1:]
    # the hem waves a little, as cloth does
    hem = [(31.0 - 30.0 * t, 57.0 + 2.2 * math.sin(t * math.pi * 3)) for t in [i / 12.0 for i in range(1, 13)]]
    front = bez((1.0, 57.0), (6.0, 30.0), (16.0, 3.0), n=10)[1:]
    sil = top + back + hem + front
    det = []
    if P.get("capetrim"):
        det.append((band([(x, y - 4.0) for x, y in hem], hem), P["capetrim"]))
    det.append((thick_line((12.0, 18.0), (7.0, 50.0), 2.2), shade(col, 0.75)))
    p.solid(sil, col, lightdir=(2.0, -2.0), details=det)
    return p


PART_PICTURES = [
    ("head", head_picture),
    ("body", body_picture),
    ("arm_upper", arm_upper_picture),
    ("arm_lower", arm_lower_picture),
    ("hand1", hand1_picture),
    ("finger", finger_picture),
    ("leg_upper", leg_upper_picture),
    ("leg_lower", leg_lower_picture),
    ("foot", foot_picture),
]

# --------------------------------------------------------------------------
# ragdoll layout (world units, y up)

# joints relative to the character root
J_BODY = (0.0, -0.03)
J_NECK = (0.0, 0.20)
J_SHOULDER_NEAR = (-0.01, 0.14)
J_SHOULDER_FAR = (0.025, 0.15)
HIP_NEAR_X, HIP_FAR_X = 0.015, -0.03

THIGH_LEN = (KNEE_U[1] - HIP[1]) / U        # hip to knee
SHIN_LEN = (ANKLE[1] - KNEE_L[1]) / U       # knee to ankle
UPPER_ARM_LEN = (ELBOW_U[1] - SHOULDER[1]) / U
FOREARM_LEN = (WRIST[1] - ELBOW_L[1]) / U
ANKLE_HEIGHT = (FOOT_H - ANKLE_F[1]) / U    # ankle above the sole
FEET_Y = -0.75

POSE = {
    # near (right) limbs
    "rightArm": 7.0, "rightHand": 8.0,
    "rightLeg": 6.0, "rightLegBot": -3.0,
    # far (left) limbs
    "leftArm": 15.0, "leftHand": 10.0,
    "leftLeg": -7.0, "leftLegBot": 3.0,
}


def pivot(joint, w, h):
    return [round(joint[0] / w, 6), round(1.0 - joint[1] / h, 6)]


def hip_y(thigh_rot, shin_rot):
    a, b = math.radians(thigh_rot), math.radians(thigh_rot + shin_rot)
    return FEET_Y + ANKLE_HEIGHT + THIGH_LEN * math.cos(a) + SHIN_LEN * math.cos(b)


def r6(v):
    return round(v + 0.0, 6)


def ragdoll_layout():
    parts = []

    def add(name, parent, sprite, pos, rot, order, size, piv, tint):
        parts.append({"name": name, "parent": parent, "sprite": sprite,
                      "pos": [r6(pos[0]), r6(pos[1])], "rot": rot, "order": order,
                      "size": [r6(size[0]), r6(size[1])], "pivot": piv, "tint": tint})

    def rel(j):
        return (j[0] - J_BODY[0], j[1] - J_BODY[1])

    add("body", "", "body", J_BODY, 0, 10, (BODY_W / U, BODY_H / U), [0.5, 0.5], 1.0)
    add("head", "body", "head", rel(J_NECK), 0, 13, (HEAD_W / U, HEAD_H / U),
        pivot(NECK, HEAD_W, HEAD_H), 1.0)
    for side, sh, tint, base in (("right", J_SHOULDER_NEAR, 1.0, 14), ("left", J_SHOULDER_FAR, 0.8, 1)):
        arm, hand = side + "Arm", side + "Hand"
        add(arm, "body", "arm_upper", rel(sh), POSE[arm], base, (ARMU_W / U, ARMU_H / U),
            pivot(SHOULDER, ARMU_W, ARMU_H), tint)
        add(hand, arm, "arm_lower", (0.0, -UPPER_ARM_LEN), POSE[hand], base + 1,
            (ARML_W / U, ARML_H / U), pivot(ELBOW_L, ARML_W, ARML_H), tint)
        add(side + "Hand1", hand, "hand1", (0.0, -FOREARM_LEN), 0, base + 3,
            (HAND1_W / U, HAND1_H / U), [0.5, 0.5], tint)
        add(side + "Finger", hand, "finger", (0.0, -FOREARM_LEN), 0, base + 2,
            (FINGER_W / U, FINGER_H / U), [0.5, 0.5], tint)
    for side, hx, tint, orders in (("right", HIP_NEAR_X, 1.0, (8, 11, 12)),
                                   ("left", HIP_FAR_X, 0.8, (5, 6, 7))):
        leg, bot, foot = side + "Leg", side + "LegBot", side + "Foot"
        hy = hip_y(POSE[leg], POSE[bot])
        add(leg, "body", "leg_upper", rel((hx, hy)), POSE[leg], orders[0],
            (LEGU_W / U, LEGU_H / U), pivot(HIP, LEGU_W, LEGU_H), tint)
        add(bot, leg, "leg_lower", (0.0, -THIGH_LEN), POSE[bot], orders[1],
            (LEGL_W / U, LEGL_H / U), pivot(KNEE_L, LEGL_W, LEGL_H), tint)
        add(foot, bot, "foot", (0.0, -SHIN_LEN), -(POSE[leg] + POSE[bot]), orders[2],
            (FOOT_W / U, FOOT_H / U), pivot(ANKLE_F, FOOT_W, FOOT_H), tint)
    want = ["head", "leftArm", "leftHand", "leftHand1", "leftFinger", "rightArm", "rightHand",
            "rightHand1", "rightFinger", "body", "rightLeg", "leftLeg", "leftLegBot", "leftFoot",
            "rightLegBot", "rightFoot"]
    by = {p["name"]: p for p in parts}
    parts = [by[n] for n in want]
    note = ("Character faces right. The near side is the character's RIGHT side: rightArm, rightHand, "
            "rightHand1, rightFinger, rightLeg, rightLegBot, rightFoot are drawn in front (tint 1.0; the "
            "near thigh tucks under the torso, the near shin, foot and arm are over it). The far side is "
            "the LEFT side: left* parts are drawn behind the torso, tinted 0.8. Every part's origin is its "
            "joint (neck, shoulder, elbow, wrist, hip, knee, ankle; the torso at its centre). Limbs point "
            "straight down at rot 0; positive rot swings the lower end forward. Bone lengths: upper arm "
            "%.2f, forearm (elbow to wrist) %.2f, thigh %.2f, shin %.2f, ankle %.2f above the sole. The "
            "arm_lower picture has room below the hand for a blade or a wand; the forearm itself ends "
            "about %.3f below the elbow. Head centre is %.2f above the neck in the head's frame."
            % (UPPER_ARM_LEN, FOREARM_LEN, THIGH_LEN, SHIN_LEN, ANKLE_HEIGHT,
               (WRIST[1] + 0.6 + 4.2 + LW / 2 - ELBOW_L[1]) / U, (NECK[1] - HC[1]) / U))
    shawl = {"name": "shawls", "parent": "body", "sprite": "shawl",
             "pos": [r6(0.0 - J_BODY[0]), r6(J_NECK[1] - 0.01 - J_BODY[1])], "rot": 0, "order": 9,
             "size": [r6(SHAWL_W / U), r6(SHAWL_H / U)], "pivot": pivot(SHAWL_TOP, SHAWL_W, SHAWL_H)}
    return {"note": note, "parts": parts, "shawl": shawl}


def skins_json(table):
    skins = {}
    for s in SKIN_ORDER:
        skins[s] = {"folder": "characters/" + s, "frozen": "characters/" + s + "_frozen",
                    "scale": 1.15 if s in BOSSES else 1.0}
        if table[s].get("cape"):
            skins[s]["shawl"] = True
    return {"skins": skins}


# --------------------------------------------------------------------------
# preview: compose the figure from the layout and render it


def mat_mul(A, B):
    a, b, c, d, e, f = A
    g, h, i, j, k, l = B
    return (a * g + c * h, b * g + d * h, a * i + c * j, b * i + d * j,
            a * k + c * l + e, b * k + d * l + f)


def mat_tr(x, y):
    return (1, 0, 0, 1, x, y)


def mat_rot(deg):
    r = math.radians(deg)
    return (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)


def world_mats(layout, extra_rot=None):
    extra_rot = extra_rot or {}
    by = {p["name"]: p for p in layout["parts"]}
    mats = {}

    def get(n):
        if n in mats:
            return mats[n]
        p = by[n]
        parent = get(p["parent"]) if p["parent"] else (1, 0, 0, 1, 0, 0)
        m = mat_mul(parent, mat_mul(mat_tr(*p["pos"]), mat_rot(p["rot"] + extra_rot.get(n, 0))))
        mats[n] = m
        return m
    for n in by:
        get(n)
    return mats


def inner_svg(text):
    start = text.index(">") + 1
    end = text.rindex("</svg>")
    return text[start:end]


def compose(layout, pictures, extra_rot=None, dx=0.0):
    """SVG fragment in world units (y up) of one figure; `pictures` maps sprite name to SVG text."""
    mats = world_mats(layout, extra_rot)
    parts = sorted(enumerate(layout["parts"]), key=lambda ip: (ip[1]["order"], ip[0]))
    out = []
    for _, p in parts:
        w, h = p["size"]
        px, py = p["pivot"]
        m = mat_mul(mat_tr(dx, 0), mat_mul(mats[p["name"]], (1, 0, 0, -1, -px * w, (1 - py) * h)))
        text = pictures[p["sprite"]]
        vb = text.split('viewBox="')[1].split('"')[0]
        filt = ' filter="url(#far)"' if p["tint"] < 0.999 else ""
        out.append('<g transform="matrix(%s)"%s><svg x="0" y="0" width="%s" height="%s" viewBox="%s">%s</svg></g>'
                   % (",".join("%.6f" % v for v in m), filt, w, h, vb, inner_svg(text)))
    return "\n".join(out)


def portrait(layout, pictures, P):
    """The standing figure in one SVG of plain groups (the game's rasteriser takes no nested
    <svg> or filters): 1.0 x 1.6 world units, feet at the bottom."""
    parts = list(layout["parts"])
    if P.get("cape"):
        parts.append(dict(layout["shawl"], name="shawls"))
    lay = {"parts": parts}
    mats = world_mats(lay)
    out = []
    for _, p in sorted(enumerate(parts), key=lambda ip: (ip[1]["order"], ip[0])):
        w, h = p["size"]
        px, py = p["pivot"]
        m = mat_mul(mats[p["name"]], (1, 0, 0, -1, -px * w, (1 - py) * h))
        m = mat_mul(m, (1 / U, 0, 0, 1 / U, 0, 0))
        out.append('<g transform="matrix(%s)">%s</g>' % (",".join("%.6f" % v for v in m),
                                                          inner_svg(pictures[p["sprite"]])))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="160" viewBox="0 0 100 160">'
            '<g transform="matrix(100,0,0,-100,50,82)">%s</g></svg>\n' % "\n".join(out))


BENT = {"rightArm": -70, "rightHand": 95, "leftArm": 60, "leftHand": 100,
        "rightLeg": 70, "rightLegBot": -95, "leftLeg": -35, "leftLegBot": -80,
        "rightFoot": 20, "leftFoot": 10, "head": 12}


def preview(outdir, layout, all_pics, ppu=200):
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert is missing: apt-get install -y librsvg2-bin")
    os.makedirs(outdir, exist_ok=True)
    names = SKIN_ORDER + [s + "_frozen" for s in SKIN_ORDER]
    cell_w = 1.3
    guides = ('<line x1="-0.65" y1="-0.75" x2="0.65" y2="-0.75" stroke="#3a8a3a" stroke-width="0.01"/>'
              '<circle cx="0" cy="0.8" r="0.09" fill="#d33" fill-opacity="0.5"/>'
              '<line x1="-0.3" y1="0.635" x2="0.3" y2="0.635" stroke="#c80" stroke-width="0.006"/>'
              '<circle cx="0" cy="0" r="0.012" fill="#f0f"/>')
    defs = ('<defs><filter id="far"><feColorMatrix type="matrix" values="0.8 0 0 0 0 0 0.8 0 0 0 '
            '0 0 0.8 0 0 0 0 0 1 0"/></filter></defs>')

    def sheet(fname, rows, scale, with_guides):
        cols = max(len(r) for r in rows)
        W, Hh = cols * cell_w, len(rows) * 1.9
        body = []
        for ri, row in enumerate(rows):
            for ci, (skin, pose) in enumerate(row):
                cx = (ci + 0.5) * cell_w
                cy = (ri + 0.56) * 1.9
                frag = compose(layout, all_pics[skin], BENT if pose == "bent" else None)
                g = guides if with_guides else ""
                body.append('<g transform="translate(%.4f %.4f) scale(1 -1)">%s%s</g>' % (cx, cy, g, frag))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %.4f %.4f">%s'
               '<rect x="0" y="0" width="%.4f" height="%.4f" fill="#cfe8f7"/>%s</svg>'
               % (int(W * scale), int(Hh * scale), W, Hh, defs, W, Hh, "\n".join(body)))
        spath = os.path.join(outdir, fname + ".svg")
        with open(spath, "w") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-o", os.path.join(outdir, fname + ".png"), spath], check=True)

    for n in names:
        sheet(n, [[(n, "stand"), (n, "bent")]], ppu * 2, True)
    sheet("sheet_players", [[(s, "stand") for s in SKIN_ORDER[:6]],
                            [(s + "_frozen", "stand") for s in SKIN_ORDER[:6]]], ppu, False)
    sheet("sheet_enemies", [[(s, "stand") for s in SKIN_ORDER[6:]],
                            [(s + "_frozen", "stand") for s in SKIN_ORDER[6:]]], ppu, False)
    sheet("sheet_bent", [[(s, "bent") for s in SKIN_ORDER]], ppu, True)
    # roughly a phone's pixels per unit (view 10 units high on a 720-1080 px screen)
    sheet("sheet_phone", [[(s, "stand") for s in SKIN_ORDER]], 80, False)
    print("preview written to", outdir)


# --------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--preview", metavar="DIR", help="compose and render each skin into DIR")
    args = ap.parse_args()

    table = skin_table()
    all_pics = {}
    for skin in SKIN_ORDER:
        P = table[skin]
        for frozen in (False, True):
            folder = skin + ("_frozen" if frozen else "")
            d = os.path.join(SPRITES, folder)
            os.makedirs(d, exist_ok=True)
            texts = {}
            pictures = PART_PICTURES + ([("shawl", shawl_picture)] if P.get("cape") else [])
            for i, (name, fn) in enumerate(pictures):
                text = fn(P).svg(frozen=frozen, seed=hash_seed(skin, name))
                texts[name] = text
                with open(os.path.join(d, name + ".svg"), "w") as f:
                    f.write(text)
            if not P.get("cape") and os.path.exists(os.path.join(d, "shawl.svg")):
                os.remove(os.path.join(d, "shawl.svg"))
            all_pics[folder] = texts
    layout = ragdoll_layout()
    for skin in SKIN_ORDER[:6]:
        with open(os.path.join(SPRITES, skin, "portrait.svg"), "w") as f:
            f.write(portrait(layout, all_pics[skin], table[skin]))
    os.makedirs(PREFABS, exist_ok=True)
    with open(os.path.join(PREFABS, "ragdoll.json"), "w") as f:
        f.write(dump_layout(layout))
    with open(os.path.join(PREFABS, "skins.json"), "w") as f:
        json.dump(skins_json(table), f, indent=2)
        f.write("\n")
    report(layout)
    if args.preview:
        preview(args.preview, layout, all_pics)


def hash_seed(*parts):
    h = 2166136261
    for ch in "/".join(parts):
        h = ((h ^ ord(ch)) * 16777619) & 0xFFFFFFFF
    return h


def dump_layout(layout):
    lines = ["{", '  "note": %s,' % json.dumps(layout["note"]), '  "parts": [']
    rows = [json.dumps(p) for p in layout["parts"]]
    lines.append(",\n".join("    " + r for r in rows))
    lines.append("  ],")
    lines.append('  "shawl": %s' % json.dumps(layout["shawl"]))
    lines.append("}")
    return "\n".join(lines) + "\n"


def report(layout):
    """Prints where the joints end up, relative to the character root."""
    mats = world_mats(layout)

    def at(name, local=(0.0, 0.0)):
        a, b, c, d, e, f = mats[name]
        x, y = local
        return (a * x + c * y + e, b * x + d * y + f)

    head_c = at("head", (0.0, (NECK[1] - HC[1]) / U))
    rows = [("head centre", head_c), ("neck", at("head")),
            ("shoulder near (right)", at("rightArm")), ("shoulder far (left)", at("leftArm")),
            ("hip near (right)", at("rightLeg")), ("hip far (left)", at("leftLeg")),
            ("wrist near (right)", at("rightHand1")), ("wrist far (left)", at("leftHand1")),
            ("foot bottom near", at("rightFoot", (0.0, -ANKLE_HEIGHT))),
            ("foot bottom far", at("leftFoot", (0.0, -ANKLE_HEIGHT)))]
    for n, (x, y) in rows:
        print("%-24s %7.3f %7.3f" % (n, x, y))


if __name__ == "__main__":
    main()
