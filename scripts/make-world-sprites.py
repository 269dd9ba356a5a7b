#!/usr/bin/env python3
"""Draws the game's world, item, projectile, effect and interface sprites as SVG.

Everything here is flat vector art: shapes with a dark outline, at most two
tones of shading, no filters. The files are rasterised at load time by the
game (SDL2_image's SVG loader), which understands paths, basic shapes, groups
with transforms, opacity and linear/radial gradients but no clip paths, masks,
<use>, <style> or text, so nothing below relies on those.

Units: in world sprites 1 world unit = 100 SVG user units; interface icons are
drawn in reference pixels (96 x 96). sprites.json lists size and pivot of each.

    python3 scripts/make-world-sprites.py               # writes assets/sprites/...
    python3 scripts/make-world-sprites.py --preview DIR # also renders contact sheets
"""

import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT_DIR = os.path.join(ROOT, "assets", "sprites")

INK = "#1d1b26"   # outline colour everywhere
SW = 3.0          # outline width of world sprites (0.03 units)
U = 100.0         # SVG user units per world unit


# --------------------------------------------------------------------------
# tiny SVG writer

def n(v):
    """Formats a number compactly (two decimals at most)."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = n(v)
        parts.append(f'{k}="{v}"')
    return " ".join(parts)


def el(tag, **kw):
    return f"<{tag} {attrs(kw)}/>"


def path(d, fill="none", stroke=None, sw=None, **kw):
    if stroke is not None and sw is None:
        sw = SW
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=sw,
              stroke_linejoin="round" if stroke else None,
              stroke_linecap="round" if stroke else None, **kw)


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    if stroke is not None and sw is None:
        sw = SW
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), fill=fill,
              stroke=stroke, stroke_width=sw, **kw)


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
    if stroke is not None and sw is None:
        sw = SW
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry),
              fill=fill, stroke=stroke, stroke_width=sw, **kw)


def rect(x, y, w, h, fill="none", stroke=None, sw=None, rx=None, **kw):
    if stroke is not None and sw is None:
        sw = SW
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h),
              rx=None if rx is None else float(rx), fill=fill, stroke=stroke,
              stroke_width=sw, stroke_linejoin="round" if stroke else None, **kw)


def line(x1, y1, x2, y2, stroke=INK, sw=SW, **kw):
    return el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2),
              stroke=stroke, stroke_width=sw, stroke_linecap="round", **kw)


def pts(points):
    return " ".join(f"{n(x)},{n(y)}" for x, y in points)


def poly(points, fill="none", stroke=None, sw=None, **kw):
    if stroke is not None and sw is None:
        sw = SW
    return el("polygon", points=pts(points), fill=fill, stroke=stroke, stroke_width=sw,
              stroke_linejoin="round" if stroke else None, **kw)


def polyline(points, stroke=INK, sw=SW, **kw):
    return el("polyline", points=pts(points), fill="none", stroke=stroke, stroke_width=sw,
              stroke_linejoin="round", stroke_linecap="round", **kw)


def group(children, transform=None, **kw):
    head = "<g"
    a = attrs(dict(transform=transform, **kw))
    if a:
        head += " " + a
    return head + ">" + "".join(children) + "</g>"


def poly_d(points, close=True):
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points)
    return d + ("Z" if close else "")


def smooth_d(points, close=False, tension=1.0):
    """Catmull-Rom spline through the points as cubic Beziers."""
    p = list(points)
    m = len(p)
    if close:
        get = lambda i: p[i % m]
        segs = m
    else:
        get = lambda i: p[max(0, min(m - 1, i))]
        segs = m - 1
    d = f"M{n(p[0][0])},{n(p[0][1])}"
    for i in range(segs):
        p0, p1, p2, p3 = get(i - 1), get(i), get(i + 1), get(i + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += f" C{n(c1[0])},{n(c1[1])} {n(c2[0])},{n(c2[1])} {n(p2[0])},{n(p2[1])}"
    return d + ("Z" if close else "")


def ridge_fill_d(points, bottom):
    """A smooth skyline through the points, closed down to `bottom`."""
    d = smooth_d(points)
    return d + f" L{n(points[-1][0])},{n(bottom)} L{n(points[0][0])},{n(bottom)}Z"


def star_points(cx, cy, r_out, r_in, count, rot=-90.0):
    out = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / count)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rot(points, angle_deg, cx=0.0, cy=0.0):
    a = math.radians(angle_deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def ridge(rng, x0, x1, step, base, amp, waves):
    """Sample a gentle skyline: a sum of sines plus a little jitter."""
    phases = [rng.uniform(0, math.tau) for _ in waves]
    out = []
    x = x0
    while x <= x1 + step:
        y = base
        for (length, weight), ph in zip(waves, phases):
            y -= amp * weight * math.sin(x / length * math.tau + ph)
        out.append((x, y + rng.uniform(-amp * 0.04, amp * 0.04)))
        x += step
    return out


# --------------------------------------------------------------------------
# sprite registry

SPRITES = {}   # name -> dict(w, h, pivot, body, defs, ui)


class Defs:
    """Collects gradient definitions with ids unique to one sprite."""

    def __init__(self, prefix):
        self.prefix = prefix.replace("/", "-")
        self.items = []

    def linear(self, x1, y1, x2, y2, stops):
        gid = f"{self.prefix}-g{len(self.items)}"
        s = "".join(
            f'<stop offset="{n(o)}" stop-color="{c}"' + (f' stop-opacity="{n(a)}"' if a < 1 else "") + "/>"
            for o, c, a in (st if len(st) == 3 else (st[0], st[1], 1.0) for st in stops))
        self.items.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
            f'x2="{n(x2)}" y2="{n(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops):
        gid = f"{self.prefix}-g{len(self.items)}"
        s = "".join(
            f'<stop offset="{n(o)}" stop-color="{c}"' + (f' stop-opacity="{n(a)}"' if a < 1 else "") + "/>"
            for o, c, a in (st if len(st) == 3 else (st[0], st[1], 1.0) for st in stops))
        self.items.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
            f'r="{n(r)}" fx="{n(cx)}" fy="{n(cy)}">{s}</radialGradient>')
        return f"url(#{gid})"


def sprite(name, w, h, pivot, ui=False, note=None, extra=None):
    """Decorator: the function receives a Defs and returns the list of elements."""
    def wrap(fn):
        SPRITES[name] = dict(w=w, h=h, pivot=pivot, fn=fn, ui=ui, note=note, extra=extra or {})
        return fn
    return wrap


def render(name):
    s = SPRITES[name]
    if "body" not in s:
        defs = Defs(name)
        s["body"] = "".join(s["fn"](defs))
        s["defs"] = "".join(defs.items)
    return s


def svg_text(name):
    s = render(name)
    w, h = n(s["w"]), n(s["h"])
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
    defs = f"<defs>{s['defs']}</defs>" if s["defs"] else ""
    return head + defs + s["body"] + "</svg>\n"


# --------------------------------------------------------------------------
# shared drawing pieces

def blob_union(circles, fill, ink, ink_w, shade=None, light=None, light_dir=(-0.3, -0.35), floor=None):
    """Circles merged into one silhouette with a single outer outline.

    The outline is the circles drawn first in the ink colour with a wide
    stroke; the fills go on top and hide the inner seams. With `floor`
    (y, x0, x1, bottom) a solid base joins the circles below y."""
    out = [circle(x, y, r, fill=ink, stroke=ink, sw=ink_w * 2) for x, y, r in circles]
    if floor:
        fy, fx0, fx1, fb = floor
        out.append(rect(fx0, fy - ink_w, fx1 - fx0, fb - fy + ink_w, fill=ink))
        out.append(rect(fx0, fy, fx1 - fx0, fb - fy, fill=shade or fill))
    out += [circle(x, y, r, fill=shade or fill) for x, y, r in circles]
    if shade:
        lx, ly = light_dir
        for x, y, r in circles:
            rr = r * 0.78
            off = r - rr - 0.01
            k = off / math.hypot(lx, ly)
            out.append(circle(x + lx * k, y + ly * k, rr, fill=fill))
    if light:
        for x, y, r in circles:
            out.append(circle(x - r * 0.35, y - r * 0.4, r * 0.32, fill=light))
    return out


# ==========================================================================
# WORLD: meadow

MEADOW = dict(
    sky_top="#8fd3ff", sky_bottom="#e8f7ff",
    hill_far="#c3dfd6", hill_far_ink="#a9c9c4",
    hill_mid="#a9d0ad", hill_mid_lit="#b9dabb", hill_mid_ink="#8db79a",
    tree_back="#97bf9b", tree_back_lit="#a8cbab", tree_back_ink="#7aa487",
    tree_front="#7eae83", tree_front_lit="#92bd93", tree_front_ink="#5d8a6c",
    trunk="#8c7a6a", bush="#6f9f76", bush_lit="#80ad84", bush_ink="#52805f",
    grass="#7cbf52", grass_lit="#98d36a", grass_dark="#5f9e40",
    earth="#94603c", earth_dark="#774a2d", earth_lit="#a8734a", pebble="#b38a64",
)


@sprite("world/bg_meadow", 2400, 1000, [0.5, 0.5],
        note="covers the whole view; its centre is the world origin")
def bg_meadow(defs):
    c = MEADOW
    rng = random.Random(11)
    out = [rect(0, 0, 2400, 1000, fill=defs.linear(0, 0, 0, 720, [(0, c["sky_top"]), (1, c["sky_bottom"])]))]
    # a soft sun, high on the right
    sun_halo = defs.radial(1780, 190, 190, [(0, "#fffbe6", 0.9), (0.45, "#fff6d6", 0.45), (1, "#fff6d6", 0)])
    out.append(circle(1780, 190, 190, fill=sun_halo))
    out.append(circle(1780, 190, 62, fill="#fffbea"))
    # clouds: flat-bottomed puffs, two tones, no outline so they stay calm
    for cx, cy, s in [(260, 170, 1.0), (700, 300, 0.7), (1150, 140, 1.15), (1500, 360, 0.6),
                      (2120, 250, 0.95), (1950, 90, 0.5), (470, 430, 0.45)]:
        puffs = [(-70, 0, 42), (-25, -22, 55), (30, -12, 50), (75, 4, 36), (0, 8, 44)]
        base = [(cx + x * s, cy + y * s, r * s) for x, y, r in puffs]
        out += [circle(x, y + 6 * s, r, fill="#cfe8f7", fill_opacity=0.85) for x, y, r in base]
        out += [circle(x, y, r * 0.97, fill="#ffffff", fill_opacity=0.92) for x, y, r in base]
        out.append(rect(cx - 112 * s, cy + 8 * s, 224 * s, 44 * s, fill=c["sky_bottom"], fill_opacity=0))
    # far hills
    far = ridge(rng, -60, 2460, 80, 560, 38, [(900, 1.0), (430, 0.55), (210, 0.2)])
    out.append(path(ridge_fill_d(far, 1000), fill=c["hill_far"], stroke=c["hill_far_ink"], sw=3))
    # middle hills with a lit crown
    mid = ridge(rng, -60, 2460, 70, 650, 40, [(1100, 1.0), (520, 0.6), (260, 0.25)])
    out.append(path(ridge_fill_d(mid, 1000), fill=c["hill_mid"], stroke=c["hill_mid_ink"], sw=3))
    lit = [(x, y + 10) for x, y in mid]
    lower = [(x, y + 48 + 10 * math.sin(x / 170)) for x, y in reversed(mid)]
    out.append(path(smooth_d(lit) + " L" + smooth_d(lower)[1:] + "Z", fill=c["hill_mid_lit"]))
    return out


@sprite("world/tree_meadow", 2400, 350, [0.5, 0.0],
        note="bottom-aligned with the background; transparent above the trees")
def tree_meadow(defs):
    c = MEADOW
    rng = random.Random(23)
    out = []

    def round_tree(x, top, size, fill, lit, ink):
        r = 34 * size
        cy = top + r * 1.25
        res = [rect(x - 5 * size, cy, 10 * size, 350 - cy, fill=c["trunk"], stroke=ink, sw=2.5)]
        circles = [(x, cy - r * 0.45, r * 0.85), (x - r * 0.72, cy + r * 0.15, r * 0.7),
                   (x + r * 0.7, cy + r * 0.1, r * 0.75), (x, cy + r * 0.35, r * 0.8)]
        res += blob_union(circles, lit, ink, 2.5, shade=fill)
        return res

    def pine(x, top, size, fill, lit, ink):
        h = 150 * size
        w = 46 * size
        res = [rect(x - 4 * size, top + h * 0.8, 8 * size, 350, fill=c["trunk"], stroke=ink, sw=2.5)]
        tiers = []
        for i in range(3):
            ty = top + i * h * 0.26
            tw = w * (0.55 + 0.25 * i)
            tiers.append([(x, ty), (x + tw, ty + h * 0.42), (x - tw, ty + h * 0.42)])
        for t in tiers:
            res.append(poly(t, fill=ink, stroke=ink, sw=5))
        for t in tiers:
            res.append(poly(t, fill=fill))
            # lit left half of each tier
            res.append(poly([t[0], ((t[1][0] + t[2][0]) / 2 - 2 * size, t[1][1]), t[2]], fill=lit))
        return res

    # back row: small, pale
    x = -30
    while x < 2460:
        size = rng.uniform(0.6, 0.85)
        top = rng.uniform(70, 115)
        if rng.random() < 0.3:
            out += pine(x, top - 20, size * 0.9, c["tree_back"], c["tree_back_lit"], c["tree_back_ink"])
        else:
            out += round_tree(x, top, size, c["tree_back"], c["tree_back_lit"], c["tree_back_ink"])
        x += rng.uniform(55, 95)
    # front row: larger, a touch deeper, in loose groups with gaps
    x = 10
    while x < 2460:
        size = rng.uniform(0.95, 1.3)
        top = rng.uniform(95, 150)
        if rng.random() < 0.35:
            out += pine(x, top - 35, size, c["tree_front"], c["tree_front_lit"], c["tree_front_ink"])
        else:
            out += round_tree(x, top, size, c["tree_front"], c["tree_front_lit"], c["tree_front_ink"])
        x += rng.uniform(80, 150) if rng.random() < 0.75 else rng.uniform(190, 260)
    # a continuous hedge of bushes closes the gap down to the ground strip
    hedge = []
    x = -40
    while x < 2480:
        r = rng.uniform(26, 42)
        hedge.append((x, 228 + rng.uniform(-8, 8) + (42 - r) * 0.4, r))
        x += r * 1.2
    out += blob_union(hedge, c["bush_lit"], c["bush_ink"], 2.5, shade=c["bush"], floor=(236, -10, 2410, 360))
    return out


def land_grass_edge(rng, width, top, wave, step=24):
    pts_ = []
    x = -20
    while x <= width + 20:
        pts_.append((x, top + wave * math.sin(x / 53.0) * 0.5 + rng.uniform(-wave, wave) * 0.5))
        x += step
    return pts_


def tufted_edge(rng, width, base, wave, every=(40, 120)):
    """The top edge of the meadow floor: a gentle wave sampled finely, with
    little grass tufts built into the outline every so often."""
    edge = []
    x = -20.0
    next_tuft = rng.uniform(*every)
    y_at = lambda x: base + wave * 0.5 * math.sin(x / 53.0) + wave * 0.35 * math.sin(x / 21.0 + 1.3)
    while x <= width + 20:
        if x >= next_tuft:
            y = y_at(x)
            s = rng.uniform(1.5, 2.0)
            for dx, dy in ((0, 0), (2.5, -4.5), (4, -1.2), (6.5, -7), (8.5, -1.2), (11, -4), (13, 0)):
                edge.append((x + dx * s, max(2.0, y_at(x + dx * s) + dy * s)))
            x += 13 * s
            next_tuft = x + rng.uniform(*every)
            continue
        edge.append((x, y_at(x)))
        x += 8
    return edge, y_at


@sprite("world/land_meadow", 2400, 120, [0.5, 0.0],
        note="bottom ground strip; the grass line lies about 0.13 below its top edge, tufts reach above it")
def land_meadow(defs):
    c = MEADOW
    rng = random.Random(5)
    out = []
    edge, y_at = tufted_edge(rng, 2400, 13, 3, every=(70, 190))
    top = [(x, y_at(x)) for x in range(-20, 2441, 20)]
    # earth body
    out.append(path(poly_d(edge + [(2420, 130), (-20, 130)]), fill=c["earth"]))
    # earth strata: a darker deep band with a wavy top
    deep = [(x, 86 + 6 * math.sin(x / 90.0) + rng.uniform(-2, 2)) for x in range(-20, 2441, 40)]
    out.append(path(ridge_fill_d(deep, 130), fill=c["earth_dark"]))
    # pebbles and roots
    for _ in range(70):
        px, py = rng.uniform(0, 2400), rng.uniform(48, 112)
        r = rng.uniform(3, 7)
        out.append(ellipse(px, py, r * 1.4, r, fill=c["pebble"] if py < 86 else c["earth"],
                           stroke=c["earth_dark"] if py < 86 else "#5e3a24", sw=2))
    for _ in range(30):
        px, py = rng.uniform(0, 2400), rng.uniform(52, 100)
        out.append(path(f"M{n(px)},{n(py)} q8,-4 16,0", stroke=c["earth_dark"], sw=2.5))
    # grass layer with drips into the earth
    x, y = 2420.0, 34.0
    under = f"L{n(x)},{n(y)}"
    while x > -20:
        w = rng.uniform(14, 28)
        dip = rng.uniform(5, 11) if rng.random() < 0.5 else rng.uniform(1, 3)
        ny = 34 + rng.uniform(-2, 2)
        under += f" Q{n(x - w / 2)},{n(y + dip * 2)} {n(x - w)},{n(ny)}"
        x, y = x - w, ny
    out.append(path(poly_d(edge, close=False) + " " + under + "Z", fill=c["grass"]))
    # two-tone: lighter band along the crest
    crest = [(x, y + 3) for x, y in top]
    crest_low = [(x, y + 12 + 2 * math.sin(x / 37.0)) for x, y in reversed(top)]
    out.append(path(smooth_d(crest) + " L" + smooth_d(crest_low)[1:] + "Z", fill=c["grass_lit"]))
    # grass underside line and the dark outline along the top
    out.append(path("M2420,34 " + under[under.index(" Q"):], stroke=c["grass_dark"], sw=2.5))
    out.append(path(poly_d(edge, close=False), stroke=INK, sw=SW))
    return out


@sprite("world/tile_meadow", 120, 30, [0.5, 0.5],
        note="walkable top edge at the top of the box; earth hangs to the bottom")
def tile_meadow(defs):
    c = MEADOW
    h = SW / 2
    # slab: flat top with rounded corners, sides taper into hanging earth
    body = (f"M{n(h + 5)},{n(h)} L{n(120 - h - 5)},{n(h)} Q{n(120 - h)},{n(h)} {n(120 - h)},{n(h + 5)} "
            f"L{n(120 - h - 1)},14 Q116,19 110,20 Q104,21 100,24 Q92,29 82,26 Q74,24 66,28.5 "
            f"Q58,30 52,26 Q44,22 36,25 Q28,28.5 22,24 Q16,20 10,20 Q4,19 {n(h + 1)},14 "
            f"L{n(h)},{n(h + 5)} Q{n(h)},{n(h)} {n(h + 5)},{n(h)}Z")
    out = [path(body, fill=c["earth"])]
    # darker underside
    out.append(path("M6,19 Q16,17.5 24,21 Q30,24 36,21.5 Q44,18.5 52,22 Q58,25 66,24 Q74,20 82,22.5 "
                    "Q92,25 100,20.5 Q106,17.5 114,18 Q110,20 104,21.5 Q100,24 92,28 Q84,27 80,26 "
                    "Q74,24 66,28.5 Q58,30 52,26 Q44,22 36,25 Q28,28.5 22,24 Q14,19 6,19Z", fill=c["earth_dark"]))
    # pebbles
    for px, py, r in [(20, 15, 2.2), (47, 17, 1.8), (71, 14.5, 2.4), (93, 16, 2), (60, 21, 1.6), (33, 19.5, 1.5)]:
        out.append(ellipse(px, py, r * 1.4, r, fill=c["pebble"], stroke=c["earth_dark"], sw=1.2))
    # grass cap with drips
    grass = (f"M{n(h + 5)},{n(h)} L{n(120 - h - 5)},{n(h)} Q{n(120 - h)},{n(h)} {n(120 - h)},{n(h + 5)} "
             f"L{n(120 - h)},9 Q114,10 111,9.5 Q108,13 105,9.5 Q96,10 88,9 Q84,14.5 80,9.5 "
             f"Q70,10.5 60,9 Q57,12 54,9.5 Q44,10.5 36,9 Q31,15 26,9.5 Q18,10 12,9.5 Q9,12.5 7,9.5 "
             f"L{n(h)},9.5 L{n(h)},{n(h + 5)} Q{n(h)},{n(h)} {n(h + 5)},{n(h)}Z")
    out.append(path(grass, fill=c["grass"]))
    out.append(path(f"M{n(h + 3)},{n(h + 2.5)} L{n(120 - h - 3)},{n(h + 2.5)} L{n(120 - h - 3)},5.5 "
                    f"Q90,6.5 60,5.5 Q30,6.5 {n(h + 3)},5.5Z", fill=c["grass_lit"]))
    out.append(path(body, stroke=INK, sw=SW))
    return out


# ==========================================================================
# WORLD: canyon

CANYON = dict(
    sky_top="#4b3b6e", sky_bottom="#ff9a6b",
    sun="#ffd9a0",
    mesa_far="#b27a8a", mesa_far_lit="#c08a93", mesa_far_ink="#9a6679",
    mesa_mid="#96606f", mesa_mid_lit="#a96f77", mesa_mid_ink="#7c4d60", mesa_band="#8a5567",
    spire="#7b5266", spire_lit="#8f6273", spire_ink="#5a3a50", spire_band="#6e4760",
    deadwood="#4e3548", butte="#8c5b6d", butte_lit="#9c6a77", butte_ink="#6f465c", butte_band="#7f5064", rubble="#6d4a5e", rubble_lit="#7e5a6b",
    sand="#e3b27c", sand_lit="#f0c892", sand_dark="#c8935f",
    stone="#a9695b", stone_dark="#8a5150", stone_lit="#bf7f68", pebble="#c78f74",
)


def mesa_path(rng, x0, x1, base, heights, steps):
    """A skyline of flat-topped mesas: plateaus joined by steep, stepped sides."""
    pts_ = [(x0, base)]
    x = x0
    y = heights[0]
    pts_.append((x, y))
    while x < x1:
        w = rng.uniform(*steps)
        pts_.append((x + w, y + rng.uniform(-3, 3)))
        x += w
        ny = rng.uniform(*heights)
        # a steep side with a ledge half-way
        mid = (y + ny) / 2 + rng.uniform(-8, 8)
        pts_.append((x + rng.uniform(6, 14), mid))
        pts_.append((x + rng.uniform(18, 30), mid + rng.uniform(-2, 2)))
        x += rng.uniform(34, 48)
        pts_.append((x, ny))
        y = ny
    pts_.append((x, base))
    return pts_


@sprite("world/bg_canyon", 2400, 1000, [0.5, 0.5],
        note="covers the whole view; its centre is the world origin")
def bg_canyon(defs):
    c = CANYON
    rng = random.Random(31)
    out = [rect(0, 0, 2400, 1000, fill=defs.linear(0, 0, 0, 700, [(0, c["sky_top"]), (0.55, "#b56a7a"),
                                                                    (1, c["sky_bottom"])]))]
    # first stars of the evening
    for _ in range(45):
        sx, sy = rng.uniform(0, 2400), rng.uniform(10, 260)
        out.append(circle(sx, sy, rng.uniform(1.5, 3.2), fill="#fff2e0", fill_opacity=rng.uniform(0.35, 0.8)))
    # low sun with a wide glow
    glow = defs.radial(1560, 560, 420, [(0, "#ffe2b0", 0.85), (0.35, "#ffc08a", 0.45), (1, "#ff9a6b", 0)])
    out.append(circle(1560, 560, 420, fill=glow))
    out.append(circle(1560, 560, 110, fill=c["sun"]))
    # long thin clouds lit from below
    for cx, cy, w in [(420, 300, 380), (980, 220, 300), (1900, 330, 420), (1300, 420, 260), (2250, 180, 200)]:
        out.append(rect(cx - w / 2, cy, w, 16, rx=8, fill="#e79a8e", fill_opacity=0.7))
        out.append(rect(cx - w / 2 + 30, cy - 10, w * 0.55, 14, rx=7, fill="#f4b39a", fill_opacity=0.65))
    # far mesas
    far = mesa_path(rng, -40, 2440, 1000, (560, 640), (90, 260))
    out.append(path(poly_d(far), fill=c["mesa_far"], stroke=c["mesa_far_ink"], sw=3))
    # middle canyon walls: taller on the flanks so the scene feels enclosed
    mid = []
    x = -40
    while x < 2460:
        edge = abs(x - 1200) / 1200.0
        top = 700 - 260 * edge ** 1.6 + rng.uniform(-25, 25)
        mid.append((x, top))
        w = rng.uniform(110, 240)
        mid.append((x + w, top + rng.uniform(-4, 4)))
        x += w + rng.uniform(30, 50)
    wall = [(-40, 1000)]
    for i, (px, py) in enumerate(mid):
        wall.append((px, py))
        if i % 2 == 1 and i + 1 < len(mid):
            ny = mid[i + 1][1]
            wall.append((px + 12, (py + ny) / 2 + 6))
            wall.append((px + 22, (py + ny) / 2 + 4))
    wall.append((wall[-1][0], 1000))
    out.append(path(poly_d(wall), fill=c["mesa_mid"], stroke=c["mesa_mid_ink"], sw=3))
    # lit faces on the plateau rims and rock strata
    for i in range(0, len(mid) - 1, 2):
        (ax, ay), (bx, by) = mid[i], mid[i + 1]
        out.append(poly([(ax + 4, ay + 4), (bx - 4, by + 4), (bx - 10, by + 20), (ax + 10, ay + 20)],
                        fill=c["mesa_mid_lit"]))
        for k, dy in enumerate((52, 96, 150)):
            out.append(path(f"M{n(ax + 14 + 6 * k)},{n(ay + dy)} L{n(bx - 16 - 4 * k)},{n(by + dy + 3)}",
                            stroke=c["mesa_band"], sw=5))
    return out


@sprite("world/tree_canyon", 2400, 350, [0.5, 0.0],
        note="bottom-aligned with the background; transparent above the spires")
def tree_canyon(defs):
    c = CANYON
    rng = random.Random(41)
    out = []

    def spire(x, top, w, cap):
        # a weathered rock pinnacle: broad foot, jagged leaning sides, an uneven tip
        h = 352 - top
        lean = rng.uniform(-0.12, 0.12) * w
        steps = max(5, int(h / 22))
        left, right = [], []
        for i in range(steps + 1):
            t = i / steps
            y = 352 - h * t
            half = w * (1 - t) ** 0.55 + w * 0.22
            cx = x + lean * t * t
            left.append((cx - half * rng.uniform(0.9, 1.08) - (3 if i % 2 else 0), y))
            right.append((cx + half * rng.uniform(0.9, 1.05) + (2 if i % 3 == 1 else 0), y + rng.uniform(-3, 3)))
        tip = (x + lean + rng.uniform(-0.1, 0.1) * w, top - cap * 0.6)
        notch = (tip[0] + w * 0.14, top - cap * 0.1)
        body = left[:-1] + [tip, notch] + list(reversed(right[:-1]))
        res = [poly(body, fill=c["spire"], stroke=c["spire_ink"], sw=2.5)]
        rside = right[:-1]
        inner = [(px - max(4.0, (px - (x + lean * ((352 - py) / h) ** 2)) * 0.75), py) for px, py in reversed(rside)]
        res.append(poly(rside + [notch] + inner, fill=c["spire_lit"]))
        for i in range(2, steps - 1, 2):
            (lx, ly), (rx, ry) = left[i], right[i]
            res.append(path(f"M{n(lx + 3)},{n(ly)} L{n((lx + rx) / 2)},{n(ly + 5)} L{n(rx - 6)},{n(ry + 2)}",
                            stroke=c["spire_band"], sw=3))
        return res

    def rock(x, y, r):
        pts_ = []
        for k in range(8):
            a = k / 8 * math.tau
            rr = r * rng.uniform(0.8, 1.1)
            pts_.append((x + rr * math.cos(a) * 1.25, y + min(rr * math.sin(a), r * 0.6)))
        return smooth_d(pts_, close=True, tension=0.8), pts_

    def dead_tree(x, top, size):
        base = 300
        segs = [((x, base), (x + 4 * size, top + 50 * size), 7 * size)]
        def branch(p, ang, length, width, depth):
            if depth == 0 or length < 6:
                return
            q = (p[0] + length * math.cos(ang), p[1] - length * math.sin(ang))
            segs.append((p, q, width))
            branch(q, ang + rng.uniform(0.3, 0.6), length * 0.66, width * 0.65, depth - 1)
            branch(q, ang - rng.uniform(0.3, 0.6), length * 0.62, width * 0.65, depth - 1)
        branch(segs[0][1], math.pi / 2 + rng.uniform(-0.2, 0.2), 42 * size, 5 * size, 3)
        res = [line(a[0], a[1], b[0], b[1], stroke=c["spire_ink"], sw=w + 3) for a, b, w in segs]
        res += [line(a[0], a[1], b[0], b[1], stroke=c["deadwood"], sw=w) for a, b, w in segs]
        return res

    # a nearer line of buttes behind the spires
    butte = [(-40, 350)]
    x = -40
    y = rng.uniform(150, 200)
    while x < 2460:
        butte.append((x, y))
        x += rng.uniform(120, 300)
        butte.append((x, y + rng.uniform(-3, 3)))
        ny = rng.uniform(130, 215)
        butte.append((x + rng.uniform(8, 16), (y + ny) / 2 + rng.uniform(-4, 4)))
        butte.append((x + rng.uniform(20, 30), (y + ny) / 2 + rng.uniform(-4, 4)))
        x += rng.uniform(34, 50)
        y = ny
    butte.append((x, 350))
    out.append(path(poly_d(butte), fill=c["butte"], stroke=c["butte_ink"], sw=2.5))
    for i in range(1, len(butte) - 4, 4):
        (ax, ay), (bx, by) = butte[i], butte[i + 1]
        out.append(poly([(ax + 3, ay + 3), (bx - 3, by + 3), (bx - 7, by + 13), (ax + 7, ay + 13)], fill=c["butte_lit"]))
        for k, dy in enumerate((38, 74)):
            out.append(path(f"M{n(ax + 10 + 5 * k)},{n(ay + dy)} L{n(bx - 12 - 5 * k)},{n(by + dy + 2)}",
                            stroke=c["butte_band"], sw=4))
    x = 30
    while x < 2440:
        kind = rng.random()
        if kind < 0.6:
            w = rng.uniform(22, 40)
            out += spire(x, rng.uniform(20, 160), w, rng.uniform(14, 24))
            x += rng.uniform(90, 210)
        else:
            out += dead_tree(x, rng.uniform(110, 150), rng.uniform(0.8, 1.15))
            x += rng.uniform(70, 150)
    # a band of boulders and scree reaching down to the ground strip
    rocks = []
    x = -40
    while x < 2480:
        r = rng.uniform(16, 34)
        rocks.append(rock(x, 236 + rng.uniform(-6, 6) + (34 - r) * 0.5, r) + (r,))
        x += r * rng.uniform(1.6, 2.6)
    ink = c["spire_ink"]
    out += [path(d, fill=ink, stroke=ink, sw=5) for d, _, _ in rocks]
    out.append(rect(-10, 243.5, 2420, 120, fill=ink))
    out.append(rect(-10, 246, 2420, 120, fill=c["rubble"]))
    for d, p_, r in rocks:
        out.append(path(d, fill=c["rubble"]))
        cx = sum(px for px, _ in p_) / len(p_)
        cy = sum(py for _, py in p_) / len(p_)
        lit = [(cx + (px - cx) * 0.7 + r * 0.12, cy + (py - cy) * 0.7 - r * 0.12) for px, py in p_]
        out.append(path(smooth_d(lit, close=True, tension=0.8), fill=c["rubble_lit"]))
    return out


@sprite("world/land_canyon", 2400, 120, [0.5, 0.0],
        note="bottom ground strip; the sand line lies 0.06 below its top edge")
def land_canyon(defs):
    c = CANYON
    rng = random.Random(7)
    out = []
    top = land_grass_edge(rng, 2400, 6, 2.5, step=40)
    out.append(path(ridge_fill_d(top, 130), fill=c["stone"]))
    # sedimentary strata with wavy boundaries, cracks and embedded pebbles
    layers = [(44, c["stone_lit"]), (66, c["stone"]), (92, c["stone_dark"])]
    for k, (y0, col) in enumerate(layers):
        ph = rng.uniform(0, 6)
        edge = [(x, y0 + 4 * math.sin(x / (120 + 40 * k) + ph) + 2 * math.sin(x / 37.0 + ph))
                for x in range(-20, 2441, 30)]
        out.append(path(ridge_fill_d(edge, 130), fill=col))
        out.append(path(smooth_d(edge), stroke="#7a4548", sw=2.5))
    for _ in range(26):
        x0, y0 = rng.uniform(0, 2400), rng.uniform(30, 90)
        out.append(polyline([(x0, y0), (x0 + rng.uniform(-5, 5), y0 + 9), (x0 + rng.uniform(-6, 6), y0 + 18)],
                            stroke="#7a4548", sw=2.2))
    for _ in range(45):
        px, py = rng.uniform(0, 2400), rng.uniform(36, 112)
        r = rng.uniform(2.5, 5.5)
        out.append(ellipse(px, py, r * 1.5, r, fill=c["pebble"], stroke="#7a4548", sw=1.8))
    # sand drift on top
    under = []
    x = -20
    while x <= 2420:
        under.append((x, 24 + 5 * math.sin(x / 70.0) + rng.uniform(-2, 2)))
        x += 30
    sand_d = smooth_d(top) + " L" + smooth_d(list(reversed(under)))[1:] + "Z"
    out.append(path(sand_d, fill=c["sand"]))
    out.append(path(smooth_d(under), stroke=c["sand_dark"], sw=2.5))
    crest = [(x, y + 3) for x, y in top]
    crest_low = [(x, y + 10 + 2 * math.sin(x / 41.0)) for x, y in reversed(top)]
    out.append(path(smooth_d(crest) + " L" + smooth_d(crest_low)[1:] + "Z", fill=c["sand_lit"]))
    for _ in range(60):
        px, py = rng.uniform(0, 2400), rng.uniform(13, 22)
        out.append(circle(px, py, rng.uniform(1.2, 2.2), fill=c["sand_dark"]))
    out.append(path(smooth_d(top), stroke=INK, sw=SW))
    return out


@sprite("world/tile_canyon", 120, 30, [0.5, 0.5],
        note="walkable top edge at the top of the box; rock hangs to the bottom")
def tile_canyon(defs):
    c = CANYON
    h = SW / 2
    body = (f"M{n(h + 3)},{n(h)} L{n(120 - h - 3)},{n(h)} L{n(120 - h)},{n(h + 3)} L{n(120 - h)},15 "
            f"L113,19 L106,19.5 L100,24 L90,24.5 L84,28.5 L72,28 L66,25 L56,25.5 L48,28.5 L38,27 "
            f"L32,23 L22,23.5 L16,20 L8,19.5 L{n(h)},15 L{n(h)},{n(h + 3)}Z")
    out = [path(body, fill=c["stone"])]
    out.append(path("M4,17 L16,17.5 L22,21 L32,20.5 L38,24.5 L48,25.5 L56,22.5 L66,22.5 L72,25.5 L84,25.5 "
                    "L90,21.5 L100,21 L106,17 L116,16.5 L113,19 L106,19.5 L100,24 L90,24.5 L84,28.5 L72,28 "
                    "L66,25 L56,25.5 L48,28.5 L38,27 L32,23 L22,23.5 L16,20 L8,19.5Z", fill=c["stone_dark"]))
    # sandy top with a lit lip
    out.append(path(f"M{n(h + 3)},{n(h)} L{n(120 - h - 3)},{n(h)} L{n(120 - h)},{n(h + 3)} L{n(120 - h)},7.5 "
                    f"Q100,9 86,7.5 Q78,10 70,8 Q50,9.5 34,7.5 Q26,10 18,8 L{n(h)},8 L{n(h)},{n(h + 3)}Z",
                    fill=c["sand"]))
    out.append(path(f"M{n(h + 3)},{n(h + 2)} L{n(120 - h - 3)},{n(h + 2)} L{n(120 - h - 2)},4.5 "
                    f"Q60,5.5 {n(h + 2)},4.5Z", fill=c["sand_lit"]))
    # block joints and cracks
    for d in ("M30,9 L29,17", "M62,9 L63,16 L60,21", "M92,8.5 L91,16", "M14,13 L22,13.5", "M76,13 L86,12.5",
              "M44,14 L50,14"):
        out.append(path(d, stroke=c["stone_dark"], sw=1.8))
    for x0, y0, w in ((6, 10.5, 14), (38, 10.5, 16), (68, 10.5, 12), (98, 10.5, 14)):
        out.append(rect(x0, y0, w, 2, rx=1, fill=c["stone_lit"]))
    out.append(path(body, stroke=INK, sw=SW))
    return out


# ==========================================================================
# PROJECTILES

SPEAR_W, SPEAR_H = 110, 9
SPEAR_TIP_BASE = 86.0          # where the head meets the shaft (x, SVG units)
PSW = 2.0                      # outline of orbs and bows (0.02 units)
SPSW = 1.7                     # outline of spears and arrows, which are only 0.06-0.09 thick
WOOD, WOOD_LIT, WOOD_DARK = "#b9844e", "#d6a36a", "#8c5c33"
STEEL, STEEL_DARK, STEEL_LIT = "#cfd6de", "#98a3b0", "#f2f5f8"

SPEAR_KINDS = {
    # colour, shade, light, shaft wrap colour
    "default": (STEEL, STEEL_DARK, STEEL_LIT, "#6d4a2e"),
    "freeze": ("#8fe6ff", "#3fb4df", "#e6fbff", "#3fb4df"),
    "fire": ("#ff9a2e", "#e0561f", "#ffe066", "#e0561f"),
    "explosion": ("#ffd23f", "#e2402b", "#fff3b0", "#e2402b"),
    "poison": ("#84dc4e", "#3f9a33", "#d8ffb0", "#3f9a33"),
}


def spear_shaft(wrap):
    cy = SPEAR_H / 2
    out = []
    # shaft, butt cap and a wrap just behind the head
    out.append(rect(1.5, cy - 2.3, SPEAR_TIP_BASE - 0.5, 4.6, rx=2.3, fill=WOOD, stroke=INK, sw=SPSW))
    out.append(rect(3.5, cy - 1.2, SPEAR_TIP_BASE - 8, 1.2, rx=0.6, fill=WOOD_LIT))
    out.append(rect(1.5, cy - 2.6, 6, 5.2, rx=1.6, fill=WOOD_DARK, stroke=INK, sw=SPSW))
    out.append(rect(SPEAR_TIP_BASE - 10, cy - 2.6, 7, 5.2, rx=1, fill=wrap, stroke=INK, sw=SPSW))
    out.append(line(SPEAR_TIP_BASE - 6.5, cy - 2, SPEAR_TIP_BASE - 6.5, cy + 2, stroke=INK, sw=0.9))
    return out


def spear_head(kind):
    col, shade, lit, _ = SPEAR_KINDS[kind]
    cy = SPEAR_H / 2
    b = SPEAR_TIP_BASE
    out = []
    if kind == "default":
        # a plain leaf blade with a midrib
        d = f"M{b - 3},{cy} C{b + 3},{cy - 4} {b + 12},{cy - 3.6} 108.5,{cy} C{b + 12},{cy + 3.6} {b + 3},{cy + 4} {b - 3},{cy}Z"
        out.append(path(d, fill=col))
        out.append(path(f"M{b - 1},{cy} C{b + 8},{cy + 3.2} {b + 14},{cy + 2.6} 108,{cy} Z", fill=shade))
        out.append(path(d, stroke=INK, sw=SPSW))
        out.append(line(b + 1, cy, 104, cy, stroke=lit, sw=0.9))
    elif kind == "freeze":
        # an icicle: a long faceted crystal with two small crystals swept back
        for sgn in (-1, 1):
            out.append(poly([(b, cy), (b - 5, cy + sgn * 3.7), (b - 2.5, cy + sgn * 3.9), (b + 3, cy + sgn * 1)],
                            fill=col, stroke=INK, sw=SPSW * 0.8))
        d = poly_d([(b - 2, cy), (b + 6, cy - 3.6), (108.5, cy), (b + 6, cy + 3.6)])
        out.append(path(d, fill=col))
        out.append(poly([(b + 6, cy), (108, cy), (b + 6, cy + 3.4), (b - 1.5, cy)], fill=shade))
        out.append(path(d, stroke=INK, sw=SPSW))
        out.append(line(b + 6, cy - 3, b + 6, cy + 3, stroke=INK, sw=0.7))
        out.append(line(b + 8, cy - 1, 104, cy - 0.4, stroke=lit, sw=0.9))
    elif kind == "fire":
        # a flame-shaped blade: wavy edges with tongues licking back
        d = (f"M{b - 4},{cy - 3.7} Q{b},{cy - 1.5} {b + 3},{cy - 2.2} Q{b + 2},{cy - 3.9} {b + 6},{cy - 3.9} "
             f"Q{b + 7},{cy - 2.6} {b + 10},{cy - 2.6} Q{b + 17},{cy - 2.2} 108.5,{cy} "
             f"Q{b + 17},{cy + 2.2} {b + 10},{cy + 2.6} Q{b + 7},{cy + 2.6} {b + 6},{cy + 3.9} "
             f"Q{b + 2},{cy + 3.9} {b + 3},{cy + 2.2} Q{b},{cy + 1.5} {b - 4},{cy + 3.7} Q{b - 1},{cy} {b - 4},{cy - 3.7}Z")
        out.append(path(d, fill=shade))
        out.append(path(f"M{b},{cy - 1} Q{b + 4},{cy - 2} {b + 8},{cy - 1.4} Q{b + 14},{cy - 1.2} 106,{cy} "
                        f"Q{b + 14},{cy + 1.2} {b + 8},{cy + 1.4} Q{b + 4},{cy + 2} {b},{cy + 1}Z", fill=col))
        out.append(path(d, stroke=INK, sw=SPSW))
        out.append(line(b + 5, cy - 0.2, b + 14, cy - 0.2, stroke=lit, sw=1))
    elif kind == "explosion":
        # a round charge behind a short point
        out.append(path(f"M{b + 5},{cy - 2.8} L108.5,{cy} L{b + 5},{cy + 2.8}Z", fill=col, stroke=INK, sw=SPSW))
        out.append(path(f"M{b + 6},{cy + 0.2} L107,{cy + 0.1} L{b + 6},{cy + 2.4}Z", fill="#e0a020"))
        out.append(circle(b + 3, cy, 3.9, fill=shade, stroke=INK, sw=SPSW))
        out.append(circle(b + 2.3, cy - 0.6, 2.3, fill="#ff6a4a"))
        out.append(rect(b + 2, cy - 3.9, 1.8, 7.8, fill=col))
        out.append(circle(b + 3, cy, 3.9, stroke=INK, sw=SPSW))
        out.append(circle(b + 1.6, cy - 1.8, 0.8, fill=lit))
    elif kind == "poison":
        # a trident-like head: a long middle tine between two barbed side tines
        d = (f"M108.5,{cy} L{b + 9},{cy - 1.1} L{b + 6},{cy - 1.1} L{b + 14},{cy - 3.2} L{b + 15.5},{cy - 4} "
             f"L{b + 2},{cy - 4} L{b - 2.5},{cy - 2.3} L{b - 2.5},{cy + 2.3} L{b + 2},{cy + 4} "
             f"L{b + 15.5},{cy + 4} L{b + 14},{cy + 3.2} L{b + 6},{cy + 1.1} L{b + 9},{cy + 1.1}Z")
        out.append(path(d, fill=col))
        out.append(path(f"M{b - 2},{cy + 0.8} L{b + 10},{cy + 0.8} L107,{cy + 0.1} L{b + 9},{cy + 1.1} "
                        f"L{b + 6},{cy + 1.1} L{b + 14},{cy + 3.2} L{b + 2},{cy + 3.6} L{b - 2},{cy + 2.2}Z",
                        fill=shade))
        out.append(path(d, stroke=INK, sw=SPSW))
        out.append(line(b + 9, cy - 0.3, 104, cy - 0.2, stroke=lit, sw=0.8))
        out.append(circle(b - 6.5, cy, 1.3, fill=lit))
    return out


def make_spear(kind):
    def fn(defs):
        _, _, _, wrap = SPEAR_KINDS[kind]
        return spear_shaft(wrap) + spear_head(kind)
    return fn


for _kind in SPEAR_KINDS:
    sprite(f"projectiles/spear_{_kind}", SPEAR_W, SPEAR_H,
           [round(SPEAR_TIP_BASE / SPEAR_W, 3), 0.5],
           note="points right (+x); pivot where the head meets the shaft",
           extra={"tip": [round(108.5 / SPEAR_W, 3), 0.5]})(make_spear(_kind))


ARROW_W, ARROW_H = 70, 6
ARROW_TIP_BASE = 60.0


@sprite("projectiles/arrow", ARROW_W, ARROW_H, [round(ARROW_TIP_BASE / ARROW_W, 3), 0.5],
        note="points right (+x); pivot where the head meets the shaft",
        extra={"tip": [round(69 / ARROW_W, 3), 0.5]})
def arrow(defs):
    cy = ARROW_H / 2
    sw = 1.5
    out = []
    out.append(rect(2, cy - 1.2, ARROW_TIP_BASE - 1, 2.4, rx=1.2, fill=WOOD, stroke=INK, sw=sw))
    # fletching: three feathers seen from the side, red and cream
    for dy, col in ((-1, "#e04a3a"), (1, "#e04a3a")):
        out.append(path(f"M3,{cy} L1,{cy + dy * 2.6} L5,{cy + dy * 2.8} L17,{cy + dy * 0.9} L17,{cy}Z",
                        fill=col, stroke=INK, sw=sw))
    out.append(rect(6, cy - 0.6, 10, 1.2, fill="#f4e7cf"))
    out.append(rect(0.75, cy - 1.5, 2.5, 3, rx=0.8, fill=WOOD_DARK, stroke=INK, sw=sw * 0.8))
    d = f"M{ARROW_TIP_BASE - 1.5},{cy - 2.4} L69.2,{cy} L{ARROW_TIP_BASE - 1.5},{cy + 2.4}Z"
    out.append(path(d, fill=STEEL))
    out.append(path(f"M{ARROW_TIP_BASE - 1},{cy + 0.1} L68.5,{cy} L{ARROW_TIP_BASE - 1},{cy + 2}Z", fill=STEEL_DARK))
    out.append(path(d, stroke=INK, sw=sw))
    return out


ORBS = {
    "magic_ball": ("#b56dff", "#7d3bd1", "#f2e2ff"),
    "magic_freeze": ("#74e2ff", "#2e9ed0", "#f0fdff"),
    "magic_poison": ("#86df4c", "#3f9a33", "#ecffd6"),
}


def make_orb(name):
    col, deep, hot = ORBS[name]

    def fn(defs):
        out = [circle(15, 15, 15, fill=defs.radial(15, 15, 15, [(0, col, 0.75), (0.5, col, 0.35), (1, col, 0)]))]
        if name == "magic_ball":
            # a plain round core with a swirl
            out.append(circle(15, 15, 8.5, fill=col, stroke=INK, sw=PSW))
            out.append(circle(14, 14, 5.5, fill=hot))
            out.append(path("M10.5,15 Q11,19 15.5,19 Q19.5,18.5 19.5,14.5", stroke=deep, sw=1.5))
            for a in (30, 150, 270):
                x, y = 15 + 12 * math.cos(math.radians(a)), 15 + 12 * math.sin(math.radians(a))
                out.append(poly(star_points(x, y, 2.4, 0.8, 4, rot=0), fill=hot))
        elif name == "magic_freeze":
            # a spiky six-pointed crystal core
            sp = star_points(15, 15, 10.5, 6.5, 6)
            out.append(poly(sp, fill=col, stroke=INK, sw=PSW))
            out.append(circle(15, 15, 5, fill=hot))
            for a in range(0, 360, 60):
                x, y = 15 + 8.5 * math.cos(math.radians(a - 90)), 15 + 8.5 * math.sin(math.radians(a - 90))
                out.append(line(15, 15, x, y, stroke=deep, sw=1.2))
            out.append(circle(15, 15, 2, fill="#ffffff"))
        else:
            # a lumpy cluster of bubbles
            bubbles = [(15, 15, 7), (9.5, 11.5, 3.6), (21, 11, 3.4), (20.5, 20, 3.6), (9.8, 19.5, 3.2)]
            out += blob_union(bubbles, col, INK, PSW / 2)
            out.append(circle(13.5, 13.5, 3.8, fill=hot))
            for x, y, r in bubbles[1:]:
                out.append(circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill=hot))
            out.append(circle(24.5, 25, 1.5, fill=col, stroke=INK, sw=1))
            out.append(circle(5, 24, 1.1, fill=col, stroke=INK, sw=1))
        return out
    return fn


for _orb in ORBS:
    sprite(f"projectiles/{_orb}", 30, 30, [0.5, 0.5])(make_orb(_orb))


# ==========================================================================
# ITEMS

# Helmets are drawn around the wearer's head: head centre at (0, 0) of the
# helmet's own frame, radius 20, face to the right. The game places a helmet's
# pivot 0.235-0.275 above the head centre; the pivot is put 0.255 above it, so
# the helmet sits snugly anywhere in that range.
HEAD_R = 20.0
HELMET_PIVOT_ABOVE_HEAD = 25.5


def dome(r, back_y, front_y, front_flat=None):
    """Dome path over a head: arc of radius r from the back (left) edge at
    height back_y over the crown to the front (right) edge at front_y."""
    bx = -math.sqrt(r * r - back_y * back_y)
    fx = math.sqrt(r * r - front_y * front_y)
    lower = front_flat or f"Q{n((fx + bx) / 2)},{n((front_y + back_y) / 2 + 3)} {n(bx)},{n(back_y)}"
    return f"M{n(bx)},{n(back_y)} A{n(r)},{n(r)} 0 0 1 {n(fx)},{n(front_y)} {lower}Z", (bx, fx)


def make_helmet(idx, box, draw):
    """box: left, top, right, bottom of the picture in head-centred units."""
    x0, top, x1, bottom = box
    h = bottom - top
    w = x1 - x0
    px = -x0 / w
    py = (bottom + HELMET_PIVOT_ABOVE_HEAD) / h
    head = [round(px, 4), round(bottom / h, 4)]

    def fn(defs):
        return [group(draw(), transform=f"translate({n(-x0)},{n(-top)})")]

    sprite(f"items/helmet{idx}", w, h, [round(px, 4), round(py, 4)],
           note="faces right; pivot 0.255 above the wearer's head centre",
           extra={"head_centre": head})(fn)


def band(r_out, r_in, y_back_out, y_front_out, y_back_in, y_front_in):
    """A strip that follows the lower rim of a dome."""
    bo = -math.sqrt(r_out ** 2 - y_back_out ** 2)
    fo = math.sqrt(r_out ** 2 - y_front_out ** 2)
    bi = -math.sqrt(r_in ** 2 - y_back_in ** 2)
    fi = math.sqrt(r_in ** 2 - y_front_in ** 2)
    return (f"M{n(bo)},{n(y_back_out)} Q{n((bo + fo) / 2)},{n((y_back_out + y_front_out) / 2 + 3)} {n(fo)},{n(y_front_out)} "
            f"L{n(fi)},{n(y_front_in)} Q{n((bi + fi) / 2)},{n((y_back_in + y_front_in) / 2 + 3)} {n(bi)},{n(y_back_in)}Z")


def helmet1():
    # leather cap with a stitched seam, a short peak and a top button
    leather, dark, lit = "#a8703f", "#84532c", "#c48a53"
    d, (bx, fx) = dome(23, 5, -7)
    out = [path(f"M{n(fx - 4)},-7.5 Q{n(fx + 4)},-9 {n(fx + 5.5)},-4 Q{n(fx + 1)},-3.5 {n(fx - 4)},-3Z",
                fill=dark, stroke=INK, sw=SW)]
    out.append(path(d, fill=leather))
    out.append(path("M-10,-19 A23,23 0 0 1 14,-17 Q2,-13 -10,-15Z", fill=lit))
    out.append(path(band(23, 20.5, 5, -7, 0, -10.5), fill=dark))
    out.append(path(d, stroke=INK, sw=SW))
    out.append(path("M-1,-23 Q5,-14 4,-5", stroke=dark, sw=1.6))
    for t in range(5):
        y = -21 + t * 3.6
        out.append(line(0.6 + t * 1.1, y, 4.6 + t * 0.6, y + 1.2, stroke="#f0d6a8", sw=1))
    out.append(circle(-1, -24, 3, fill=dark, stroke=INK, sw=SW * 0.8))
    return out


def helmet2():
    # iron skull cap: riveted band, ridge and a nose guard
    iron, dark, lit = "#a3adb8", "#7c8794", "#d2d9e0"
    d, (bx, fx) = dome(23, 4, -6)
    out = [path(f"M{n(fx - 4)},-7 L{n(fx + 1)},-7 L{n(fx + 2)},6 Q{n(fx)},8 {n(fx - 2)},6Z",
                fill=dark, stroke=INK, sw=SW)]
    out.append(path(d, fill=iron))
    out.append(path("M-12,-17.5 A23,23 0 0 1 10,-19.5 Q-1,-14.5 -12,-13Z", fill=lit))
    out.append(path(band(23, 20, 4, -6, -1.5, -11), fill=dark))
    out.append(path(d, stroke=INK, sw=SW))
    out.append(path("M-3,-22.8 Q2,-14 2,-7.5", stroke=dark, sw=2))
    for x in (-17, -9, -1, 7, 14):
        y = 1.5 - (x + 17) * 0.32
        out.append(circle(x, y, 1.5, fill=lit, stroke=INK, sw=1))
    return out


def horn(sign):
    # a curved ivory horn rising from the helmet's side; sign -1 back, +1 front
    if sign < 0:
        outer = "M-15,-13 Q-27,-16 -25,-31 Q-24,-37 -21,-40 Q-19,-33 -17,-27 Q-14,-21 -7,-20Z"
        shade = "M-15,-13 Q-24,-16 -23,-28 Q-21,-24 -17,-21 Q-12,-19 -7,-20Z"
    else:
        outer = "M14,-14 Q25,-18 24,-31 Q23.5,-37 20.5,-40 Q19,-32 17,-27 Q14,-22 7,-21Z"
        shade = "M14,-14 Q22,-17 22.3,-28 Q20,-24 17,-22 Q12,-20 7,-21Z"
    return [path(outer, fill="#f1e6c8"), path(shade, fill="#d4c39a"), path(outer, stroke=INK, sw=SW)]


def helmet3():
    # horned helm: iron dome, bronze band, two horns
    iron, dark, lit = "#9aa5b1", "#76818f", "#cbd3db"
    bronze = "#c08a3e"
    d, _ = dome(23, 4, -6)
    out = horn(-1) + horn(1)
    out.append(path(d, fill=iron))
    out.append(path("M-12,-17.5 A23,23 0 0 1 10,-19.5 Q-1,-14.5 -12,-13Z", fill=lit))
    out.append(path(band(23, 19.8, 4, -6, -2, -11.5), fill=bronze))
    out.append(path(d, stroke=INK, sw=SW))
    out.append(path(band(23, 19.8, 4, -6, -2, -11.5), stroke=INK, sw=1.5))
    for x in (-15, -6, 3, 11):
        y = 0.5 - (x + 15) * 0.33
        out.append(circle(x, y, 1.3, fill="#f4d27a"))
    out.append(path("M-2.5,-23 Q1,-15 1,-12", stroke=dark, sw=2))
    return out


def helmet4():
    # knight's great helm: closed barrel with a visor slit and breaths
    steel, dark, lit = "#b3bcc6", "#838f9c", "#e1e6eb"
    shell = ("M-22.5,13 L-22.5,-4 A22.5,22.5 0 0 1 22.5,-4 L22.5,9 Q22,14 16,15.5 "
             "L-16,15.5 Q-22,15 -22.5,13Z")
    out = [path(shell, fill=steel)]
    out.append(path("M-22.5,13 L-22.5,-4 A22.5,22.5 0 0 1 -14,-20 Q-17,-6 -15,15.5 L-16,15.5 Q-22,15 -22.5,13Z",
                    fill=dark))
    out.append(path("M-6,-19 A22.5,22.5 0 0 1 12,-17.5 Q4,-13 -5,-14Z", fill=lit))
    # crest ridge and visor
    out.append(path("M0,-22.6 L0,15", stroke=dark, sw=2.2))
    out.append(path("M2,-3.5 L22.7,-4.5 L22.7,0.5 L2,0.5Z", fill=INK))
    out.append(path("M4,-8 L21.5,-8.5", stroke=lit, sw=1.6))
    for i in range(3):
        for j in range(2):
            out.append(circle(10 + i * 4, 6 + j * 4, 1.1, fill=INK))
    out.append(path(shell, stroke=INK, sw=SW))
    out.append(path("M-22.5,-2 L22.5,-6.5", stroke=INK, sw=1.2))
    return out


def helmet5():
    # golden helm: cheek guard, gem band, a spike on top
    gold, dark, lit = "#f2c14e", "#cf952b", "#ffe38f"
    d, (bx, fx) = dome(23, 6, -7)
    out = [path("M-3,-22 L-1,-34 L1,-34 L3,-22Z", fill=gold, stroke=INK, sw=SW)]
    out.append(circle(0, -34.5, 2.6, fill=gold, stroke=INK, sw=SW * 0.8))
    out.append(path(d, fill=gold))
    out.append(path("M-12,-17.5 A23,23 0 0 1 10,-19.5 Q-1,-14.5 -12,-13Z", fill=lit))
    out.append(path(band(23, 19.5, 6, -7, 0, -12), fill=dark))
    # a cheek guard hanging at the front
    cheek = f"M{n(fx - 9)},-4 L{n(fx + 0.5)},-7.5 L{n(fx - 1)},6 Q{n(fx - 4)},11 {n(fx - 9)},8Z"
    out.append(path(cheek, fill=gold, stroke=INK, sw=SW))
    out.append(path(d, stroke=INK, sw=SW))
    out.append(path(band(23, 19.5, 6, -7, 0, -12), stroke=INK, sw=1.4))
    out.append(path("M-9,-2 L-6.5,-5 L-4,-2 L-6.5,1Z", fill="#d63a4a", stroke=INK, sw=1))
    out.append(path("M4,-6 L6.5,-9 L9,-6 L6.5,-3Z", fill="#3a8fd6", stroke=INK, sw=1))
    out.append(circle(-16, -0.5, 1.3, fill=lit))
    return out


def helmet6():
    # crested crown-helm: a gold helm ringed by a crown, a red crest sweeping back
    gold, dark, lit = "#f4c44f", "#d1972b", "#ffe598"
    steel, steel_lit = "#c9d1da", "#eef2f6"
    red, red_dark = "#e0413b", "#a8262c"
    d, (bx, fx) = dome(23, 6, -7)
    crest = ("M5,-21 C7,-36 -8,-44 -23,-39 L-33,-37 L-27,-33 L-34,-28 L-26,-26 L-31,-20 "
             "L-19,-21 Q-11,-23 -6,-20Z")
    out = [path(crest, fill=red),
           path("M-1,-30 C-6,-35 -14,-35 -22,-32 L-26,-26 L-31,-20 L-19,-21 Q-11,-23 -6,-20Z", fill=red_dark),
           path("M1,-30 C0,-37 -8,-40 -16,-39", stroke="#ff8a7a", sw=2),
           path(crest, stroke=INK, sw=SW)]
    out.append(path(d, fill=steel))
    out.append(path("M-12,-17.5 A23,23 0 0 1 10,-19.5 Q-1,-14.5 -12,-13Z", fill=steel_lit))
    out.append(path(band(23, 19.5, 6, -7, 0, -12), fill=gold))
    out.append(path(d, stroke=INK, sw=SW))
    # the crown: a ring round the dome with three points standing up in profile
    crown = ("M-18,-12 L-17,-25 L-10,-19.5 L-3,-31 L4,-20 L12,-27 L14,-16 L19.5,-13 Q0,-8.5 -18,-12Z")
    out.append(path(crown, fill=gold))
    out.append(path("M-18,-12 L-17.5,-16.5 Q0,-12.5 16,-17 L19.5,-13 Q0,-8.5 -18,-12Z", fill=dark))
    out.append(path(crown, stroke=INK, sw=SW))
    for x, y in ((-17, -25), (-3, -31), (12, -27)):
        out.append(circle(x, y, 2.2, fill=lit, stroke=INK, sw=1.2))
    out.append(path("M-4,-13.5 L-1,-17 L2,-13.5 L-1,-10Z", fill="#d63a4a", stroke=INK, sw=1))
    out.append(circle(-12, -13, 1.5, fill="#3a8fd6", stroke=INK, sw=0.9))
    out.append(circle(10, -14, 1.5, fill="#47b36a", stroke=INK, sw=0.9))
    # steel face guard at the front
    out.append(path(f"M{n(fx - 7)},-4 L{n(fx + 0.5)},-7.5 L{n(fx - 0.5)},6 Q{n(fx - 3)},10 {n(fx - 7)},7Z",
                    fill=steel, stroke=INK, sw=SW))
    out.append(line(fx - 5, -2, fx - 2, -4, stroke=steel_lit, sw=1.2))
    for x in (-16, -6, 4):
        out.append(circle(x, 0.8 - (x + 16) * 0.3, 1.3, fill=lit))
    return out


make_helmet(1, (-25.0, -28.5, 29.0, 9.5), helmet1)
make_helmet(2, (-25.0, -27.0, 25.5, 10.5), helmet2)
make_helmet(3, (-27.0, -43.0, 26.0, 9.0), helmet3)
make_helmet(4, (-25.0, -27.0, 25.0, 18.0), helmet4)
make_helmet(5, (-25.0, -39.5, 25.0, 13.0), helmet5)
make_helmet(6, (-36.0, -43.0, 25.0, 12.0), helmet6)


@sprite("items/shield", 45, 45, [0.5, 0.5], note="round wooden shield, seen from the front")
def shield(defs):
    cx = cy = 22.5
    r_rim, r_wood = 21, 16.5
    wood, wood2, wood_dark = "#b87a42", "#a66b37", "#8a552b"
    iron, iron_dark, iron_lit = "#99a3ae", "#6f7a86", "#c9d0d8"
    out = [circle(cx, cy, r_rim, fill=iron_dark)]
    out.append(circle(cx - 1, cy - 1, r_rim - 1.8, fill=iron))
    out.append(circle(cx, cy, r_wood, fill=wood, stroke=INK, sw=1.5))
    # alternate planks a shade darker
    edges = [-r_wood, -8.25, 0, 8.25, r_wood]
    for i in (1, 3):
        a, b = edges[i], edges[i + 1]
        ya = math.sqrt(max(r_wood ** 2 - a * a, 0)) - 0.2
        yb = math.sqrt(max(r_wood ** 2 - b * b, 0)) - 0.2
        out.append(path(f"M{n(cx + a)},{n(cy - ya)} A{r_wood},{r_wood} 0 0 1 {n(cx + b)},{n(cy - yb)} "
                        f"L{n(cx + b)},{n(cy + yb)} A{r_wood},{r_wood} 0 0 1 {n(cx + a)},{n(cy + ya)}Z", fill=wood2))
    for a in edges[1:-1]:
        ya = math.sqrt(r_wood ** 2 - a * a)
        out.append(line(cx + a, cy - ya + 0.8, cx + a, cy + ya - 0.8, stroke=wood_dark, sw=1.3))
    # grain
    for x, y, l in ((-12, -5, 5), (-4, 7, 6), (4, -9, 5), (11, 3, 4), (-11, 8, 3)):
        out.append(line(cx + x, cy + y, cx + x, cy + y + l, stroke=wood_dark, sw=0.8))
    # rim rivets and highlight
    for k in range(10):
        a = math.radians(k * 36 + 18)
        out.append(circle(cx + 18.8 * math.cos(a), cy + 18.8 * math.sin(a), 1.1, fill=iron_lit, stroke=INK, sw=0.7))
    out.append(path(f"M{n(cx - 17)},{n(cy - 8)} A19,19 0 0 1 {n(cx - 4)},{n(cy - 18.6)}", stroke=iron_lit, sw=1.6))
    # central boss
    out.append(circle(cx, cy, 5.5, fill=iron_dark, stroke=INK, sw=1.5))
    out.append(circle(cx - 0.8, cy - 0.8, 4, fill=iron))
    out.append(circle(cx - 1.8, cy - 1.8, 1.4, fill=iron_lit))
    out.append(circle(cx, cy, r_rim, stroke=INK, sw=SW))
    return out


@sprite("items/apple", 25, 25, [0.5, 0.5])
def apple(defs):
    red, dark, lit = "#e5483d", "#bb3030", "#ff8a7a"
    body = ("M12.5,7 C8,3.5 2,5.5 2,12 C2,18.5 6.5,23.5 10,23.5 C11.5,23.5 11.8,22.8 12.5,22.8 "
            "C13.2,22.8 13.5,23.5 15,23.5 C18.5,23.5 23,18.5 23,12 C23,5.5 17,3.5 12.5,7Z")
    out = [path("M12.5,8 Q12,4 14.5,1.5", stroke=INK, sw=3.4), path("M12.5,8 Q12,4 14.5,1.5", stroke="#7a5230", sw=1.6)]
    out.append(path("M13.5,4 Q17,0.5 22,2.5 Q19,6.5 13.5,4Z", fill="#6cc04a", stroke=INK, sw=1.5))
    out.append(path("M14.5,3.8 Q18,2.8 20.5,2.7", stroke="#4a9a36", sw=0.8))
    out.append(path(body, fill=dark))
    out.append(path("M12.5,7 C8,3.5 2,5.5 2,12 C2,17 5,20.5 8,21.5 C10,17 14,15 20.5,14.5 C22,13 23,12.5 23,12 "
                    "C23,5.5 17,3.5 12.5,7Z", fill=red))
    out.append(ellipse(6.8, 10.5, 1.8, 3, fill=lit, transform="rotate(25 6.8 10.5)"))
    out.append(path(body, stroke=INK, sw=SW * 0.6))
    return out


BOWS = {
    # limb, limb shade, accent
    "default": ("#b07845", "#8a5a31", "#6d4a2e"),
    "freeze": ("#8fdcf5", "#4fa9d0", "#e8fbff"),
    "fire": ("#e8692c", "#b8461f", "#ffd04a"),
    "explosion": ("#c9342b", "#8f2224", "#ffcf3a"),
    "poison": ("#6bbf48", "#3f8a33", "#c7f59a"),
}
BOW_W, BOW_H = 25, 80
BOW_GRIP = (20.0, 40.0)


def make_bow(kind):
    limb, shade, accent = BOWS[kind]

    def fn(defs):
        out = []
        # string: straight, on the left, from nock to nock
        out.append(line(5, 4.5, 5, 75.5, stroke=INK, sw=2.4))
        out.append(line(5, 4.5, 5, 75.5, stroke="#f3ead6", sw=1))
        # limbs: one recurved stave, thick at the grip, thin at the tips
        outer = "M4,3 Q9,2.5 11,7 Q20,18 22.5,40 Q20,62 11,73 Q9,77.5 4,77 Q8,75 9,71 Q17,60 18,40 Q17,20 9,9 Q8,5 4,3Z"
        out.append(path(outer, fill=limb))
        out.append(path("M9,9 Q17,20 18,40 Q17,60 9,71 Q12,66 14.5,60 Q16.5,50 16.8,40 Q16.5,30 14.5,20 Q12,14 9,9Z",
                        fill=shade))
        out.append(path(outer, stroke=INK, sw=PSW))
        # grip wrap at the hand
        out.append(rect(16, 33, 8, 14, rx=2.5, fill=accent if kind != "default" else "#5b3b24",
                        stroke=INK, sw=PSW))
        for y in (37, 40, 43):
            out.append(line(16.8, y, 23.2, y - 1.2, stroke=INK, sw=0.8))
        # kind marks on the tips, shape as well as colour
        for ty, s in ((6, -1), (74, 1)):
            if kind == "freeze":
                out.append(poly([(9.5, ty - 3.5 * s * -1), (12.5, ty), (9.5, ty + 3.5 * s * -1), (6.5, ty)],
                                fill=accent, stroke=INK, sw=1.2))
            elif kind == "fire":
                out.append(path(f"M8,{ty} Q9,{ty - 5 * -s} 12.5,{ty - 6.5 * -s} Q11,{ty - 2 * -s} 13,{ty + 1 * -s} "
                                f"Q11,{ty + 3 * -s} 8,{ty}Z", fill=accent, stroke=INK, sw=1.1))
            elif kind == "explosion":
                out.append(circle(10, ty, 2.8, fill=accent, stroke=INK, sw=1.2))
            elif kind == "poison":
                out.append(path(f"M9,{ty} Q13,{ty - 4 * -s} 15,{ty - 1 * -s} Q12,{ty + 2.5 * -s} 9,{ty}Z",
                                fill=accent, stroke=INK, sw=1.1))
            else:
                out.append(circle(9.5, ty + 0.5, 1.3, fill="#e9dcc0", stroke=INK, sw=0.8))
        if kind == "explosion":
            for y in (22, 58):
                out.append(path(f"M{n(15.5)},{y - 2} L{n(20.4)},{y - 0.5} L{n(20.4)},{y + 2} L{n(15.2)},{y + 0.5}Z",
                                fill=accent, stroke=INK, sw=0.8))
        if kind == "freeze":
            for y in (24, 56):
                out.append(line(16, y, 19.5, y, stroke=accent, sw=1.2))
        if kind == "poison":
            for y in (20, 60):
                out.append(circle(18.6, y, 1.5, fill=accent, stroke=INK, sw=0.8))
        if kind == "fire":
            for y in (24, 56):
                out.append(circle(18.7, y, 1.2, fill=accent))
        return out
    return fn


for _bow in BOWS:
    sprite(f"items/bow_{_bow}", BOW_W, BOW_H, [round(BOW_GRIP[0] / BOW_W, 3), 0.5],
           note="held upright, string on the left, belly facing right; pivot at the grip",
           extra={"string_x": round(5 / BOW_W, 3)})(make_bow(_bow))


@sprite("items/star", 50, 50, [0.5, 0.5], note="bonus star")
def star(defs):
    gold, dark, lit = "#ffd23f", "#f0a81e", "#fff2a8"
    outer = star_points(25, 26.5, 23, 10.5, 5)
    d = poly_d(outer)
    out = [path(d, fill=gold)]
    # two-tone: the right half of each point a shade darker
    cx, cy = 25, 26.5
    for i in range(5):
        tip = outer[i * 2]
        inner = outer[i * 2 + 1]
        out.append(poly([(cx, cy), tip, inner], fill=dark))
    out.append(path(d, stroke=INK, sw=SW))
    out.append(path("M15,22.5 Q17,16 24,13", stroke=lit, sw=2.4))
    out.append(circle(21, 27, 1.8, fill=INK))
    out.append(circle(29, 27, 1.8, fill=INK))
    out.append(path("M22.5,31.5 Q25,33.5 27.5,31.5", stroke=INK, sw=1.5))
    return out


@sprite("items/trap", 60, 60, [0.5, 0.5], note="wooden trap crate")
def trap(defs):
    wood, wood2, dark, lit = "#c08a4e", "#a8743f", "#7a5030", "#dba66a"
    iron, iron_lit = "#6f7884", "#aab3bd"
    out = [rect(2, 2, 56, 56, rx=3, fill=dark, stroke=INK, sw=SW)]
    # planks inside the frame
    for i in range(4):
        out.append(rect(9, 9 + i * 10.5, 42, 10.5, fill=wood if i % 2 == 0 else wood2))
        out.append(line(10, 9 + i * 10.5, 50, 9 + i * 10.5, stroke=dark, sw=1.3))
    # frame boards
    for x, y, w, h in ((2, 2, 56, 7), (2, 51, 56, 7), (2, 2, 7, 56), (51, 2, 7, 56)):
        out.append(rect(x, y, w, h, fill=wood, stroke=INK, sw=1.5))
    out.append(rect(3.5, 3.5, 53, 2, fill=lit))
    # diagonal brace
    out.append(poly([(9, 45), (45, 9), (51, 9), (51, 15), (15, 51), (9, 51)], fill=wood, stroke=INK, sw=1.5))
    out.append(line(12, 46, 46, 12, stroke=lit, sw=1.5))
    # iron corners with rivets
    for cx, cy, sx, sy in ((2, 2, 1, 1), (58, 2, -1, 1), (2, 58, 1, -1), (58, 58, -1, -1)):
        out.append(poly([(cx, cy), (cx + 13 * sx, cy), (cx + 13 * sx, cy + 5 * sy), (cx + 5 * sx, cy + 5 * sy),
                         (cx + 5 * sx, cy + 13 * sy), (cx, cy + 13 * sy)], fill=iron, stroke=INK, sw=1.5))
        out.append(circle(cx + 2.6 * sx, cy + 2.6 * sy, 1.2, fill=iron_lit))
    # a painted warning mark
    out.append(poly([(30, 20), (41, 39), (19, 39)], fill="#ffcc33", stroke=INK, sw=2))
    out.append(rect(28.8, 25, 2.4, 8, rx=1.2, fill=INK))
    out.append(circle(30, 35.8, 1.4, fill=INK))
    out.append(rect(2, 2, 56, 56, rx=3, stroke=INK, sw=SW))
    return out


# ==========================================================================
# EFFECTS (small particles: thin outlines or none, so they stay light)

@sprite("effects/blood", 6, 6, [0.5, 0.5])
def blood(defs):
    return [path("M3,0.4 Q5.6,3.1 5.4,4 A2.4,2.2 0 0 1 0.6,4 Q0.4,3.1 3,0.4Z", fill="#8c1822", stroke="#4d0c14", sw=0.6),
            circle(2.1, 3.6, 0.7, fill="#c8404a")]


@sprite("effects/fire", 15, 15, [0.5, 0.35])
def fire(defs):
    outer = "M7.5,0.5 Q9.5,4 12.5,6.5 Q14.5,9 13,12 Q11,14.6 7.5,14.6 Q4,14.6 2,12 Q0.5,9 2.8,6 Q4,8 5,8 Q4.5,4 7.5,0.5Z"
    inner = "M7.5,6 Q9,8.5 10.3,9.8 Q11,12.8 7.5,12.9 Q4.2,12.8 4.8,10 Q5.6,10.6 6.2,10.2 Q6,8 7.5,6Z"
    return [path(outer, fill="#ff7a1f", stroke="#c2410f", sw=0.8), path(inner, fill="#ffd23f"),
            ellipse(7.5, 11.6, 1.4, 1, fill="#fff6c8")]


@sprite("effects/ice", 12, 12, [0.5, 0.5])
def ice(defs):
    shard = [(6, 0.5), (8.4, 4.8), (7, 11.5), (4.6, 11.5), (3.4, 5)]
    return [poly(shard, fill="#bfefff", stroke="#3d86b8", sw=0.8),
            poly([(6, 0.5), (8.4, 4.8), (7, 11.5), (6, 5.5)], fill="#86cdee"),
            poly(shard, stroke="#3d86b8", sw=0.8),
            line(5, 4, 4.8, 8, stroke="#ffffff", sw=0.8)]


@sprite("effects/poison", 10, 10, [0.5, 0.5])
def poison(defs):
    return [circle(5, 5, 4.3, fill="#8ee05a", fill_opacity=0.85, stroke="#3f8a2a", sw=0.9),
            circle(6, 6, 2.4, fill="#6cc43f", fill_opacity=0.8),
            circle(3.6, 3.5, 1.2, fill="#f0ffdc")]


@sprite("effects/smoke", 30, 30, [0.5, 0.5])
def smoke(defs):
    puffs = [(15, 17, 9.5), (8.5, 18.5, 6.5), (21.5, 18.5, 6.5), (12, 10.5, 6.5), (19, 11.5, 5.8)]
    out = [circle(x, y, r + 0.9, fill="#7d7d8c") for x, y, r in puffs]
    out += [circle(x, y + 0.8, r, fill="#a6a6b2") for x, y, r in puffs]
    out += [circle(x - r * 0.2, y - r * 0.25, r * 0.72, fill="#c8c8d2") for x, y, r in puffs]
    return out


@sprite("effects/explosion", 60, 60, [0.5, 0.5])
def explosion(defs):
    rng = random.Random(3)
    outer = []
    for i in range(22):
        r = 29 if i % 2 == 0 else rng.uniform(16, 20)
        a = math.radians(i * 360 / 22 - 90)
        outer.append((30 + r * math.cos(a), 30 + r * math.sin(a)))
    mid = star_points(30, 30, 21, 13, 9, rot=-70)
    return [poly(outer, fill="#ff7a1f", stroke=INK, sw=2), poly(mid, fill="#ffc23a"),
            circle(30, 30, 9.5, fill="#fff2b0"), circle(27.5, 27.5, 4, fill="#ffffff")]


@sprite("effects/coin", 20, 20, [0.5, 0.5], note="front of the coin; spin it by scaling x")
def coin(defs):
    return [circle(10, 10, 8.8, fill="#e0a21a", stroke=INK, sw=1.5),
            circle(9.4, 9.4, 7.2, fill="#ffcc33"),
            circle(10, 10, 5.2, fill="none", stroke="#e0a21a", sw=1.2),
            poly(star_points(10, 10.2, 3.6, 1.5, 5), fill="#e0a21a"),
            path("M4.6,7.4 A6,6 0 0 1 8.2,4.2", stroke="#fff2b0", sw=1.2)]


@sprite("effects/spark", 15, 15, [0.5, 0.5])
def spark(defs):
    return [poly(star_points(7.5, 7.5, 7.3, 1.9, 4), fill="#ffe36b", stroke="#e0a21a", sw=0.6),
            poly(star_points(7.5, 7.5, 4.2, 1.2, 4, rot=-45), fill="#fff6c0"),
            circle(7.5, 7.5, 1.6, fill="#ffffff")]


@sprite("effects/magic", 15, 15, [0.5, 0.5])
def magic(defs):
    return [circle(7.5, 7.5, 7.5, fill=defs.radial(7.5, 7.5, 7.5, [(0, "#c994ff", 0.7), (1, "#c994ff", 0)])),
            poly(star_points(7.5, 7.5, 7, 1.6, 4), fill="#b77bff", stroke="#6a2fbf", sw=0.6),
            circle(7.5, 7.5, 2, fill="#f6ecff")]


@sprite("effects/dot", 8, 8, [0.5, 0.5], note="plain white, tinted at run time")
def dot(defs):
    return [circle(4, 4, 4, fill="#ffffff")]


@sprite("effects/white", 10, 10, [0.5, 0.5], note="plain white square for lines and bars")
def white(defs):
    return [rect(0, 0, 10, 10, fill="#ffffff")]


# ==========================================================================
# INTERFACE ICONS (96 x 96 reference pixels, drawn for the navy panels)

UI_INK_W = 5.0


def glyph(shapes_d, fill="#ffffff", shadow=True):
    """White (or coloured) glyph with a dark outline and a soft drop shadow."""
    out = []
    if shadow:
        out += [path(d, fill=INK, stroke=INK, sw=UI_INK_W, fill_opacity=0.35, stroke_opacity=0.35,
                     transform="translate(0,4)") for d in shapes_d]
    out += [path(d, fill=fill, stroke=INK, sw=UI_INK_W) for d in shapes_d]
    return out


def ui(name):
    return sprite(f"ui/{name}", 96, 96, [0.5, 0.5], ui=True)


def double_line(points_list, col, w, ink_w=UI_INK_W, shadow=True):
    out = []
    if shadow:
        out += [polyline(p, stroke=INK, sw=w + ink_w * 2, stroke_opacity=0.35, transform="translate(0,4)")
                for p in points_list]
    out += [polyline(p, stroke=INK, sw=w + ink_w * 2) for p in points_list]
    out += [polyline(p, stroke=col, sw=w) for p in points_list]
    return out


@ui("icon_spear_default")
def icon_spear_default(defs):
    # a spear across the icon, tip to the upper right
    shaft = [(16, 80), (54, 42)]
    out = double_line([shaft], WOOD, 9)
    out.append(polyline([(19, 75), (50, 44)], stroke=WOOD_LIT, sw=2.5))
    head = rot([(0, 0), (16, -12), (42, 0), (16, 12)], -45)
    head = [(x + 48, y + 48) for x, y in head]
    out += glyph([poly_d(head)], fill=STEEL)
    out.append(poly([head[0], head[2], head[3]], fill=STEEL_DARK))
    out.append(path(poly_d(head), stroke=INK, sw=UI_INK_W))
    out.append(line(head[0][0] + 6, head[0][1] - 6, head[2][0] - 7, head[2][1] + 7, stroke=STEEL_LIT, sw=2.5))
    out.append(rect(-7, -6, 14, 12, rx=2, fill="#6d4a2e", stroke=INK, sw=4, transform="translate(48,48) rotate(-45)"))
    out += [path("M12,84 L20,76", stroke=INK, sw=13), path("M12,84 L20,76", stroke=WOOD_DARK, sw=6)]
    return out


@ui("icon_spear_freeze")
def icon_spear_freeze(defs):
    arms = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        ex, ey = 48 + 34 * math.cos(a), 48 + 34 * math.sin(a)
        arms.append([(48, 48), (ex, ey)])
        for t, l in ((0.55, 11), (0.8, 8)):
            bx, by = 48 + 34 * t * math.cos(a), 48 + 34 * t * math.sin(a)
            for da in (-50, 50):
                b = math.radians(k * 60 - 90 + da)
                arms.append([(bx, by), (bx + l * math.cos(b), by + l * math.sin(b))])
    out = double_line(arms, "#8fe6ff", 6)
    out.append(circle(48, 48, 6, fill="#e6fbff", stroke=INK, sw=3))
    return out


FLAME_D = ("M48,8 C56,22 72,30 74,52 C76,72 62,88 48,88 C32,88 20,76 21,58 C22,46 28,40 33,34 "
           "C33,44 36,50 41,52 C38,36 42,22 48,8Z")


@ui("icon_spear_fire")
def icon_spear_fire(defs):
    out = glyph([FLAME_D], fill="#ff7a1f")
    out.append(path("M49,38 C53,48 63,54 62,66 C61,77 55,82 48,82 C40,82 34,76 35,67 C36,61 39,58 42,55 "
                    "C43,61 45,63 47,64 C45,55 46,46 49,38Z", fill="#ffd23f"))
    out.append(ellipse(48, 72, 6, 7, fill="#fff6c8"))
    return out


@ui("icon_spear_explosion")
def icon_spear_explosion(defs):
    out = []
    out += double_line([[(60, 28), (66, 18), (76, 14)]], "#c9a27a", 5)
    out += glyph([f"M{48 + 30},{54} A30,30 0 1 1 {48 - 30},{54} A30,30 0 1 1 {48 + 30},{54}Z"], fill="#3b3a4c")
    out.append(circle(44, 57, 24, fill="#4d4c62"))
    out.append(circle(48, 54, 30, stroke=INK, sw=UI_INK_W))
    out.append(rect(50, 20, 16, 12, rx=3, fill="#6b6a82", stroke=INK, sw=4, transform="rotate(35 58 26)"))
    out.append(path("M30,44 A20,20 0 0 1 44,32", stroke="#8f8eaa", sw=5))
    out += glyph([poly_d(star_points(79, 14, 14, 6, 7))], fill="#ff5a3a", shadow=False)
    out.append(poly(star_points(79, 14, 8, 4, 7, rot=-60), fill="#ffd23f"))
    out.append(circle(79, 14, 3, fill="#fff6c8"))
    return out


@ui("icon_spear_poison")
def icon_spear_poison(defs):
    bubbles = [(40, 58, 24), (68, 38, 14), (70, 72, 11), (30, 24, 9)]
    out = []
    for x, y, r in bubbles:
        d = f"M{x + r},{y} A{r},{r} 0 1 1 {x - r},{y} A{r},{r} 0 1 1 {x + r},{y}Z"
        out += glyph([d], fill="#7fd84a")
        out.append(circle(x + r * 0.12, y + r * 0.12, r * 0.78, fill="#5cb83a"))
        out.append(circle(x - r * 0.12, y - r * 0.12, r * 0.62, fill="#7fd84a"))
        out.append(circle(x - r * 0.38, y - r * 0.38, r * 0.22, fill="#eaffd2"))
    return out


@ui("icon_pause")
def icon_pause(defs):
    return glyph(["M24,18 h14 a4,4 0 0 1 4,4 v52 a4,4 0 0 1 -4,4 h-14 a4,4 0 0 1 -4,-4 v-52 a4,4 0 0 1 4,-4Z",
                  "M58,18 h14 a4,4 0 0 1 4,4 v52 a4,4 0 0 1 -4,4 h-14 a4,4 0 0 1 -4,-4 v-52 a4,4 0 0 1 4,-4Z"])


@ui("icon_play")
def icon_play(defs):
    return glyph(["M30,20 Q30,14 36,17 L76,43 Q81,48 76,53 L36,79 Q30,82 30,76Z"])


@ui("icon_coin")
def icon_coin(defs):
    out = [circle(48, 52, 38, fill=INK, fill_opacity=0.35)]
    out.append(circle(48, 52, 36, fill="#c98a14", stroke=INK, sw=UI_INK_W))
    out.append(circle(48, 46, 36, fill="#ffcc33", stroke=INK, sw=UI_INK_W))
    out.append(circle(48, 46, 25, fill="#f0b42a", stroke="#c98a14", sw=3))
    out.append(poly(star_points(48, 47, 16, 7, 5), fill="#ffe58a", stroke="#c98a14", sw=2.5))
    out.append(path("M22,36 A28,28 0 0 1 38,20", stroke="#fff2b0", sw=5))
    return out


@ui("icon_sound")
def icon_sound(defs):
    out = glyph(["M14,38 L30,38 L50,20 Q54,18 54,23 L54,73 Q54,78 50,76 L30,58 L14,58 Q10,58 10,54 L10,42 Q10,38 14,38Z"])
    out += double_line([[(64, 36), (68, 42), (69, 48), (68, 54), (64, 60)],
                        [(74, 26), (81, 36), (83, 48), (81, 60), (74, 70)]], "#ffffff", 6)
    return out


@ui("icon_music")
def icon_music(defs):
    out = []
    note = ("M30,26 L76,16 L76,66 A10,8 0 1 1 70,59 L70,32 L36,39 L36,72 A10,8 0 1 1 30,65Z")
    out += glyph([note])
    return out


@ui("icon_back")
def icon_back(defs):
    return glyph(["M14,48 L44,20 Q50,16 50,24 L50,36 L78,36 Q84,36 84,42 L84,54 Q84,60 78,60 L50,60 "
                  "L50,72 Q50,80 44,76Z"])


@ui("icon_close")
def icon_close(defs):
    arm = "M20,30 L30,20 L48,38 L66,20 L76,30 L58,48 L76,66 L66,76 L48,58 L30,76 L20,66 L38,48Z"
    return glyph([arm])


@ui("icon_lock")
def icon_lock(defs):
    shackle = ("M30,46 L30,32 Q30,12 48,12 Q66,12 66,32 L66,46 L57,46 L57,32 Q57,21 48,21 "
               "Q39,21 39,32 L39,46Z")
    body = "M20,46 Q20,40 26,40 L70,40 Q76,40 76,46 L76,80 Q76,86 70,86 L26,86 Q20,86 20,80Z"
    out = glyph([shackle, body], fill="#ffd54a")
    out.append(path("M48,52 Q55,52 55,59 Q55,63 51,65 L53,76 L43,76 L45,65 Q41,63 41,59 "
                    "Q41,52 48,52Z", fill=INK, stroke=INK, sw=1))
    return out


@ui("icon_video")
def icon_video(defs):
    out = glyph(["M14,30 Q14,24 20,24 L56,24 Q62,24 62,30 L62,66 Q62,72 56,72 L20,72 Q14,72 14,66Z",
                 "M64,42 L82,28 Q86,26 86,31 L86,65 Q86,70 82,68 L64,54Z"])
    out.append(path("M32,36 L48,48 L32,60Z", fill="#ff5a4a", stroke=INK, sw=3))
    return out


@ui("icon_settings")
def icon_settings(defs):
    teeth = 8
    ptsg = []
    for i in range(teeth):
        base = i * 360 / teeth
        for da, r in ((-14, 38), (-8, 38), (8, 38), (14, 38)):
            pass
        for da, r in ((-16, 29), (-10, 38), (10, 38), (16, 29)):
            a = math.radians(base + da)
            ptsg.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    d = poly_d(ptsg) + " M62,48 A14,14 0 1 0 34,48 A14,14 0 1 0 62,48Z"
    out = [path(d, fill=INK, stroke=INK, sw=UI_INK_W, fill_opacity=0.35, stroke_opacity=0.35,
                transform="translate(0,4)", fill_rule="evenodd")]
    out.append(path(d, fill="#ffffff", stroke=INK, sw=UI_INK_W, fill_rule="evenodd"))
    return out


@ui("icon_shield")
def icon_shield(defs):
    rim = "M48,10 A38,38 0 1 0 48.01,10Z"
    out = [path(rim, fill=INK, stroke=INK, sw=UI_INK_W, fill_opacity=0.35, stroke_opacity=0.35,
                transform="translate(0,4)")]
    out.append(path(rim, fill="#9aa3ad", stroke=INK, sw=UI_INK_W))
    out.append(path("M48,20 A28,28 0 1 0 48.01,20Z", fill="#b07a42", stroke=INK, sw=3))
    out.append(path("M48,38 A10,10 0 1 0 48.01,38Z", fill="#cfd6dd", stroke=INK, sw=3))
    return out


@ui("glow")
def glow(defs):
    # Soft rays for the reward box: white, tinted by the interface.
    rays = []
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        rays.append(poly_d([(48, 48), (48 + 46 * math.cos(a0), 48 + 46 * math.sin(a0)),
                            (48 + 46 * math.cos(a1), 48 + 46 * math.sin(a1))]))
    out = [path(" ".join(rays), fill="#ffffff", stroke="none", sw=0, fill_opacity=0.55)]
    out.append(path("M48,22 A26,26 0 1 0 48.01,22Z", fill="#ffffff", stroke="none", sw=0,
                    fill_opacity=0.7))
    return out


@ui("icon_slot_empty")
def icon_slot_empty(defs):
    # An empty spear slot: a faint ring with a plus.
    return [circle(48, 48, 30, fill="none", stroke="#c9cbe0", sw=6),
            path("M48,34 L48,62 M34,48 L62,48", stroke="#c9cbe0", sw=6)]


# --------------------------------------------------------------------------
# achievement badges: a medal on a ribbon, its rim bronze, silver or gold by how hard it is
# (one to three stars on the ribbon say the same for colour-blind players), the deed drawn
# inside.

TIERS = {1: ("#c27a3a", "#e0a064", "#8a4f22"), 2: ("#c9d1da", "#eef2f6", "#8c97a3"),
         3: ("#ffcc33", "#ffe58a", "#c98a14")}
MEDAL_FACE = "#2e3150"


def g(elements, transform):
    return f'<g transform="{transform}">' + "".join(elements) + "</g>"


def badge(inner, tier):
    rim, lit, dark = TIERS[tier]
    out = []
    # ribbon tails behind the medal
    for side in (-1, 1):
        tail = [(48 + side * 6, 60), (48 + side * 24, 60), (48 + side * 30, 94), (48 + side * 20, 88),
                (48 + side * 12, 94)]
        out.append(poly(tail, fill="#c23b3b" if side < 0 else "#a82f2f", stroke=INK, sw=3.5))
    out.append(circle(48, 44, 36, fill=INK, fill_opacity=0.35, transform="translate(0,4)"))
    out.append(circle(48, 44, 36, fill=dark, stroke=INK, sw=UI_INK_W))
    out.append(circle(48, 42, 34, fill=rim))
    out.append(path("M20,34 A30,30 0 0 1 40,13", stroke=lit, sw=5))
    out.append(circle(48, 43, 25, fill=MEDAL_FACE, stroke=INK, sw=3.5))
    out.append(g(inner, "translate(48,43) scale(0.5) translate(-48,-48)"))
    for k in range(tier):
        x = 48 + (k - (tier - 1) / 2) * 14
        out.append(poly(star_points(x, 84, 6.5, 3, 5), fill=lit, stroke=INK, sw=2))
    return out


def clock_icon():
    out = [circle(48, 48, 34, fill="#f4f1e6", stroke=INK, sw=UI_INK_W)]
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 25 if k % 3 else 21
        out.append(line(48 + r0 * math.cos(a), 48 + r0 * math.sin(a), 48 + 29 * math.cos(a),
                        48 + 29 * math.sin(a), stroke=INK, sw=4))
    out.append(line(48, 48, 48, 22, stroke=INK, sw=7))
    out.append(line(48, 48, 66, 56, stroke="#c23b3b", sw=6))
    out.append(circle(48, 48, 5, fill=INK))
    return out


def bow_icon():
    out = double_line([[(30, 14), (52, 30), (58, 48), (52, 66), (30, 82)]], WOOD, 9)
    out.append(line(30, 14, 30, 82, stroke="#f4f1e6", sw=3))
    out += double_line([[(14, 48), (78, 48)]], WOOD_LIT, 5, shadow=False)
    out.append(poly([(92, 48), (76, 40), (80, 48), (76, 56)], fill=STEEL, stroke=INK, sw=3))
    return out


def sword_icon():
    blade = [(44, 78), (44, 20), (48, 10), (52, 20), (52, 78)]
    out = glyph([poly_d(blade)], fill=STEEL)
    out.append(line(48, 16, 48, 74, stroke=STEEL_LIT, sw=2.5))
    out.append(rect(30, 76, 36, 8, rx=3, fill="#8a5a34", stroke=INK, sw=3.5))
    out.append(rect(44, 84, 8, 10, rx=2, fill="#5b3a22", stroke=INK, sw=3))
    return out


def wand_icon():
    out = double_line([[(26, 84), (58, 38)]], "#6b3fa0", 8)
    out.append(circle(62, 32, 15, fill="#b98cff", stroke=INK, sw=UI_INK_W))
    out.append(circle(58, 28, 6, fill="#efe2ff"))
    for k in range(4):
        a = math.radians(k * 90 + 45)
        out.append(line(62 + 20 * math.cos(a), 32 + 20 * math.sin(a), 62 + 28 * math.cos(a),
                        32 + 28 * math.sin(a), stroke="#efe2ff", sw=4))
    return out


def crossed_spears_icon():
    out = []
    for flip in (False, True):
        parts = icon_spear_default(None)
        out.append(g(parts, "translate(96,0) scale(-1,1)") if flip else g(parts, ""))
    return out


def achievement_badge(name, inner, tier):
    sprite(f"ui/{name}", 96, 96, [0.5, 0.5], ui=True)(lambda defs: badge(inner(), tier))


for _name, _inner, _tier in (
        ("ach_play30", clock_icon, 2),
        ("ach_archer_100", bow_icon, 1), ("ach_archer_1000", bow_icon, 2),
        ("ach_runner_100", sword_icon, 1), ("ach_runner_1000", sword_icon, 2),
        ("ach_caster_100", wand_icon, 1), ("ach_caster_10000", wand_icon, 3),
        ("ach_enemy_500", crossed_spears_icon, 1), ("ach_enemy_1000", crossed_spears_icon, 2),
        ("ach_enemy_5000", crossed_spears_icon, 3),
        ("ach_spear_freeze", lambda: icon_spear_freeze(None), 1),
        ("ach_spear_fire", lambda: icon_spear_fire(None), 1),
        ("ach_spear_poison", lambda: icon_spear_poison(None), 1),
        ("ach_spear_explosion", lambda: icon_spear_explosion(None), 1)):
    achievement_badge(_name, _inner, _tier)


# --------------------------------------------------------------------------
# promotion pictures: banners of the maker's other games for the catalogue shipped in
# assets/promo/, drawn in the same flat style and saved as PNG (the pop-up shows pictures as a
# download would bring them). Each is drawn for a wide and a tall screen.

PROMO_DIR = os.path.join(ROOT, "assets", "promo")


def promo_sky(w, h, top, bottom):
    return (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            + rect(0, 0, w, h, fill="url(#sky)"))


def promo_hills(w, h, base, col, amp, phase):
    pts = [(0, h)]
    for i in range(41):
        x = w * i / 40
        pts.append((x, base - amp * (0.6 * math.sin(i * 0.45 + phase) + 0.4 * math.sin(i * 0.17 + 2 * phase))))
    pts.append((w, h))
    return poly(pts, fill=col, stroke=INK, sw=3)


def promo_figure(x, y, k, body, face=1):
    """A little ragdoll standing at (x, y) (feet), k pixels per world unit."""
    out = []
    for dx in (-0.08, 0.08):
        out.append(line(x + dx * k, y - 0.55 * k, x + dx * 1.4 * k, y, stroke=INK, sw=0.16 * k))
        out.append(line(x + dx * k, y - 0.55 * k, x + dx * 1.4 * k, y, stroke="#4a3b2e", sw=0.1 * k))
    out.append(rect(x - 0.17 * k, y - 1.05 * k, 0.34 * k, 0.55 * k, rx=0.1 * k, fill=body, stroke=INK, sw=3))
    out.append(circle(x, y - 1.3 * k, 0.22 * k, fill="#f2c9a0", stroke=INK, sw=3))
    out.append(circle(x + face * 0.09 * k, y - 1.33 * k, 0.03 * k, fill=INK))
    return out


def promo_tower(w, h):
    # Tower Tumble: a stack of crates leaning, a ragdoll waving on top
    out = [promo_sky(w, h, "#8fd3ff", "#e8f7ff"), promo_hills(w, h, h * 0.72, "#9fcf8a", h * 0.05, 0.3),
           rect(0, h * 0.82, w, h * 0.18, fill="#7a5a3a", stroke=INK, sw=3)]
    k = min(w, h) / 5.5
    cx, y = w * 0.5, h * 0.82
    for i in range(5):
        s = k * (0.9 - i * 0.06)
        x = cx - s / 2 + (i % 2 * 2 - 1) * k * 0.08 * i
        out.append(rect(x, y - s, s, s, rx=6, fill="#c98f52" if i % 2 else "#b97a40", stroke=INK, sw=4,
                        transform=f"rotate({(i % 2 * 2 - 1) * 4} {x + s / 2} {y - s / 2})"))
        out.append(line(x + 6, y - s + 6, x + s - 6, y - 6, stroke="#8a5a34", sw=4))
        y -= s
    out += promo_figure(cx, y, k * 0.75, "#d9534f")
    return out


def promo_lancer(w, h):
    # Sky Lancer: a knight on a winged mount with a lance, over the clouds at dusk
    out = [promo_sky(w, h, "#ff9a6b", "#4b3b6e")]
    for cx, cy, r in ((0.2, 0.75, 0.12), (0.45, 0.82, 0.16), (0.8, 0.78, 0.13), (0.65, 0.3, 0.07)):
        for dx in (-1, 0, 1):
            out.append(circle(w * cx + dx * r * w * 0.8, h * cy - (dx == 0) * r * h * 0.25, r * min(w, h),
                              fill="#f6e4f0", fill_opacity=0.85))
    k = min(w, h) / 4.2
    x, y = w * 0.48, h * 0.52
    out.append(ellipse(x, y, 0.7 * k, 0.28 * k, fill="#f2f2f2", stroke=INK, sw=4))
    out.append(poly([(x - 0.2 * k, y - 0.1 * k), (x - 0.9 * k, y - 0.8 * k), (x + 0.1 * k, y - 0.2 * k)],
                    fill="#ffffff", stroke=INK, sw=4))
    out.append(circle(x + 0.7 * k, y - 0.25 * k, 0.2 * k, fill="#f2f2f2", stroke=INK, sw=4))
    out += promo_figure(x, y - 0.1 * k, k * 0.7, "#3f7fd6")
    out.append(line(x - 0.2 * k, y - 0.55 * k, x + 1.6 * k, y - 0.95 * k, stroke=INK, sw=0.13 * k))
    out.append(line(x - 0.2 * k, y - 0.55 * k, x + 1.6 * k, y - 0.95 * k, stroke=WOOD, sw=0.07 * k))
    out.append(poly([(x + 1.6 * k, y - 1.05 * k), (x + 1.95 * k, y - 1.02 * k), (x + 1.6 * k, y - 0.85 * k)],
                    fill=STEEL, stroke=INK, sw=3))
    return out


def promo_raft(w, h):
    # Ragdoll Rafting: two ragdolls on a log raft in river rapids
    out = [promo_sky(w, h, "#8fd3ff", "#e8f7ff"), promo_hills(w, h, h * 0.55, "#8fbf7a", h * 0.06, 1.3)]
    out.append(rect(0, h * 0.62, w, h * 0.38, fill="#4aa3d8", stroke=INK, sw=3))
    for i in range(9):
        y = h * (0.68 + 0.035 * (i % 4))
        x = w * (i / 9)
        out.append(path(f"M{n(x)},{n(y)} q{n(w * 0.03)},-12 {n(w * 0.06)},0", stroke="#e8f7ff", sw=4))
    k = min(w, h) / 5
    x, y = w * 0.5, h * 0.74
    for i in range(5):
        out.append(rect(x - 1.1 * k + i * 0.44 * k, y - 0.12 * k, 0.42 * k, 0.28 * k, rx=0.12 * k,
                        fill="#a8733f", stroke=INK, sw=3, transform=f"rotate(-6 {x} {y})"))
    out += promo_figure(x - 0.4 * k, y - 0.1 * k, k * 0.7, "#5cb83a")
    out += promo_figure(x + 0.45 * k, y - 0.15 * k, k * 0.7, "#7b4bc2", face=-1)
    return out


PROMO_PICTURES = {"tower_tumble": promo_tower, "sky_lancer": promo_lancer, "ragdoll_rafting": promo_raft}


def write_promo():
    exe = shutil.which("rsvg-convert")
    if not exe:
        print("rsvg-convert not found (apt-get install -y librsvg2-bin): promotion pictures kept as they are")
        return
    os.makedirs(PROMO_DIR, exist_ok=True)
    for name, draw in PROMO_PICTURES.items():
        for shape, (w, h) in (("landscape", (640, 360)), ("portrait", (360, 640))):
            body = "".join(draw(w, h))
            svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>'
            out = os.path.join(PROMO_DIR, f"{name}_{shape}.png")
            subprocess.run([exe, "-o", out], input=svg.encode(), check=True)
    print(f"wrote {len(PROMO_PICTURES) * 2} promotion pictures to {os.path.relpath(PROMO_DIR, ROOT)}")


# --------------------------------------------------------------------------
# shop slots: the backgrounds of an item by its state (locked, owned, equipped) and their
# pressed looks. Drawn tall, as the items are; the interface stretches them to each item.

SHOP_SLOTS = {
    # state: (fill, border, inner line)
    "lock": ("#2b2d48", "#6b6f99", None),
    "ready": ("#1f4a52", "#04ffea", None),
    "active": ("#4a3c17", "#ffd54a", "#fff1b8"),
}


def shop_slot(fill, border, inner, pressed):
    if pressed:
        fill = mix_hex(fill, "#ffffff", 0.18)
    out = [rect(4, 4, 162, 292, fill=fill, stroke=border, sw=6, rx=16)]
    if inner:
        out.append(rect(14, 14, 142, 272, fill="none", stroke=inner, sw=2, rx=10, stroke_opacity=0.7))
    # a soft light band across the top, the flat style's only shading
    out.append(path("M12,60 L12,26 Q12,12 26,12 L144,12 Q158,12 158,26 L158,60 Z",
                    fill="#ffffff", fill_opacity=0.08))
    return out


def mix_hex(a, b, t):
    A = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    B = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(A[i] + (B[i] - A[i]) * t) for i in range(3))


for _state, (_fill, _border, _inner) in SHOP_SLOTS.items():
    for _pressed in (False, True):
        _name = f"ui/shop_slot_{_state}" + ("_pressed" if _pressed else "")
        sprite(_name, 170, 300, [0.5, 0.5], ui=True)(
            lambda defs, f=_fill, b=_border, i=_inner, pr=_pressed: shop_slot(f, b, i, pr))


# ==========================================================================
# output

def write_all():
    for name in SPRITES:
        fn = os.path.join(OUT_DIR, name + ".svg")
        os.makedirs(os.path.dirname(fn), exist_ok=True)
        with open(fn, "w", encoding="utf-8") as f:
            f.write(svg_text(name))
    meta = {}
    for name, s in SPRITES.items():
        if s["ui"]:
            entry = {"size": [s["w"], s["h"]], "pivot": s["pivot"], "units": "reference"}
        else:
            entry = {"size": [round(s["w"] / U, 4), round(s["h"] / U, 4)], "pivot": s["pivot"]}
        entry.update(s["extra"])
        if s["note"]:
            entry["note"] = s["note"]
        meta[name] = entry
    with open(os.path.join(OUT_DIR, "sprites.json"), "w", encoding="utf-8") as f:
        json.dump(meta, f, indent=1)
        f.write("\n")
    print(f"wrote {len(SPRITES)} sprites to {os.path.relpath(OUT_DIR, ROOT)}")


# --------------------------------------------------------------------------
# preview: contact sheets rendered with rsvg-convert (not part of the game)

def nested(name, x, y, w, h):
    s = render(name)
    return (f'<svg x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" viewBox="0 0 {n(s["w"])} {n(s["h"])}" '
            f'preserveAspectRatio="none">' + (f"<defs>{s['defs']}</defs>" if s["defs"] else "") + s["body"] + "</svg>")


def place(name, wx, wy, scale=1.0, flip=False):
    """Places a world sprite at world point (wx, wy) by its pivot (SVG y down)."""
    s = render(name)
    w, h = s["w"] * scale, s["h"] * scale
    px, py = s["pivot"]
    x = wx * U - px * w
    y = -wy * U - (1 - py) * h
    inner = nested(name, x, y, w, h)
    if flip:
        return f'<g transform="translate({n(2 * wx * U)},0) scale(-1,1)">{inner}</g>'
    return inner


def scene(theme, aspect):
    vw = 10 * aspect * U
    parts = [place(f"world/bg_{theme}", 0, 0), place(f"world/tree_{theme}", 0, -5), place(f"world/land_{theme}", 0, -5)]
    tiles = [(-6.2, -2.6), (-0.8, -1.2), (5.0, 0.6)]
    for tx, ty in tiles:
        parts.append(place(f"world/tile_{theme}", tx, ty))
    # stand-ins for characters so contrast can be judged
    for (tx, ty), col, face in zip(tiles, ("#3f7fd6", "#8a5a34", "#7b4bc2"), (1, -1, -1)):
        cx, base = tx * U, -(ty + 0.15) * U
        parts.append(rect(cx - 15, base - 125, 30, 50, rx=10, fill=col, stroke=INK, sw=SW))
        parts.append(line(cx - 6, base - 75, cx - 10, base - 3, stroke=INK, sw=11))
        parts.append(line(cx + 6, base - 75, cx + 10, base - 3, stroke=INK, sw=11))
        parts.append(line(cx - 6, base - 75, cx - 10, base - 3, stroke="#5b4a3a", sw=6))
        parts.append(line(cx + 6, base - 75, cx + 10, base - 3, stroke="#5b4a3a", sw=6))
        parts.append(circle(cx, base - 152, 20, fill="#f2c9a0", stroke=INK, sw=SW))
        parts.append(circle(cx + 8 * face, base - 154, 2.5, fill=INK))
    parts.append(place("items/helmet6", tiles[0][0], tiles[0][1] + 0.15 + 1.52 + 0.255))
    parts.append(place("items/helmet4", tiles[1][0], tiles[1][1] + 0.15 + 1.52 + 0.255, flip=True))
    parts.append(place("items/bow_default", tiles[1][0] - 0.3, tiles[1][1] + 1.05, flip=True))
    parts.append(place("items/apple", tiles[2][0], tiles[2][1] + 0.15 + 1.52 + 0.42))
    parts.append(place("items/shield", tiles[2][0] - 0.3, tiles[2][1] + 0.95))
    parts.append(place("items/star", 2.2, 2.2))
    parts.append(place("items/trap", -3.4, -3.5))
    parts.append(place("projectiles/spear_fire", -2.8, 0.9))
    parts.append(place("projectiles/spear_default", -3.2, 1.8))
    parts.append(place("projectiles/arrow", 2.0, 0.2, flip=True))
    parts.append(place("projectiles/magic_ball", 2.8, 1.0))
    parts.append(place("effects/explosion", 6.5, 3.0))
    parts.append(place("effects/smoke", 7.0, 3.4))
    for i in range(8):
        parts.append(place("effects/dot", -5.6 + i * 0.35, -0.9 + i * 0.3 - i * i * 0.02))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(vw)}" height="1000" '
            f'viewBox="{n(-vw / 2)} -500 {n(vw)} 1000">' + "".join(parts) + "</svg>")


def contact_sheet(names, cell, scale, cols, bg, label_col):
    rows = (len(names) + cols - 1) // cols
    W, H = cols * cell, rows * (cell + 18)
    parts = [rect(0, 0, W, H, fill=bg)]
    for i, name in enumerate(names):
        s = render(name)
        cx, cy = (i % cols) * cell, (i // cols) * (cell + 18)
        k = min(scale, (cell - 16) / s["w"], (cell - 16) / s["h"])
        w, h = s["w"] * k, s["h"] * k
        parts.append(rect(cx + 4, cy + 4, cell - 8, cell - 8, rx=8, fill="#ffffff", fill_opacity=0.12))
        parts.append(nested(name, cx + (cell - w) / 2, cy + (cell - h) / 2, w, h))
        label = name.split("/")[-1]
        parts.append(f'<text x="{n(cx + cell / 2)}" y="{n(cy + cell + 10)}" font-family="DejaVu Sans" '
                     f'font-size="12" fill="{label_col}" text-anchor="middle">{label}</text>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            + "".join(parts) + "</svg>")


def heads_sheet(k=4.0):
    """Each helmet on a bare head, placed by its pivot 0.255 above the head centre."""
    cell = 70 * k
    helmets = [f"items/helmet{i}" for i in range(1, 7)]
    parts = [rect(0, 0, cell * len(helmets), cell, fill="#8fb7cf")]
    for i, name in enumerate(helmets):
        s = render(name)
        hx, hy = cell * i + cell / 2, cell * 0.6
        parts.append(circle(hx, hy, HEAD_R * k, fill="#f2c9a0", stroke=INK, sw=SW * k))
        parts.append(circle(hx + 9 * k, hy - 1 * k, 2.6 * k, fill=INK))
        parts.append(path(f"M{n(hx + 4 * k)},{n(hy - 7 * k)} L{n(hx + 13 * k)},{n(hy - 7.5 * k)}", stroke=INK, sw=2 * k))
        w, h = s["w"] * k, s["h"] * k
        px, py = s["pivot"]
        x = hx - px * w
        y = (hy - HELMET_PIVOT_ABOVE_HEAD * k) - (1 - py) * h
        parts.append(nested(name, x, y, w, h))
        parts.append(rect(x, y, w, h, stroke="#ff00ff", sw=1, stroke_opacity=0.4))
    W = cell * len(helmets)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(W)}" height="{n(cell)}" viewBox="0 0 {n(W)} {n(cell)}">'
            + "".join(parts) + "</svg>")


def projectile_sheet(k=8.0):
    names = [f"projectiles/spear_{kind}" for kind in SPEAR_KINDS] + ["projectiles/arrow"]
    W, row = 112 * k + 140, 12 * k
    parts = [rect(0, 0, W, row * len(names), fill="#9cc3da")]
    for i, name in enumerate(names):
        s = render(name)
        parts.append(nested(name, 4, i * row + (row - s["h"] * k) / 2, s["w"] * k, s["h"] * k))
        # and at a phone's size (about 108 px per unit)
        parts.append(nested(name, 112 * k + 10, i * row + row / 2 - s["h"] * 0.54, s["w"] * 1.08, s["h"] * 1.08))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(W)}" height="{n(row * len(names))}" '
            f'viewBox="0 0 {n(W)} {n(row * len(names))}">' + "".join(parts) + "</svg>")


def preview(out_dir):
    exe = shutil.which("rsvg-convert")
    if not exe:
        sys.exit("rsvg-convert not found: apt-get install -y librsvg2-bin")
    os.makedirs(out_dir, exist_ok=True)
    jobs = {}
    for theme in ("meadow", "canyon"):
        jobs[f"scene_{theme}_16x9"] = (scene(theme, 16 / 9), 1600)
        jobs[f"scene_{theme}_21x9"] = (scene(theme, 21 / 9), 2100)
        jobs[f"scene_{theme}_4x3"] = (scene(theme, 4 / 3), 1200)
    items = [k for k in SPRITES if not k.startswith("world/bg") and not k.startswith("world/land")
             and not k.startswith("world/tree") and not k.startswith("ui/")]
    jobs["sheet_items"] = (contact_sheet(items, 170, 300, 8, "#5d6b80", "#ffffff"), None)
    jobs["sheet_items_light"] = (contact_sheet(items, 170, 300, 8, "#cfe3ee", "#1d1b26"), None)
    jobs["sheet_heads"] = (heads_sheet(), None)
    jobs["sheet_projectiles"] = (projectile_sheet(), None)
    jobs["sheet_ui"] = (contact_sheet([k for k in SPRITES if k.startswith("ui/")], 130, 1, 7, "#23243a", "#ffffff"), None)
    jobs["sheet_ui_small"] = (contact_sheet([k for k in SPRITES if k.startswith("ui/")], 60, 0.5, 14, "#23243a",
                                            "#ffffff"), None)
    for name, (text, width) in jobs.items():
        src = os.path.join(out_dir, name + ".svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(text)
        cmd = [exe, "-o", os.path.join(out_dir, name + ".png")]
        if width:
            cmd += ["-w", str(width)]
        subprocess.run(cmd + [src], check=True)
    print(f"preview written to {out_dir}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--preview", metavar="DIR", help="also render contact sheets and scenes to PNG in DIR")
    args = ap.parse_args()
    write_all()
    write_promo()
    if args.preview:
        preview(args.preview)


if __name__ == "__main__":
    main()
