#!/usr/bin/env python3
"""Fails when an include crosses a layer the wrong way.

Usage: check_layers.py EDGES ROOT
EDGES lists, per folder of src/, the folders its files may include besides their own ("@name"
stands for the folders of an earlier "@name = ..." line); under
"tests" the folders any test may include besides those of its folder, and under "tests/<folder>"
what that folder's tests may include on top. Every
#include "folder/..." in ROOT/src is checked against it, and so is every test in ROOT/tests/<folder>,
through the test-tree headers it includes (fixtures and the like), so a test of a low layer cannot
pull in a higher one by way of a fixture. Prints one line per wrong include and exits 1; exits 2 on
a folder the table does not know.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = ('.h', '.cpp')


def read_edges(path):
    """The table, with each "@name" on a right-hand side replaced by the folders of its
    "@name = folders" line, so one library's folders can be named as one."""
    edges, groups = {}, {}
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        if line.startswith('@'):
            name, sep, members = line.partition('=')
            if not sep:
                sys.exit(f'{path}:{number}: expected "@group = folders"')
            groups[name.strip()] = members.split()
            continue
        folder, sep, allowed = line.partition(':')
        if not sep:
            sys.exit(f'{path}:{number}: expected "folder: allowed folders"')
        expanded = set()
        for name in allowed.split():
            if name.startswith('@') and name not in groups:
                sys.exit(f'{path}:{number}: {name} is used before its "{name} = ..." line')
            expanded.update(groups.get(name, [name]))
        edges[folder.strip()] = expanded
    return edges


def folder_of(include, folders):
    """The deepest known folder an include path lies in, or None."""
    parts = Path(include).parts[:-1]
    for depth in range(len(parts), 0, -1):
        candidate = '/'.join(parts[:depth])
        if candidate in folders:
            return candidate
    return None


def includes(path):
    return INCLUDE.findall(path.read_text(errors='replace'))


def src_includes(path, tests, seen):
    """The includes of src/ files reached from `path`, following headers of the test tree."""
    found = []
    for include in includes(path):
        local = tests / include
        if local.is_file():
            if local not in seen:
                seen.add(local)
                found += [(name, via or local) for name, via in src_includes(local, tests, seen)]
        else:
            found.append((include, None))
    return found


def check(edges, root):
    for_tests = edges.pop('tests', set())
    test_extras = {name[len('tests/'):]: edges.pop(name) for name in list(edges) if name.startswith('tests/')}
    folders = set(edges)
    for targets in [*edges.values(), for_tests, *test_extras.values(), set(test_extras)]:
        unknown = targets - folders
        if unknown:
            print(f'allowed edges name unknown folders: {" ".join(sorted(unknown))}')
            return 2
    src, tests = root / 'src', root / 'tests'
    wrong = []
    for path in sorted(p for p in src.rglob('*') if p.suffix in SOURCES):
        home = folder_of(path.relative_to(src).as_posix(), folders)
        if home is None:
            print(f'{path.relative_to(root)}: its folder is not in the allowed edges')
            return 2
        for include in includes(path):
            target = folder_of(include, folders)
            if target not in (None, home) and target not in edges[home]:
                wrong.append(f'{path.relative_to(root)}: {home} may not include "{include}"')
    for path in sorted(p for p in tests.rglob('*_test.cpp')):
        home = folder_of(path.relative_to(tests).as_posix(), folders)
        if home is None:
            continue  # tests of the program as a whole (app, scenarios) may reach everything
        for include, via in src_includes(path, tests, {path}):
            target = folder_of(include, folders)
            if target not in (None, home) and target not in edges[home] | for_tests | test_extras.get(home, set()):
                through = f' (through {via.relative_to(root)})' if via else ''
                wrong.append(f'{path.relative_to(root)}: a test of {home} may not include "{include}"{through}')
    for line in wrong:
        print(line)
    return 1 if wrong else 0


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    edges = read_edges(sys.argv[1])
    status = check(edges, Path(sys.argv[2]))
    if status == 0:
        print(f'every include follows the {len(edges)} folders\' allowed edges')
    sys.exit(status)


if __name__ == '__main__':
    main()
