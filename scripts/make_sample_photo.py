#!/usr/bin/python3
"""Makes samples/desk_photo.jpg, the sample photo of the host program: an A4 page of text
photographed from above at a slant, lying on a wooden desk under uneven light, slightly out
of focus and noisy, as a phone camera takes it. Also writes samples/desk_photo.txt with the
page's true corners in photo pixels.

Deterministic: the same seed gives the same picture. Needs Debian's python3-numpy and
python3-pil and the DejaVu fonts (scripts/setup.sh sample installs them).

    scripts/make_sample_photo.py [--seed N] [--output FILE]
"""
import argparse
import os
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

PHOTO_SIZE = (2400, 1800)
PAGE_SIZE = (1000, 1414)  # A4 at about 120 dpi
# Where the page's corners land in the photo: top-left, top-right, bottom-right, bottom-left.
# The camera leans towards the top of the page, so the top side is the shorter.
CORNERS = [(700, 150), (1710, 196), (1872, 1690), (548, 1652)]
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

WORDS = ("the of and a to in is that for on with as by this at from are be or an which it its "
         "page light camera corner edge line text paper desk image photo view scan side shadow "
         "document perspective sheet print margin column figure table result method sample "
         "measure distance angle point detail surface reading correction found each every "
         "between along across under over within without through").split()


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 16))]
    words[0] = words[0].capitalize()
    return " ".join(words) + "."


def wrap(draw, text, font, width):
    lines, line = [], ""
    for word in text.split():
        trial = (line + " " + word).strip()
        if draw.textlength(trial, font=font) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def render_page(rng):
    """The flat page: off-white paper, a title and justified-left paragraphs of text."""
    page = Image.new("RGB", PAGE_SIZE, (240, 236, 226))
    draw = ImageDraw.Draw(page)
    title = ImageFont.truetype(os.path.join(FONT_DIR, "DejaVuSerif-Bold.ttf"), 40)
    body = ImageFont.truetype(os.path.join(FONT_DIR, "DejaVuSerif.ttf"), 21)
    margin, y = 90, 100
    draw.text((margin, y), "Notes on photographed pages", font=title, fill=(25, 25, 30))
    y += 80
    while y < PAGE_SIZE[1] - 130:
        paragraph = " ".join(sentence(rng) for _ in range(rng.randint(2, 5)))
        for line in wrap(draw, paragraph, body, PAGE_SIZE[0] - 2 * margin):
            if y > PAGE_SIZE[1] - 130:
                break
            draw.text((margin, y), line, font=body, fill=(30, 30, 36))
            y += 31
        y += 18
    draw.text((PAGE_SIZE[0] // 2 - 10, PAGE_SIZE[1] - 80), "7", font=body, fill=(30, 30, 36))
    return np.asarray(page, dtype=np.float64)


def homography(source, target):
    """The 3 x 3 matrix that maps the four source points onto the four target points."""
    rows = []
    for (x, y), (u, v) in zip(source, target):
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y, -u])
        rows.append([0, 0, 0, x, y, 1, -v * x, -v * y, -v])
    _, _, vt = np.linalg.svd(np.array(rows, dtype=np.float64))
    return (vt[-1] / vt[-1, -1]).reshape(3, 3)


def smooth_noise(rng_np, shape, cells):
    """Noise in [0, 1] varying over about `cells` cells across the picture."""
    small = rng_np.random((max(2, shape[0] * cells // shape[1]), cells))
    picture = Image.fromarray((small * 255).astype(np.uint8)).resize((shape[1], shape[0]), Image.BICUBIC)
    return np.asarray(picture, dtype=np.float64) / 255.0


def desk(rng_np, shape):
    """A wooden desk: warm brown with long wavy grain and a few darker streaks."""
    h, w = shape
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    wobble = 40.0 * smooth_noise(rng_np, shape, 6) + 12.0 * np.sin(x / 210.0)
    grain = 0.5 + 0.5 * np.sin((y + wobble) / 9.0 + 3.0 * smooth_noise(rng_np, shape, 24))
    streaks = smooth_noise(rng_np, shape, 40) ** 3
    tone = 0.78 + 0.14 * grain - 0.18 * streaks
    base = np.array([132.0, 88.0, 54.0])
    return tone[..., None] * base


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seed", type=int, default=20240517)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--output", default=os.path.join(root, "samples", "desk_photo.jpg"))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    rng_np = np.random.default_rng(args.seed)

    page = render_page(rng)
    w, h = PHOTO_SIZE
    shape = (h, w)
    photo = desk(rng_np, shape)

    # Every photo pixel looks up its page point through the inverse mapping.
    page_corners = [(0, 0), (PAGE_SIZE[0], 0), (PAGE_SIZE[0], PAGE_SIZE[1]), (0, PAGE_SIZE[1])]
    to_page = homography(CORNERS, page_corners)
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    px, py, pw = (to_page[i, 0] * (x + 0.5) + to_page[i, 1] * (y + 0.5) + to_page[i, 2] for i in range(3))
    u, v = px / pw - 0.5, py / pw - 0.5
    inside = (u >= -0.5) & (u < PAGE_SIZE[0] - 0.5) & (v >= -0.5) & (v < PAGE_SIZE[1] - 0.5)

    # A soft shadow of the page on the desk, down and to the right.
    mask = Image.fromarray((inside * 255).astype(np.uint8))
    shadow = np.asarray(mask.transform(mask.size, Image.AFFINE, (1, 0, -14, 0, 1, -18))
                        .filter(ImageFilter.GaussianBlur(16)), dtype=np.float64) / 255.0
    photo *= (1.0 - 0.45 * shadow)[..., None]

    # Bilinear samples of the page.
    u0 = np.clip(np.floor(u), 0, PAGE_SIZE[0] - 2).astype(np.intp)
    v0 = np.clip(np.floor(v), 0, PAGE_SIZE[1] - 2).astype(np.intp)
    fu = np.clip(u - u0, 0.0, 1.0)[..., None]
    fv = np.clip(v - v0, 0.0, 1.0)[..., None]
    sample = ((1 - fv) * ((1 - fu) * page[v0, u0] + fu * page[v0, u0 + 1]) +
              fv * ((1 - fu) * page[v0 + 1, u0] + fu * page[v0 + 1, u0 + 1]))
    photo = np.where(inside[..., None], sample, photo)

    # Light from the upper left, falling off towards the lower right corner.
    light = 1.02 - 0.22 * ((x / w) * 0.6 + (y / h) * 0.4) - 0.08 * smooth_noise(rng_np, shape, 3)
    photo *= light[..., None]

    picture = Image.fromarray(np.clip(photo, 0, 255).astype(np.uint8))
    picture = picture.filter(ImageFilter.GaussianBlur(1.1))
    noisy = np.asarray(picture, dtype=np.float64) + rng_np.normal(0.0, 2.5, (h, w, 3))
    picture = Image.fromarray(np.clip(noisy + 0.5, 0, 255).astype(np.uint8))
    picture.save(args.output, quality=82, optimize=True)

    with open(os.path.splitext(args.output)[0] + ".txt", "w") as out:
        out.write("# The page's true corners in photo pixels (top-left, top-right, bottom-right,\n"
                  "# bottom-left), as scripts/make_sample_photo.py placed them.\n")
        for cx, cy in CORNERS:
            out.write("%d %d\n" % (cx, cy))
    print("wrote %s (%d bytes) and its corners" % (args.output, os.path.getsize(args.output)))


if __name__ == "__main__":
    main()
