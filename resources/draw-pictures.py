#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws the two bulb pictures, bulb-unlit.jpg and bulb-lit.jpg, beside this script.

Every shape is a signed distance function (negative inside), painted back to
front and sampled 8 x 8 times per pixel, so edges come out anti-aliased at the
pictures' native 52 x 54 size. Run it again after changing a shape; the output
is the same on every run.

Needs Pillow (Debian: python3-pil) only to write the JPEG files.
"""

import math
import os

from PIL import Image

WIDTH, HEIGHT = 52, 54
SUBSAMPLES = 8
GROUND = (192, 192, 192)
BLACK = (0, 0, 0)
FILAMENT = (105, 105, 105)

# The glass: a round head on a neck that narrows towards the base.
GLASS_CENTRE = (26.0, 19.5)
GLASS_RADIUS = 13.0
NECK_HALF_WIDTH = 7.0
NECK_TOP, NECK_BOTTOM = 26.0, 40.0
OUTLINE = 2.4

# The screw base, which runs off the bottom edge.
BASE_LEFT, BASE_RIGHT = 18.0, 34.0
BASE_TOP, BASE_BOTTOM = 36.5, 50.0
BASE_OUTLINE = 1.7
TIP_LEFT, TIP_RIGHT = 21.0, 31.0
TIP_TOP, TIP_BOTTOM = 48.0, 55.0

# Rays of the lit bulb, from the glass centre outwards (distances in pixels).
RAY_ANGLES = (180, 135, 45, 0, -45, -135)   # degrees; y grows downwards, so +45 points up-right
RAY_FROM, RAY_TO = 16.5, 22.5
RAY_RADIUS = 1.25


# -- Distance functions --------------------------------------------------------

def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, left, top, right, bottom, rounding=0.0):
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - rounding, (bottom - top) / 2 - rounding
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0) - rounding


def segment(x, y, ax, ay, bx, by, r):
    px, py = x - ax, y - ay
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - vx * t, py - vy * t) - r


def polyline(x, y, points, r):
    return min(segment(x, y, *points[i], *points[i + 1], r) for i in range(len(points) - 1))


def smooth_union(a, b, k):
    # Blends two shapes over a width k, so the head flows into the neck.
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k / 4


def bulb(x, y):
    head = circle(x, y, *GLASS_CENTRE, GLASS_RADIUS)
    neck = box(x, y, GLASS_CENTRE[0] - NECK_HALF_WIDTH, NECK_TOP,
               GLASS_CENTRE[0] + NECK_HALF_WIDTH, NECK_BOTTOM)
    return smooth_union(head, neck, 7.0)


def highlight(x, y):
    # A crescent along the left of the glass, inside the outline.
    cx, cy = GLASS_CENTRE
    r = GLASS_RADIUS - OUTLINE - 3.2
    angle = math.degrees(math.atan2(y - cy, x - cx))
    if 140 <= angle or angle <= -120:
        return abs(math.hypot(x - cx, y - cy) - r) - 1.5
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (140, -120)]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - 1.5


FILAMENT_PATH = [(22.5, 38.0), (23.0, 26.5), (24.5, 22.0), (26.0, 25.0),
                 (27.5, 22.0), (29.0, 26.5), (29.5, 38.0)]


def rays():
    cx, cy = GLASS_CENTRE
    result = []
    for a in RAY_ANGLES:
        dx, dy = math.cos(math.radians(a)), -math.sin(math.radians(a))
        result.append((cx + dx * RAY_FROM, cy + dy * RAY_FROM, cx + dx * RAY_TO, cy + dy * RAY_TO))
    return result


# -- Colours -------------------------------------------------------------------

def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def glass_colour(x, y, lit):
    # Lighter towards the upper left, where the light falls on the glass.
    t = math.hypot(x - 20.0, y - 12.0) / 22.0
    if lit:
        return mix((255, 246, 120), (246, 196, 0), t)
    return mix((255, 255, 255), (196, 196, 200), t)


def base_colour(x, y):
    # A metal cylinder: bright just left of the middle, darker towards both sides.
    t = abs(x - 24.5) / 9.0
    colour = mix((214, 214, 214), (120, 120, 124), t)
    for thread in (40.5, 43.8, 47.1):
        if abs(y - thread) < 0.7:
            colour = mix(colour, (70, 70, 74), 0.8)
    return colour


def sample(x, y, lit):
    colour = GROUND
    if lit and any(segment(x, y, *ray, RAY_RADIUS) <= 0 for ray in rays()):
        colour = BLACK
    shape = bulb(x, y)
    if shape <= 0:
        colour = BLACK
    if shape <= -OUTLINE:
        colour = glass_colour(x, y, lit)
        if lit and highlight(x, y) <= 0:
            colour = (255, 255, 255)
        if polyline(x, y, FILAMENT_PATH, 0.6) <= 0:
            colour = FILAMENT
    if box(x, y, TIP_LEFT, TIP_TOP, TIP_RIGHT, TIP_BOTTOM, 2.0) <= 0:
        colour = BLACK
        if box(x, y, TIP_LEFT, TIP_TOP, TIP_RIGHT, TIP_BOTTOM, 2.0) <= -BASE_OUTLINE:
            colour = (96, 96, 100)
    if box(x, y, BASE_LEFT, BASE_TOP, BASE_RIGHT, BASE_BOTTOM, 1.5) <= 0:
        colour = BLACK
        if box(x, y, BASE_LEFT, BASE_TOP, BASE_RIGHT, BASE_BOTTOM, 1.5) <= -BASE_OUTLINE:
            colour = base_colour(x, y)
    return colour


def draw(lit):
    image = Image.new("RGB", (WIDTH, HEIGHT))
    n = SUBSAMPLES
    for py in range(HEIGHT):
        for px in range(WIDTH):
            total = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = sample(px + (sx + 0.5) / n, py + (sy + 0.5) / n, lit)
                    for i in range(3):
                        total[i] += c[i]
            image.putpixel((px, py), tuple(round(v / (n * n)) for v in total))
    return image


def save(image, path):
    # Baseline, JFIF, 8-bit YCbCr with chroma at half width and half height.
    # High quality keeps the plain ground within a step or two of grey 192.
    image.save(path, "JPEG", quality=95, subsampling="4:2:0", progressive=False, optimize=False)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    save(draw(lit=False), os.path.join(here, "bulb-unlit.jpg"))
    save(draw(lit=True), os.path.join(here, "bulb-lit.jpg"))


if __name__ == "__main__":
    main()
