#!/usr/bin/python3
"""Draws the program's pictures into this folder.

Icons are drawn at 32 x 32 as an opaque picture plus a mask (black opaque, white transparent,
grey partly), the way the program applies them. The application picture and the logo carry their
own alpha. Everything is drawn eight times larger and scaled down, for smooth edges.

Run with Debian's python3-pil: /usr/bin/python3 draw_pictures.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SS = 8  # supersampling factor

INK = (38, 50, 68, 255)
BLUE = (46, 118, 208, 255)
BLUE_LIGHT = (128, 180, 240, 255)
BLUE_PALE = (214, 232, 250, 255)
YELLOW = (246, 196, 70, 255)
YELLOW_DARK = (214, 156, 38, 255)
GREY = (148, 158, 172, 255)
GREY_LIGHT = (220, 225, 232, 255)
WHITE = (255, 255, 255, 255)
RED = (214, 62, 56, 255)
GREEN = (72, 176, 92, 255)
CLEAR = (0, 0, 0, 0)
LINE = 1.5  # outline width in final pixels


class Canvas:
    """A supersampled RGBA canvas addressed in final-pixel coordinates."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.img = Image.new("RGBA", (width * SS, height * SS), CLEAR)
        self.draw = ImageDraw.Draw(self.img)

    @staticmethod
    def p(v):
        return round(v * SS)

    def box(self, x0, y0, x1, y1):
        return [self.p(x0), self.p(y0), self.p(x1), self.p(y1)]

    def pts(self, points):
        return [(self.p(x), self.p(y)) for x, y in points]

    def rect(self, x0, y0, x1, y1, fill, outline=INK, radius=0.0, width=LINE):
        self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.p(radius), fill=fill,
                                    outline=outline, width=self.p(width) if outline else 0)

    def poly(self, points, fill, outline=INK, width=LINE):
        pts = self.pts(points)
        self.draw.polygon(pts, fill=fill)
        if outline:
            self.draw.line(pts + [pts[0]], fill=outline, width=self.p(width), joint="curve")

    def circle(self, cx, cy, r, fill, outline=INK, width=LINE):
        self.draw.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), fill=fill,
                          outline=outline, width=self.p(width) if outline else 0)

    def line(self, points, fill, width):
        self.draw.line(self.pts(points), fill=fill, width=self.p(width), joint="curve")
        r = width / 2
        for x, y in (points[0], points[-1]):
            self.draw.ellipse(self.box(x - r, y - r, x + r, y + r), fill=fill)

    def arc(self, cx, cy, r, start, end, fill, width):
        self.draw.arc(self.box(cx - r, cy - r, cx + r, cy + r), start, end, fill=fill, width=self.p(width))

    def text(self, cx, cy, text, size, fill, font=FONT_BOLD):
        f = ImageFont.truetype(font, self.p(size))
        self.draw.text((self.p(cx), self.p(cy)), text, font=f, fill=fill, anchor="mm")

    def final(self):
        # Scale down with premultiplied alpha, so edges keep their own colour.
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.LANCZOS)
        return small.convert("RGBA")


def save_icon(name, canvas):
    rgba = canvas.final()
    picture = Image.new("RGB", rgba.size, (255, 255, 255))
    picture.paste(rgba.convert("RGB"), mask=rgba.getchannel("A").point(lambda a: 255 if a > 0 else 0))
    mask = rgba.getchannel("A").point(lambda a: 255 - a)
    picture.save(os.path.join(HERE, name + ".png"), optimize=True)
    mask.save(os.path.join(HERE, name + "Mask.png"), optimize=True)


def help_icon():
    c = Canvas(32, 32)
    c.circle(16, 16, 14.2, BLUE)
    c.arc(16, 16, 11.5, 200, 290, BLUE_LIGHT, 1.6)
    c.text(16.2, 17, "?", 21, WHITE)
    return c


def printer_icon():
    c = Canvas(32, 32)
    c.rect(8.5, 2.5, 23.5, 14, WHITE, radius=1)
    c.rect(2.5, 11, 29.5, 24, GREY, radius=3)
    c.rect(2.5, 11, 29.5, 14.5, GREY_LIGHT, outline=None, radius=2)
    c.rect(2.5, 11, 29.5, 24, None, radius=3)
    c.circle(25, 17.5, 1.4, GREEN, outline=None)
    c.rect(7.5, 19.5, 24.5, 30, WHITE, radius=1)
    for y in (23, 26.5):
        c.line([(10.5, y), (21.5, y)], GREY, 1.3)
    return c


def folder_shape(c, open_flap):
    c.poly([(2, 6), (12, 6), (14.5, 9), (29, 9), (29, 27), (2, 27)], YELLOW_DARK)
    if open_flap:
        c.rect(6, 7.5, 25, 22, WHITE, radius=0.5, width=1.2)
        for y in (11.5, 14.5):
            c.line([(9, y), (21, y)], GREY, 1.1)
        c.poly([(6.5, 14), (31, 14), (27, 27), (2, 27)], YELLOW)
    else:
        c.rect(2, 11.5, 29, 27, YELLOW, radius=1.5)
        c.line([(4, 14), (27, 14)], (255, 226, 140, 255), 1.2)


def openfile_icon():
    c = Canvas(32, 32)
    folder_shape(c, open_flap=True)
    return c


def folder_icon():
    c = Canvas(32, 32)
    folder_shape(c, open_flap=False)
    return c


