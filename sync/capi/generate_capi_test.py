#!/usr/bin/env python3
"""The manifest's checks catch the layout faults that would shift a host's slots silently.

usage: generate_capi_test.py MANIFEST
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_capi  # noqa: E402

MANIFEST = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'table_manifest.txt')


def rows_of(lines):
    return [i for i, line in enumerate(lines) if line.strip() and not line.startswith('#')]


class ManifestLint(unittest.TestCase):
    def setUp(self):
        with open(MANIFEST, encoding='utf-8') as f:
            self.lines = f.read().split('\n')
        self.rows = rows_of(self.lines)

    def check(self, lines):
        with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False, encoding='utf-8') as f:
            f.write('\n'.join(lines))
        try:
            generate_capi.lint(generate_capi.read_manifest(f.name))
        finally:
            os.unlink(f.name)

    def mutated(self, slot, change):
        lines = list(self.lines)
        cells = lines[self.rows[slot]].split(' | ')
        change(cells)
        lines[self.rows[slot]] = ' | '.join(cells)
        return lines

    def test_the_manifest_passes(self):
        self.check(self.lines)

    def test_faults_are_caught(self):
        def drop(slot):
            lines = list(self.lines)
            del lines[self.rows[slot]]
            return lines

        def set_cell(index, value):
            return lambda cells: cells.__setitem__(index, value)

        root = 'root.com.kurno.sync'
        faults = {
            'a row dropped before anchors': drop(500),
            'the last row dropped': drop(1244),
            'an anchor moved': self.mutated(300, set_cell(0, '@301')),
            'a kind total off': self.mutated(301, set_cell(3, 'package')),
            'a record resumed after it ended': self.mutated(300, set_cell(1, root + '.data.entity.AllowedHttpWebsite')),
            'a row outside its range': self.mutated(759, set_cell(1, root + '.encryption')),
            'a member twice': self.mutated(302, set_cell(2, 'get_title')),
            'an unknown type': self.mutated(303, set_cell(4, 'long')),
            'an unbound type getter': self.mutated(298, set_cell(6, '-')),
        }
        for what, lines in faults.items():
            with self.subTest(what):
                with self.assertRaises(generate_capi.ManifestError):
                    self.check(lines)


if __name__ == '__main__':
    unittest.main()
