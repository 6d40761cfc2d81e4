#!/usr/bin/env python3
"""Checks the C table's manifest and writes the public header, the table, its entry thunks and the
listing of which slots are bound.

usage: generate_capi.py MANIFEST OUTPUT_DIR THUNK_FILES
       generate_capi.py --check-coverage MANIFEST COVERAGE_LISTING

The manifest is the one source of the table's layout: one row per slot, in table order. A row is
    anchor | record path | member | kind | C result | C parameters | C++ target | failure value | receiver
anchor   "@N" where the documented interface quotes the slot number N, else empty
path     "services" for slots 0-27, else the record path from "root"
kind     service, type, instance, constructor, entry, getter, setter, function or package; it must
         agree with the row's shape (see kind_of_shape)
params   "type name" separated by ", "; a name ending in "?" may be absent (NULL); "type each of MACRO
         in PATH" stands for one parameter of that type per name the X-macro list MACRO of the
         header PATH names, in its order (PATH from the source tree's root: the nearest folder
         above the manifest that holds it), so that a list the C++ code is made from is written once
         types: bool, int8_t..uint64_t, float, double, const char*, void*, KType, kref:Qualified.Name
target   the C++ function the entry calls, relative to namespace com::kurno::sync::capi;
         "-" for an entry not bound yet (it logs one ERROR line and returns its failure value);
         a leading "!" runs the target without the entry frame
failure  what the entry answers when it fails, where that is not the default of its result kind:
         "entry:NAME" the result enumeration's constant NAME (its entry row must be bound),
         "emptyList" a new empty list
receiver "unread" for a member that never looks at its receiver (an all-fields copy, a class-level
         codec getter): any handle is admitted, NULL `ref` too, and the target is called without it;
         empty: the receiver is converted like any argument that admits no absent value
The last line "@N | end" closes the table: N is its number of slots.

The anchors pin the layout: the table's size by the closing line, and every package's slots by
anchors on the first and last row of each run of its rows.
"""
import collections
import itertools
import os
import re
import sys

CLASS_MEMBER_KINDS = {'getter', 'setter', 'function'}
END_OF_TABLE = 'end'
SCALARS = {'bool', 'int8_t', 'int16_t', 'int32_t', 'int64_t', 'uint8_t', 'uint16_t', 'uint32_t', 'uint64_t',
           'float', 'double'}

Param = collections.namedtuple('Param', 'ctype name optional')
Row = collections.namedtuple('Row', 'slot anchor path member kind result params target failure receiver')

UNREAD_RECEIVER = 'unread'
DESKTOP_HOLDER_RECORD = 'root.com.kurno.sync.impl.SyncManagerHolder'


class ManifestError(Exception):
    pass


def handle_type(qualified):
    return 'libkurnosync_kref_' + qualified.replace('.', '_')


def c_type(t):
    if t.startswith('kref:'):
        return handle_type(t[5:])
    if t == 'KType':
        return 'const libkurnosync_KType*'
    if t in SCALARS or t in ('void', 'void*', 'const char*'):
        return t
    raise ManifestError('unknown type ' + t)


def parse_params(text, where, lists):
    params = []
    for item in filter(None, (p.strip() for p in text.split(','))):
        listed = re.fullmatch(r'(.+?)\s+each of\s+(\w+)\s+in\s+(\S+)', item)
        match = listed or re.fullmatch(r'(.+?)\s+(\w+)(\??)', item)
        if not match:
            raise ManifestError(f'{where}: bad parameter "{item}"')
        c_type(match.group(1))
        if listed:
            names = lists.names(match.group(2), match.group(3))
            params += [Param(match.group(1), name, False) for name in names]
        else:
            params.append(Param(match.group(1), match.group(2), match.group(3) == '?'))
    return params


