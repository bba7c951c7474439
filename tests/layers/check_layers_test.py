"""The layer check on small trees: it must catch a wrong-way include, directly or through a test
fixture, and let the right-way ones through."""
import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import check_layers  # noqa: E402

EDGES = '''
platform:
engine/core:
engine/body: engine/core
@engine = engine/core engine/body
data: platform @engine
services: platform data
ui: platform services
tests: platform
tests/ui: data
'''


def run(files):
    """The check's status and output over a tree of `files` (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        root = Path(root)
        (root / 'edges.txt').write_text(EDGES)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        (root / 'src').mkdir(exist_ok=True)
        (root / 'tests').mkdir(exist_ok=True)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = check_layers.check(check_layers.read_edges(root / 'edges.txt'), root)
        return status, out.getvalue()


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, files, status, expected line or None)
            ('a downward include', {'src/services/a.cpp': '#include "data/b.h"\n'}, 0, None),
            ('own folder', {'src/services/a.cpp': '#include "services/b.h"\n'}, 0, None),
            ('system and library headers', {'src/platform/a.cpp': '#include <vector>\n#include "glm/glm.hpp"\n'}, 0, None),
            ('services calling up into ui', {'src/services/a.cpp': '#include "ui/main_panel.h"\n'}, 1,
             'src/services/a.cpp: services may not include "ui/main_panel.h"'),
            ('the engine naming the game', {'src/platform/a.h': '  #  include "data/keys.h"\n'}, 1,
             'src/platform/a.h: platform may not include "data/keys.h"'),
            ('a low test through a fixture',
             {'tests/fixtures/scene.h': '#include "ui/panel.h"\n', 'tests/services/a_test.cpp': '#include "fixtures/scene.h"\n'}, 1,
             'tests/services/a_test.cpp: a test of services may not include "ui/panel.h" (through tests/fixtures/scene.h)'),
            ('a high test through a fixture',
             {'tests/fixtures/scene.h': '#include "ui/panel.h"\n', 'tests/ui/a_test.cpp': '#include "fixtures/scene.h"\n'}, 0, None),
            ('what any test may use', {'tests/data/a_test.cpp': '#include "platform/objects/engine.h"\n'}, 0, None),
            ('a folder\'s own test extras stay its own',
             {'tests/ui/a_test.cpp': '#include "data/b.h"\n', 'tests/platform/a_test.cpp': '#include "data/b.h"\n'}, 1,
             'tests/platform/a_test.cpp: a test of platform may not include "data/b.h"'),
            ('a group names each of its folders', {'src/data/a.cpp': '#include "engine/body/b.h"\n'}, 0, None),
            ('a folder below another is its own', {'src/engine/core/a.cpp': '#include "engine/body/b.h"\n'}, 1,
             'src/engine/core/a.cpp: engine/core may not include "engine/body/b.h"'),
            ('a folder the table does not know', {'src/newthing/a.cpp': ''}, 2,
             'src/newthing/a.cpp: its folder is not in the allowed edges'),
        ]
        for what, files, status, line in cases:
            with self.subTest(what):
                got, out = run(files)
                self.assertEqual(got, status, out)
                if line is not None:
                    self.assertIn(line, out.splitlines())


if __name__ == '__main__':
    unittest.main()
