#!/usr/bin/env python3
"""Cuts the page's fonts down to the glyphs the game can draw: a phone downloads 20 KB, not 1.4 MB.

    cut_fonts.py OUT_DIR FONT... --texts FILE...

Every text the game shows is written in its sources (labels, panels, achievement names, messages)
or made of digits and ASCII signs (scores, levels, "%"); nothing from the configuration or the feed
is drawn. So the glyph set is printable ASCII plus every other character found in the sources and
data files (the cross, the star, the ellipsis, the times sign): a new text with a new sign keeps its
glyph without anyone touching this list. A character outside the set draws as the font's empty box,
as one missing from the whole font always did.
Stops with one line when a character of the set has a glyph in the whole font but not in the cut.
"""
import argparse
import pathlib
import re
import subprocess
import sys

KEPT_RANGES = [(0x20, 0x7E)]


def characters_of_texts(files):
    found = set()
    for file in files:
        found.update(c for c in pathlib.Path(file).read_text(encoding='utf-8') if ord(c) > 0x7E)
    return found


def kept_code_points(texts):
    points = {point for low, high in KEPT_RANGES for point in range(low, high + 1)}
    return points | {ord(c) for c in texts}


def cut(font, out_dir, points):
    target = pathlib.Path(out_dir) / pathlib.Path(font).name
    # The cut must draw the pixels the whole font draws. The old 'kern' table goes, as pyftsubset does
    # by default beside GPOS: FreeType reads none of the whole font's (too big a table) but would kern
    # with a cut one. The hinting bytecode goes too: the game asks for light hinting, which FreeType
    # does from the outlines, and the pictures are the same without it. The names (the licence) stay.
    subprocess.run(['pyftsubset', font, '--unicodes=' + ','.join(f'U+{p:04X}' for p in sorted(points)),
                    '--layout-features=*', '--no-hinting', '--notdef-outline', '--name-IDs=*',
                    '--output-file=' + str(target)], check=True, stderr=subprocess.DEVNULL)
    return target


# Read through fonttools' own ttx, like pyftsubset a program of the package, whatever python3 is first on the path.
def code_points_of(font):
    dump = subprocess.run(['ttx', '-q', '-t', 'cmap', '-o', '-', str(font)], check=True, capture_output=True, text=True)
    return {int(code, 16) for code in re.findall(r'<map code="(0x[0-9a-fA-F]+)"', dump.stdout)}


def missing_glyphs(full, cut_file, texts):
    whole = code_points_of(full)
    kept = code_points_of(cut_file)
    return sorted(c for c in texts if ord(c) in whole and ord(c) not in kept)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('out_dir')
    parser.add_argument('fonts', nargs='+')
    parser.add_argument('--texts', nargs='+', required=True)
    args = parser.parse_args()
    texts = characters_of_texts(args.texts)
    points = kept_code_points(texts)
    pathlib.Path(args.out_dir).mkdir(parents=True, exist_ok=True)
    for font in args.fonts:
        target = cut(font, args.out_dir, points)
        lost = missing_glyphs(font, target, {chr(p) for p in points})
        if lost:
            sys.exit(f'cut_fonts: {target.name} lost the glyphs of {"".join(lost)}')


if __name__ == '__main__':
    main()