class MacroLists:
    """The names of the X-macro lists rows refer to, read from headers of the source tree."""

    def __init__(self, search_from):
        self.search_from = os.path.abspath(search_from)

    def header(self, path):
        folder = self.search_from
        while not os.path.isfile(os.path.join(folder, path)):
            if os.path.dirname(folder) == folder:
                raise ManifestError(f'no header {path} in a folder above {self.search_from}')
            folder = os.path.dirname(folder)
        return os.path.join(folder, path)

    def names(self, macro, path):
        """The arguments of X in "#define MACRO(X) X(a) X(b) ...", backslash-continued lines."""
        with open(self.header(path), encoding='utf-8') as f:
            text = f.read()
        match = re.search(rf'^#define {macro}\(X\)((?:.*\\\n)*.*)$', text, re.MULTILINE)
        if not match:
            raise ManifestError(f'{path} defines no X-macro list {macro}(X)')
        body = match.group(1).replace('\\\n', ' ')
        names = re.findall(r'\bX\((\w+)\)', body)
        if not names or re.sub(r'\bX\(\w+\)', '', body).strip():
            raise ManifestError(f'{path}: {macro} is not a list of X(name) alone')
        return names


class Manifest(list):
    """The rows in table order, and the slot count the closing line states."""
    declared_count = None


def read_manifest(path, search_from=None):
    """search_from: where the headers of X-macro lists are looked for; the manifest's folder by default."""
    lists = MacroLists(search_from or os.path.dirname(os.path.abspath(path)))
    rows = Manifest()
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            if rows.declared_count is not None:
                raise ManifestError(f'line {number}: a row after the end of the table')
            cells = [c.strip() for c in line.split('|')]
            cells += [''] * (9 - len(cells))
            anchor, path, member, kind, result, params, target, failure, receiver = cells[:9]
            where = f'{path}.{member} (line {number})'
            slot = len(rows)
            if anchor and not re.fullmatch(r'@\d+', anchor):
                raise ManifestError(f'{where}: bad anchor {anchor}')
            if path == END_OF_TABLE:
                if not anchor:
                    raise ManifestError(f'line {number}: the end of the table needs an anchor')
                rows.declared_count = int(anchor[1:])
                continue
            if anchor and int(anchor[1:]) != slot:
                raise ManifestError(f'{where}: anchored at slot {anchor[1:]} but stands at slot {slot}')
            c_type(result)
            rows.append(Row(slot, anchor, path, member, kind, result, parse_params(params, where, lists),
                            target or '-', failure, receiver))
    return rows


def own_handle(row):
    return 'kref:' + row.path[len('root.'):]


def is_package_path(path):
    return not path.split('.')[-1][0].isupper()


def kind_of_shape(row):
    """The kind a row's path, member and signature make it."""
    if row.path == 'services':
        return 'service'
    if row.member == '_type':
        return 'type'
    if is_package_path(row.path):
        return 'package'
    if row.member == '_instance':
        return 'instance'
    if re.fullmatch(r'create(_\d+)?', row.member) and row.result == own_handle(row):
        return 'constructor'
    if not row.params and row.result == own_handle(row):
        return 'entry'
    if row.params and row.params[0].ctype == own_handle(row):
        return {'get_': 'getter', 'set_': 'setter'}.get(row.member[:4], 'function')
    return None


def package_of(path):
    """The package a row belongs to: its path up to the first class name."""
    if path == 'services':
        return path
    parts = path.split('.')
    return '.'.join(itertools.takewhile(lambda part: not part[0].isupper(), parts))


