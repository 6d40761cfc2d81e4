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
            # The rows' X-macro lists are found from the manifest's own folder, not the copy's.
            generate_capi.lint(generate_capi.read_manifest(f.name, os.path.dirname(os.path.abspath(MANIFEST))))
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
            'a kind its shape denies': self.mutated(302, set_cell(3, 'function')),
            'the end of the table dropped': self.lines[:self.rows[-1]],
            'an unanchored end of a package': self.mutated(113, set_cell(0, '')),
            'a failure value naming no constant': self.mutated(880, set_cell(7, 'entry:FAILED')),
            'a failure value that is a stub': self.mutated(763, set_cell(6, '-')),
            'an empty list for another result': self.mutated(880, set_cell(7, 'emptyList')),
            'an unknown failure value': self.mutated(882, set_cell(7, 'nothing')),
            'an unread receiver on a constructor': self.mutated(442, lambda cells: cells.extend(['', 'unread'])),
            'an unknown receiver flag': self.mutated(447, set_cell(8, 'ignored')),
        }
        for what, lines in faults.items():
            with self.subTest(what):
                with self.assertRaises(generate_capi.ManifestError):
                    self.check(lines)


class ListedParameters(unittest.TestCase):
    """A row may take its parameters from an X-macro list of a header, which the C++ code shares."""

    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.lists = generate_capi.MacroLists(os.path.join(self.directory.name, 'sync', 'capi'))
        os.makedirs(os.path.join(self.directory.name, 'sync', 'capi'))
        self.write('sync/impl/list.h', '#pragma once\n// X(notListed)\n#define HOST_LIST(X) \\\n'
                                       '    X(first)        \\\n    X(firstUd)      \\\n    X(last)\n\n'
                                       'struct After {};\n')

    def tearDown(self):
        self.directory.cleanup()

    def write(self, path, text):
        os.makedirs(os.path.dirname(os.path.join(self.directory.name, path)), exist_ok=True)
        with open(os.path.join(self.directory.name, path), 'w', encoding='utf-8') as f:
            f.write(text)

    def params(self, text):
        return [(p.ctype, p.name, p.optional) for p in generate_capi.parse_params(text, 'a row', self.lists)]

    def test_a_list_stands_for_its_names_in_order_among_other_parameters(self):
        self.assertEqual(self.params('int32_t before, void* each of HOST_LIST in sync/impl/list.h, bool after?'),
                         [('int32_t', 'before', False), ('void*', 'first', False), ('void*', 'firstUd', False),
                          ('void*', 'last', False), ('bool', 'after', True)])

    def test_faults_are_caught(self):
        self.write('sync/impl/mixed.h', '#define MIXED(X) X(first) int second\n')
        faults = {
            'no such header': 'void* each of HOST_LIST in sync/impl/missing.h',
            'no such list': 'void* each of OTHER_LIST in sync/impl/list.h',
            'a list of more than names': 'void* each of MIXED in sync/impl/mixed.h',
            'an unknown type': 'long each of HOST_LIST in sync/impl/list.h',
        }
        for what, text in faults.items():
            with self.subTest(what):
                with self.assertRaises(generate_capi.ManifestError):
                    self.params(text)


class Coverage(unittest.TestCase):
    def setUp(self):
        self.rows = generate_capi.read_manifest(MANIFEST)
        self.directory = tempfile.TemporaryDirectory()
        self.listing = os.path.join(self.directory.name, 'table_coverage.txt')
        with open(self.listing, 'w', encoding='utf-8') as f:
            f.write(generate_capi.coverage(self.rows))

    def tearDown(self):
        self.directory.cleanup()

    def test_lists_bound_slots_per_record_and_overall(self):
        with open(self.listing, encoding='utf-8') as f:
            lines = f.read().splitlines()
        self.assertIn('services | 28/28 | 0-27', lines)
        self.assertIn('com.kurno.sync.client.LogLevel | 4/4 | 100-103', lines)
        bound = sum(1 for row in self.rows if row.target != '-')
        self.assertEqual(lines[-1], f'overall | {bound}/{len(self.rows)} | {100 * bound // len(self.rows)}% of the slots bound')

    def test_a_bound_slot_turned_stub_fails(self):
        self.assertEqual(generate_capi.check_coverage(self.rows, self.listing), 0)
        stubbed = list(self.rows)
        stubbed[1240] = stubbed[1240]._replace(target='-')
        self.assertEqual(generate_capi.check_coverage(stubbed, self.listing), 1)

    def test_newly_bound_slots_pass(self):
        bound = list(self.rows)
        bound[29] = bound[29]._replace(target='someTarget')
        self.assertEqual(generate_capi.check_coverage(bound, self.listing), 0)


if __name__ == '__main__':
    unittest.main()