def speaker_icon():
    c = Canvas(32, 32)
    c.poly([(3, 12), (9, 12), (17, 5), (17, 27), (9, 20), (3, 20)], GREY)
    c.line([(9, 12.5), (9, 19.5)], INK, 1.2)
    for r in (5.5, 9.5, 13.5):
        c.arc(16, 16, r, -42, 42, BLUE, 2.2)
    return c


def prefs_icon():
    c = Canvas(32, 32)
    teeth, outer, inner = 8, 14.5, 11.2
    points = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4) - math.pi / 2
        r = outer if k % 4 in (1, 2) else inner
        points.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    c.poly(points, GREY)
    c.circle(16, 16, 7.5, GREY_LIGHT, outline=None)
    c.circle(16, 16, 4.2, CLEAR)
    return c


def zoom_in_icon():
    c = Canvas(32, 32)
    c.line([(20, 20), (28.5, 28.5)], INK, 5)
    c.circle(13, 13, 10, BLUE_PALE, width=2.6)
    c.line([(8.5, 13), (17.5, 13)], BLUE, 2.6)
    c.line([(13, 8.5), (13, 17.5)], BLUE, 2.6)
    return c


def support_icon():
    c = Canvas(32, 32)
    c.circle(16, 16, 14.2, WHITE, outline=None)
    for k in range(4):
        start = k * 90 - 22.5
        c.draw.pieslice(c.box(1.8, 1.8, 30.2, 30.2), start, start + 45, fill=RED)
    c.circle(16, 16, 14.2, None)
    c.circle(16, 16, 7, CLEAR, outline=None)
    c.circle(16, 16, 7, None)
    return c


def savefile_icon():
    c = Canvas(32, 32)
    c.poly([(3, 3), (26, 3), (29, 6), (29, 29), (3, 29)], BLUE)
    c.rect(9, 3, 23, 12.5, GREY_LIGHT, radius=0.5, width=1.2)
    c.rect(18, 5, 21, 10.5, INK, outline=None)
    c.rect(7, 16.5, 25, 29, WHITE, radius=1, width=1.2)
    for y in (20.5, 24.5):
        c.line([(10, y), (22, y)], BLUE_LIGHT, 1.3)
    return c


def item_icon():
    c = Canvas(32, 32)
    c.poly([(6, 2.5), (19.5, 2.5), (26, 9), (26, 29.5), (6, 29.5)], WHITE)
    c.poly([(19.5, 2.5), (19.5, 9), (26, 9)], GREY_LIGHT)
    for y, x1 in ((13.5, 22), (17.5, 22), (21.5, 22), (25.5, 17)):
        c.line([(10, y), (x1, y)], BLUE_LIGHT, 1.6)
    return c


def tile(c, x, y, size):
    """The program's tile: a sheet of cells being swept clean, on a teal rounded square."""
    u = size / 100.0
    top, bottom = (38, 150, 168), (22, 96, 128)
    layer = Image.new("RGBA", c.img.size, CLEAR)
    draw = ImageDraw.Draw(layer)
    for k in range(int(size * SS)):
        t = k / (size * SS)
        colour = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        draw.line([(c.p(x), c.p(y) + k), (c.p(x + size), c.p(y) + k)], fill=colour)
    # The gradient, cut to a rounded square, goes under what follows.
    shape = Image.new("L", c.img.size, 0)
    ImageDraw.Draw(shape).rounded_rectangle(c.box(x, y, x + size, y + size), radius=c.p(20 * u), fill=255)
    layer.putalpha(shape)
    c.img.alpha_composite(layer)
    c.rect(x + 18 * u, y + 20 * u, x + 82 * u, y + 84 * u, WHITE, outline=None, radius=4 * u)
    c.rect(x + 18 * u, y + 20 * u, x + 82 * u, y + 34 * u, (200, 228, 236, 255), outline=None, radius=4 * u)
    for k in range(1, 4):
        gx = x + (18 + 16 * k) * u
        c.line([(gx, y + 22 * u), (gx, y + 82 * u)], (150, 190, 205, 255), 1.6 * u)
    for k in range(1, 4):
        gy = y + (34 + 12.5 * k) * u
        c.line([(x + 20 * u, gy), (x + 80 * u, gy)], (150, 190, 205, 255), 1.6 * u)
    star_cx, star_cy, r = x + 80 * u, y + 22 * u, 15 * u
    star = []
    for k in range(8):
        a = math.pi * k / 4 - math.pi / 2
        rr = r if k % 2 == 0 else r * 0.32
        star.append((star_cx + rr * math.cos(a), star_cy + rr * math.sin(a)))
    c.poly(star, (255, 214, 64, 255), outline=(180, 120, 20, 255), width=1.4 * u)


def application_picture():
    c = Canvas(105, 104)
    tile(c, 3, 2, 98)
    return c.final()


def logo():
    c = Canvas(179, 57)
    tile(c, 3, 5, 47)
    c.text(115, 25, "Vellumax", 23, (34, 60, 84, 255))
    c.text(115, 46, "DATA CLEANING", 9, (60, 130, 150, 255), font=FONT)
    return c.final()


def main():
    icons = {
        "help": help_icon, "printer": printer_icon, "openfile": openfile_icon,
        "speaker": speaker_icon, "prefs": prefs_icon, "zoom_in": zoom_in_icon,
        "support": support_icon, "folder": folder_icon, "savefile": savefile_icon,
        "item": item_icon,
    }
    for name, draw in icons.items():
        save_icon(name, draw())
    application_picture().save(os.path.join(HERE, "Vellumax.png"), optimize=True)
    logo().save(os.path.join(HERE, "logo.png"), optimize=True)


if __name__ == "__main__":
    main()