def lint(rows):
    if rows.declared_count is None:
        raise ManifestError(f'no closing line "@N | {END_OF_TABLE}"')
    if len(rows) != rows.declared_count:
        raise ManifestError(f'{len(rows)} rows, but the closing line anchors {rows.declared_count}')
    for row in rows:
        if kind_of_shape(row) != row.kind:
            raise ManifestError(f'slot {row.slot} {row.path}.{row.member}: kind {row.kind}, '
                                f'but its shape is that of {kind_of_shape(row) or "no kind"}')
    # Each run of one package's rows is pinned at both ends, so no row can slip in or out of it.
    for package, run in itertools.groupby(rows, key=lambda r: package_of(r.path)):
        run = list(run)
        for end in (run[0], run[-1]):
            if not end.anchor:
                raise ManifestError(f'slot {end.slot} {end.path}.{end.member}: the rows of {package} '
                                    f'from slot {run[0].slot} to {run[-1].slot} need anchors at both ends')
    # A record's rows are contiguous: once left, a record is never entered again.
    closed, open_paths = set(), []
    seen_members = set()
    for row in rows:
        if (row.path, row.member) in seen_members:
            raise ManifestError(f'slot {row.slot}: member {row.path}.{row.member} appears twice')
        seen_members.add((row.path, row.member))
        while open_paths and not (row.path == open_paths[-1] or row.path.startswith(open_paths[-1] + '.')):
            closed.add(open_paths.pop())
        for prefix in prefixes_of(row.path):
            if prefix in closed:
                raise ManifestError(f'slot {row.slot}: record {prefix} resumes after it ended')
            if prefix not in open_paths:
                open_paths.append(prefix)
    for row in rows:
        if row.kind == 'type' and (row.result != 'KType' or row.params or row.target == '-'):
            raise ManifestError(f'slot {row.slot}: a type getter returns KType, takes nothing and is bound')
        if row.failure:
            failure_expression(row, rows)
        if row.receiver and (row.receiver != UNREAD_RECEIVER or row.kind not in ('function', 'getter')
                             or row.target.startswith('!')):
            raise ManifestError(f'slot {row.slot}: receiver "{row.receiver}" needs "{UNREAD_RECEIVER}" '
                                'on a framed member that takes its receiver first')


def failure_expression(row, rows):
    """The C++ expression of a row's own failure value, checked against the rows it names."""
    where = f'slot {row.slot} {row.path}.{row.member}'
    if row.target.startswith('!'):
        raise ManifestError(f'{where}: an entry without the frame has no failure value of its own')
    if row.failure == 'emptyList':
        if row.result != 'kref:List':
            raise ManifestError(f'{where}: an empty list as the failure value of {row.result}')
        return f'outRef<{c_type(row.result)}>(newList())'
    match = re.fullmatch(r'entry:(\w+)', row.failure)
    if not match:
        raise ManifestError(f'{where}: unknown failure value "{row.failure}"')
    record = 'root.' + row.result[len('kref:'):] if row.result.startswith('kref:') else None
    entry = next((r for r in rows if r.path == record and r.member == match.group(1)), None)
    if entry is None or entry.kind != 'entry':
        raise ManifestError(f'{where}: {row.result} has no entry {match.group(1)}')
    if entry.target == '-':
        raise ManifestError(f'{where}: its failure value, slot {entry.slot}, is not bound')
    return f'outRef<{c_type(row.result)}>({entry.target}())'


def prefixes_of(path):
    parts = path.split('.')
    return ['.'.join(parts[:i]) for i in range(1, len(parts) + 1)]


# ------------------------------------------------------------------------------------------ header
def thunk_name(row):
    return f'kurno_capi_slot_{row.slot:04d}'


def c_declarator(row, name):
    params = ', '.join(f'{c_type(p.ctype)} {p.name}' for p in row.params) or 'void'
    return f'{c_type(row.result)} (*{name})({params})'


def handle_types(rows):
    names = set()
    for row in rows:
        if row.path != 'services' and row.kind != 'package':
            names.add(handle_type(row.path[len('root.'):]))
        for t in [row.result] + [p.ctype for p in row.params]:
            if t.startswith('kref:'):
                names.add(handle_type(t[5:]))
    return sorted(names)


def build_tree(rows):
    tree = collections.OrderedDict()
    for row in rows:
        node = tree
        parts = [] if row.path == 'services' else row.path.split('.')
        for part in parts:
            node = node.setdefault(part, collections.OrderedDict())
        node[(row.member,)] = row
    return tree


