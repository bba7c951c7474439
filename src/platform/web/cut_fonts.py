#!/usr/bin/env python3
"""Cuts the page's fonts down to the glyphs the game can draw, so a phone downloads 60 KB, not 1.4 MB.

    cut_fonts.py OUT_DIR FONT... --texts FILE...

The glyph set: printable ASCII (every label, number and log-like text the game makes), Latin-1 and
Latin Extended-A with the common punctuation (names a player's configuration file may bring), and
every other character found in the game's sources and data files (the cross, the star, the ellipsis),
so a new text with a new sign keeps its glyph without anyone touching this list. A character outside
the set draws as the font's empty box, as one missing from the whole font always did.
Stops with one line when a character of the game's texts has a glyph in the full font but not in the cut.
"""
import argparse
import pathlib
import re
import subprocess
import sys

KEPT_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x20AC, 0x20AC)]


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
    # Hinting and the empty box kept. The old 'kern' table goes, as pyftsubset does by default beside
    # GPOS: FreeType reads none of the whole font's (too big a table), but would kern with a cut one,
    # and the text would no longer be the pixels the desktop draws.
    subprocess.run(['pyftsubset', font, '--unicodes=' + ','.join(f'U+{p:04X}' for p in sorted(points)),
                    '--layout-features=*', '--notdef-outline', '--name-IDs=*',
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