def emit_struct_body(node, indent, out):
    for key, value in node.items():
        pad = '    ' * indent
        if isinstance(key, tuple):
            out.append(f'{pad}{c_declarator(value, key[0])}; /* {value.slot} */')
        else:
            out.append(f'{pad}struct {{')
            emit_struct_body(value, indent + 1, out)
            out.append(f'{pad}}} {key};')


def header(rows):
    out = ['/* The C interface of libkurnosync. Generated from the table manifest; do not edit. */',
           '#ifndef LIBKURNOSYNC_API_H', '#define LIBKURNOSYNC_API_H', '',
           '#include <stdbool.h>', '#include <stdint.h>', '',
           '#ifdef __cplusplus', 'extern "C" {', '#endif', '',
           '/* A class\'s type record, for IsInstance; held by pointer only. */',
           'typedef struct libkurnosync_KType libkurnosync_KType;', '',
           '/* Every handle has the same layout; ref NULL stands for the absent value. */']
    for name in handle_types(rows):
        out.append(f'typedef struct {{ void* ref; }} {name};')
    out += ['', 'typedef struct {']
    emit_struct_body(build_tree(rows), 1, out)
    out += ['} libkurnosync_ExportedSymbols;', '',
            '/* The one exported function: the same table on every call, from any thread. */',
            'const libkurnosync_ExportedSymbols* libkurnosync_symbols(void);', '',
            '#ifdef __cplusplus', '}', '#endif', '', '#endif', '']
    return '\n'.join(out)


# ---------------------------------------------------------------------------------- table, thunks
def thunk_param(p, named):
    return f'{"uint8_t" if p.ctype == "bool" else c_type(p.ctype)}' + (f' {p.name}' if named else '')


def passed_params(row):
    """The parameters the target receives: all but an unread receiver."""
    return row.params[1:] if row.receiver == UNREAD_RECEIVER else row.params


def thunk_signature(row, named=True):
    passed = passed_params(row)
    params = ', '.join(thunk_param(p, named and p in passed) for p in row.params)
    return f'{c_type(row.result)} {thunk_name(row)}({params}) noexcept'


def argument(p):
    if p.ctype == 'bool':
        return f'inBool({p.name})'
    if p.ctype == 'const char*':
        return f'inOptionalText({p.name})' if p.optional else f'inText({p.name}, "{p.name}")'
    if p.ctype.startswith('kref:'):
        return f'inOptionalRef({p.name}.ref)' if p.optional else f'inRef({p.name}.ref, "{p.name}")'
    if p.ctype == 'KType':
        return f'inType({p.name})'
    return p.name


def converted_result(row, call):
    result = row.result
    if result == 'void':
        return f'{call};'
    if result == 'bool':
        return f'return outBool({call});'
    if result == 'const char*':
        return f'return outText({call});'
    if result.startswith('kref:'):
        return f'return outRef<{c_type(result)}>({call});'
    return f'return static_cast<{result}>({call});'


def thunk_body(row, rows):
    name = f'"{row.path}.{row.member}"' if row.path != 'services' else f'"{row.member}"'
    target = row.target
    if row.kind == 'type' and target == 'standin':
        # The class is not built yet: a type record of its own keeps type records distinct per class.
        return (f'    static const util::TypeInfo type{{"{row.path[len("root."):]}"}};\n'
                f'    return reinterpret_cast<const libkurnosync_KType*>(&type);')
    if row.kind == 'type':
        return f'    return reinterpret_cast<const libkurnosync_KType*>(&{target}());'
    failure = f', [] {{ return {failure_expression(row, rows)}; }}' if row.failure else ''
    if target == '-':
        return f'    return unbound<{c_type(row.result)}>({name}{failure});'
    if target.startswith('!'):
        raw = ', '.join(p.name for p in row.params)
        call = f'{target[1:]}({raw})'
        return f'    {"return " if row.result != "void" else ""}{call};'
    # Arguments convert one by one in declaration order, so the first broken one is reported.
    passed = passed_params(row)
    conversions = ''.join(f'        {converted_type(p)} {p.name}_ = {argument(p)};\n' for p in passed)
    call = f'{target}({", ".join(passed_argument(p) for p in passed)})'
    return (f'    return {frame_of(row)}<{c_type(row.result)}>({name}, [&]() {{\n'
            f'{conversions}'
            f'        {converted_result(row, call)}\n'
            f'    }}{failure});')


def converted_type(p):
    # The frame's own reference to a handle's object lives until the entry returns.
    return 'const ObjectRef' if p.ctype.startswith('kref:') else 'decltype(auto)'


def passed_argument(p):
    return f'{p.name}_' if p.ctype.startswith('kref:') else f'std::forward<decltype({p.name}_)>({p.name}_)'


def frame_of(row):
    """The desktop holder reports every failure of its operations itself, refused arguments too."""
    return 'runHolderEntry' if row.path == DESKTOP_HOLDER_RECORD and row.kind == 'function' else 'runEntry'


def thunks_header(rows):
    out = ['// Generated from the table manifest; do not edit.', '#pragma once', '',
           '#include <cstdint>', '', '#include "libkurnosync_api.h"', '', 'extern "C" {']
    out += [f'{thunk_signature(row)};' for row in rows]
    out += ['}', '']
    return '\n'.join(out)


def thunks_source(rows, all_rows):
    out = ['// Generated from the table manifest; do not edit.', '#include "capi_thunks.h"', '',
           '#include "sync/capi/bindings.h"', '',
           '// Inside the namespace, so that targets are named from it; C linkage keeps the names global.',
           'namespace com::kurno::sync::capi {', '', 'extern "C" {', '']
    for row in rows:
        named = row.target != '-'
        out += [f'// slot {row.slot}: {row.path}.{row.member}', f'{thunk_signature(row, named)} {{', thunk_body(row, all_rows), '}',
                '']
    out += ['}', '', '}  // namespace com::kurno::sync::capi', '']
    return '\n'.join(out)


def table_initialiser(node, indent, out):
    pad = '    ' * indent
    for key, value in node.items():
        if isinstance(key, tuple):
            row = value
            if any(p.ctype == 'bool' for p in row.params):
                # The thunk reads a bool argument as a byte and keeps its lowest bit only.
                out.append(f'{pad}reinterpret_cast<{c_declarator(row, "")}>(')
                out.append(f'{pad}    reinterpret_cast<void (*)()>(&{thunk_name(row)})),')
            else:
                out.append(f'{pad}&{thunk_name(row)},')
        else:
            out.append(f'{pad}{{')
            table_initialiser(value, indent + 1, out)
            out.append(f'{pad}}},')


def table_source(rows):
    out = ['// Generated from the table manifest; do not edit.', '#include "capi_thunks.h"', '',
           'namespace {', '', 'const libkurnosync_ExportedSymbols table = {']
    table_initialiser(build_tree(rows), 1, out)
    out += ['};', '', '}  // namespace', '',
            'extern "C" __attribute__((visibility("default"))) const libkurnosync_ExportedSymbols* '
            'libkurnosync_symbols(void) {', '    return &table;', '}', '']
    return '\n'.join(out)


def listing(rows):
    out = ['# slot | member | C signature (generated from the table manifest)']
    for row in rows:
        name = row.member if row.path == 'services' else f'{row.path}.{row.member}'
        params = ', '.join(f'{c_type(p.ctype)} {p.name}{"?" if p.optional else ""}' for p in row.params)
        out.append(f'{row.slot} | {name} | {c_type(row.result)}({params})')
    return '\n'.join(out) + '\n'


# -------------------------------------------------------------------------------------- coverage
def record_of(row):
    return 'services' if row.path == 'services' else row.path[len('root.'):]


def is_bound(row):
    return row.target != '-'


def coverage(rows):
    out = ['# record | bound slots of its slots | the bound slots (generated from the table manifest)']
    for record, group in itertools.groupby(rows, key=record_of):
        group = list(group)
        bound = [row.slot for row in group if is_bound(row)]
        out.append(f'{record} | {len(bound)}/{len(group)} | {slot_ranges(bound)}')
    out.append(overall_coverage(rows))
    return '\n'.join(out) + '\n'


def overall_coverage(rows):
    bound = sum(1 for row in rows if is_bound(row))
    return f'overall | {bound}/{len(rows)} | {100 * bound // len(rows)}% of the slots bound'


def slot_ranges(slots):
    """3, 4, 5, 9 -> "3-5 9"."""
    runs = []
    for slot in slots:
        if runs and runs[-1][1] == slot - 1:
            runs[-1][1] = slot
        else:
            runs.append([slot, slot])
    return ' '.join(str(a) if a == b else f'{a}-{b}' for a, b in runs)


def slots_of_ranges(text):
    slots = set()
    for item in text.split():
        first, _, last = item.partition('-')
        slots.update(range(int(first), int(last or first) + 1))
    return slots


def check_coverage(rows, listing_path):
    """Fails when a slot the committed listing shows bound is a stub again."""
    with open(listing_path, encoding='utf-8') as f:
        committed = set()
        for line in f:
            cells = [c.strip() for c in line.split('|')]
            if line.startswith('#') or len(cells) != 3 or cells[0] == 'overall':
                continue
            committed |= slots_of_ranges(cells[2])
    bound = {row.slot for row in rows if is_bound(row)}
    lost = sorted(committed - bound)
    for slot in lost:
        row = rows[slot]
        sys.stderr.write(f'slot {slot} {row.path}.{row.member} was bound and is a stub again\n')
    gained = len(bound - committed)
    print(overall_coverage(rows))
    if gained:
        print(f'{gained} slots bound beyond {os.path.basename(listing_path)}: copy the build\'s '
              f'table_coverage.txt over it to keep them bound')
    return 1 if lost else 0


def type_slots(rows):
    slots = [row.slot for row in rows if row.kind == 'type']
    return '\n'.join(['/* The slots of the type getters. Generated from the table manifest; do not edit. */',
                      '#include <stddef.h>',
                      f'#define kTypeSlotCount ((size_t){len(slots)})',
                      'static const size_t kTypeSlots[] = {' + ', '.join(map(str, slots)) + '};', ''])


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main(argv):
    if len(argv) == 4 and argv[1] == '--check-coverage':
        manifest, listing_path = argv[2], argv[3]
    elif len(argv) == 4:
        manifest, out_dir, parts = argv[1], argv[2], int(argv[3])
    else:
        sys.stderr.write(__doc__)
        return 2
    try:
        rows = read_manifest(manifest)
        lint(rows)
    except ManifestError as error:
        sys.stderr.write(f'{manifest}: {error}\n')
        return 1
    if argv[1] == '--check-coverage':
        return check_coverage(rows, listing_path)
    os.makedirs(os.path.join(out_dir, 'include'), exist_ok=True)
    write_if_changed(os.path.join(out_dir, 'include', 'libkurnosync_api.h'), header(rows))
    write_if_changed(os.path.join(out_dir, 'capi_thunks.h'), thunks_header(rows))
    write_if_changed(os.path.join(out_dir, 'capi_table.cpp'), table_source(rows))
    write_if_changed(os.path.join(out_dir, 'table_listing.txt'), listing(rows))
    write_if_changed(os.path.join(out_dir, 'capi_type_slots.h'), type_slots(rows))
    write_if_changed(os.path.join(out_dir, 'table_coverage.txt'), coverage(rows))
    print(f'C table: {overall_coverage(rows)}')
    size = (len(rows) + parts - 1) // parts
    for part in range(parts):
        write_if_changed(os.path.join(out_dir, f'capi_thunks_{part}.cpp'),
                         thunks_source(rows[part * size:(part + 1) * size], rows))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
